// ParseInteger, ParseReal and ParseRealAsDouble on arbitrary bytes, with "."
// and with "," as the decimal separator. Checked: nothing but ConversionError
// escapes; the verdict and the value agree with a plain reading of the number
// syntax, and ParseRealAsDouble with ParseReal rounded to double;
// what they read, printed with FormatText and read again, comes back (the
// integers exactly, the reals within half a unit of the last printed digit).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzReference.h"
#include "FuzzText.h"
#include "fields/FieldText.h"
#include "mCalendar/mCalendar.h"

namespace {

// The real syntax read directly. On acceptance gives the number rewritten
// in the C form (for strtold), the count of its significant digits and its
// decimal magnitude M (the value lies in [10^(M-1), 10^M)).
struct ExpectedReal {
    bool accepted = false;
    std::string normalized;
    long significantDigits = 0;
    long magnitude = 0;
};

FUZZ_ORACLE ExpectedReal ReadExpectedReal(std::string_view text, char separator) {
    ExpectedReal expected;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t start = i;
    std::string digits;
    long fraction = 0;
    while (i < n && IsDigit(text[i])) digits += text[i++];
    if (i < n && text[i] == separator) {
        ++i;
        while (i < n && IsDigit(text[i])) {
            digits += text[i++];
            ++fraction;
        }
    }
    if (i == start) return expected;
    long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        while (i < n && IsDigit(text[i]) && exponent < 500) exponent = exponent * 10 + (text[i++] - '0');
        if (i < n && IsDigit(text[i])) return expected;
        if (negativeExponent) exponent = -exponent;
    }
    while (i < n && text[i] == ' ') ++i;
    if (i != n) return expected;

    expected.accepted = true;
    std::size_t first = digits.find_first_not_of('0');
    std::string significant = first == std::string::npos ? std::string() : digits.substr(first);
    expected.significantDigits = static_cast<long>(significant.size());
    expected.magnitude = expected.significantDigits + exponent - fraction;
    expected.normalized = std::string(negative ? "-" : "") + "0." + (significant.empty() ? "0" : significant) + "e" +
                          std::to_string(expected.magnitude);
    return expected;
}

std::string Describe(std::string_view text, char separator) {
    return std::string("text ") + Escaped(text) + " separator '" + separator + "'";
}

FUZZ_ORACLE void CheckInteger(std::string_view text, char separator) {
    std::int64_t expected = 0;
    const bool expectAccept = ExpectedInteger(text, expected);
    std::int32_t value = 0;
    bool accepted = false;
    try {
        value = ParseInteger(text);
        accepted = true;
    } catch (const ConversionError &) {
    }
    FUZZ_CHECK(accepted == expectAccept,
               "ParseInteger " + std::string(accepted ? "accepts " : "refuses ") + Describe(text, separator));
    if (!accepted) return;
    FUZZ_CHECK(value == expected, "ParseInteger gives " + std::to_string(value) + " for " + Describe(text, separator));

    // Printed by each integer specifier of the dialog, and read back.
    for (const char *format : {"%d", "%3d", "%2.2d", "%5.4d"}) {
        std::string printed = Formatted(format, {value});
        std::int32_t back = 0;
        try {
            back = ParseInteger(printed);
        } catch (const ConversionError &) {
            FUZZ_CHECK(false, std::string(format) + " printed " + Escaped(printed) + ", which does not read back");
        }
        FUZZ_CHECK(back == value, std::string(format) + " of " + std::to_string(value) + " printed " +
                                      Escaped(printed) + ", which reads " + std::to_string(back));
    }
}

// The double that Recalculate keeps of a reading.
double AsDouble(long double value) {
    constexpr long double largest = std::numeric_limits<double>::max();
    if (value > largest) return std::numeric_limits<double>::infinity();
    if (value < -largest) return -std::numeric_limits<double>::infinity();
    return static_cast<double>(value);
}

FUZZ_ORACLE void CheckRealRoundTrip(double value, int precision, const char *format, char separator) {
    std::string printed = Formatted(format, {value});
    long double back = 0;
    try {
        back = ParseReal(printed);
    } catch (const ConversionError &) {
        FUZZ_CHECK(false, std::string(format) + " printed " + Escaped(printed) + ", which does not read back" +
                              " (separator '" + separator + "')");
    }
    // Half a unit of the last digit, plus the 18-digit rounding before the
    // cut and the reading's own rounding.
    const long double magnitude = std::fabs(static_cast<long double>(value));
    const long double tolerance = 0.5L * std::pow(10.0L, -precision) * (1 + 1e-12L) + magnitude * 1e-17L;
    const long double error = std::fabs(back - static_cast<long double>(value));
    char detail[160];
    std::snprintf(detail, sizeof detail, "%s of %.17g printed \"%s\", which reads %.21Lg (error %.3Lg)", format, value,
                  printed.c_str(), back, error);
    FUZZ_CHECK(error <= tolerance, detail);
}

FUZZ_ORACLE void CheckReal(std::string_view text, char separator) {
    const ExpectedReal expected = ReadExpectedReal(text, separator);
    long double value = 0;
    bool accepted = false;
    try {
        value = ParseReal(text);
        accepted = true;
    } catch (const ConversionError &) {
    }

    // The engine's reading straight to double: the same verdict, and the
    // bits of the extended value rounded and held to the double range.
    double direct = 0;
    const bool directRead = ParseRealAsDouble(text, direct);
    FUZZ_CHECK(directRead == accepted, "ParseRealAsDouble " + std::string(directRead ? "accepts " : "refuses ") +
                                           "what ParseReal does not: " + Describe(text, separator));
    if (accepted) {
        const double want = AsDouble(value);
        char detail[96];
        std::snprintf(detail, sizeof detail, "ParseRealAsDouble gives %.17g, not %.17g, for ", direct, want);
        FUZZ_CHECK(std::memcmp(&direct, &want, sizeof want) == 0, detail + Describe(text, separator));
    }

    if (!expected.accepted) {
        FUZZ_CHECK(!accepted, "ParseReal accepts " + Describe(text, separator));
        return;
    }
    FUZZ_CHECK(!accepted || !std::isnan(value), "ParseReal gives NaN for " + Describe(text, separator));
    FUZZ_CHECK(!accepted || std::isfinite(value), "ParseReal gives an infinity for " + Describe(text, separator));
    // Within the extended range by a margin the reading must succeed, well
    // beyond it it must fail; in between either is right.
    const bool ordinary = expected.significantDigits <= 4900 && expected.magnitude <= 4931;
    if (ordinary) FUZZ_CHECK(accepted, "ParseReal refuses " + Describe(text, separator));
    if (expected.significantDigits > 0 && expected.magnitude >= 4934)
        FUZZ_CHECK(!accepted, "ParseReal accepts the overflowing " + Describe(text, separator));
    if (!accepted) return;

    if (expected.significantDigits == 0) {
        FUZZ_CHECK(value == 0, "ParseReal of a zero gives a non-zero for " + Describe(text, separator));
    } else if (ordinary && expected.magnitude >= -4900) {
        const long double reference = std::strtold(expected.normalized.c_str(), nullptr);
        const long double error = std::fabs(value - reference);
        char detail[96];
        std::snprintf(detail, sizeof detail, "value %.21Lg, reference %.21Lg, for ", value, reference);
        FUZZ_CHECK(error <= std::fabs(reference) * 1e-14L, detail + Describe(text, separator));
    }

    const double real = AsDouble(value);
    if (!std::isfinite(real) || std::fabs(real) >= 1e18) return;
    CheckRealRoundTrip(real, 4, "%13.4f", separator);
    CheckRealRoundTrip(real, 4, "%10.4f", separator);
    CheckRealRoundTrip(real, 5, "%11.5f", separator);
    // One more precision, chosen by the text's length: 0 to 18 decimals.
    const int precision = static_cast<int>(text.size() % 19);
    char format[8];
    std::snprintf(format, sizeof format, "%%.%df", precision);
    CheckRealRoundTrip(real, precision, format, separator);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const char saved = DecimalSeparator;
    for (char separator : {'.', ','}) {
        DecimalSeparator = separator;
        CheckInteger(text, separator);
        CheckReal(text, separator);
    }
    DecimalSeparator = saved;
    return 0;
}
