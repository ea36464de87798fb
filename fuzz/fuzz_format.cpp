// FormatText with the dialog's specifiers on arbitrary doubles (NaN,
// infinities and subnormals included) and 32-bit integers, FormatDate,
// FormatTime and FormatWeekday on arbitrary records, and FormatText on an
// arbitrary format text. Checked: no fault; only digits, sign, blanks and
// the separator; the width plus what the value needs and no more; and the
// very text of an independent rendering (the C library's exact digits for
// the reals, printf for the integers, a day count for the weekday).
//
// Input: a double (8 bytes), an integer (4), a flag byte (bit 0: "," as
// separator), a record (16 bytes), then the format text.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzText.h"
#include "fields/FieldText.h"
#include "mCalendar/mCalendar.h"

namespace {

// Conversion f by its rules: the magnitude to 18 significant digits (the C
// library's digits are exact, ties to even), then cut at the precision with
// half away from zero; a zero result has no sign.
FUZZ_ORACLE std::string ExpectedReal(double value, int width, int precision, char separator) {
    std::string text;
    if (std::isfinite(value)) {
        bool negative = std::signbit(value);
        const double magnitude = std::fabs(value);
        std::string digits;  // significant digits; beyond them zeros
        int exponent = 0;    // digits before the decimal point
        if (magnitude != 0) {
            char buffer[40];
            std::snprintf(buffer, sizeof buffer, "%.17e", magnitude);
            digits = std::string(1, buffer[0]) + std::string(buffer + 2, 17);
            exponent = std::atoi(buffer + 20) + 1;
        }
        const int kept = exponent + precision;
        if (!digits.empty() && kept < 18) {
            if (kept < 0) {
                digits.clear();
            } else {
                const bool up = digits[static_cast<std::size_t>(kept)] >= '5';
                digits.resize(static_cast<std::size_t>(kept));
                if (up) {
                    int position = kept - 1;
                    while (position >= 0 && digits[static_cast<std::size_t>(position)] == '9')
                        digits[static_cast<std::size_t>(position--)] = '0';
                    if (position >= 0) {
                        ++digits[static_cast<std::size_t>(position)];
                    } else {
                        digits.insert(digits.begin(), '1');
                        ++exponent;
                    }
                }
            }
        }
        if (digits.find_first_not_of('0') == std::string::npos) {
            digits.clear();
            exponent = 0;
            negative = false;
        }
        const auto digitAt = [&](int i) {
            return i >= 0 && i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)] : '0';
        };
        if (negative) text += '-';
        if (exponent <= 0) text += '0';
        for (int i = 0; i < exponent; ++i) text += digitAt(i);
        if (precision > 0) text += separator;
        for (int i = 0; i < precision; ++i) text += digitAt(exponent + i);
    }
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

std::string Printf(const char *format, long a, long b = 0, long c = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}

bool IsNumberCharacter(char c, char separator) {
    return (c >= '0' && c <= '9') || c == '-' || c == ' ' || c == separator;
}

FUZZ_ORACLE void CheckCharacters(const std::string &text, char separator, const std::string &what) {
    for (char c : text) FUZZ_CHECK(IsNumberCharacter(c, separator), what + " gives " + Escaped(text));
}

FUZZ_ORACLE void CheckReal(double value, char separator) {
    struct Specifier {
        const char *format;
        int width;
        int precision;
    };
    for (const Specifier &s : {Specifier{"%13.4f", 13, 4}, Specifier{"%10.4f", 10, 4}, Specifier{"%11.5f", 11, 5}}) {
        const std::string text = Formatted(s.format, {value});
        char what[80];
        std::snprintf(what, sizeof what, "%s of %.17g (bits %016llx)", s.format, value,
                      static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
        CheckCharacters(text, separator, what);
        const std::string expected = ExpectedReal(value, s.width, s.precision, separator);
        FUZZ_CHECK(text == expected, std::string(what) + " gives " + Escaped(text) + ", expected " + Escaped(expected));
    }
}

FUZZ_ORACLE void CheckInteger(std::int32_t value, char separator) {
    for (const char *format : {"%3d", "%2.2d", "%5.4d"}) {
        const std::string text = Formatted(format, {value});
        const std::string what = std::string(format) + " of " + std::to_string(value);
        CheckCharacters(text, separator, what);
        const std::string expected = Printf((std::string(format, std::strlen(format) - 1) + "ld").c_str(), value);
        FUZZ_CHECK(text == expected, what + " gives " + Escaped(text) + ", expected " + Escaped(expected));
    }
}

// Days from 1970-01-01 of a proleptic Gregorian date, astronomical years.
long DaysFromCivil(long year, unsigned month, unsigned day) {
    year -= month <= 2;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<long>(dayOfEra) - 719468;
}

bool IsLeap(long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

FUZZ_ORACLE void CheckRecord(const SYSTEMTIME &record) {
    char what[96];
    std::snprintf(what, sizeof what, "record %u-%u-%u %u:%u:%u.%u", record.wYear, record.wMonth, record.wDay,
                  record.wHour, record.wMinute, record.wSecond, record.wMilliseconds);
    const long year = static_cast<std::int16_t>(record.wYear);

    const std::string date = DateText(record);
    const std::string expectedDate = year < -9999 ? Printf("%02ld.%02ld.?    ", record.wDay, record.wMonth)
                                                  : Printf("%02ld.%02ld.%5.4ld", record.wDay, record.wMonth, year);
    FUZZ_CHECK(date == expectedDate, std::string("FormatDate of ") + what + " gives " + Escaped(date));

    const std::string time = TimeText(record);
    FUZZ_CHECK(time == Printf("%02ld:%02ld", record.wHour, record.wMinute),
               std::string("FormatTime of ") + what + " gives " + Escaped(time));

    static const std::uint16_t lengths[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                                 {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};
    const bool valid = record.wMonth >= 1 && record.wMonth <= 12 && record.wDay >= 1 &&
                       record.wDay <= lengths[IsLeap(year)][record.wMonth - 1] && record.wHour < 24 &&
                       record.wMinute < 60 && record.wSecond < 60 && record.wMilliseconds < 1000;
    std::string weekday;
    bool failed = false;
    try {
        weekday = FormatWeekday(record);
    } catch (const ConversionError &) {
        failed = true;
    }
    FUZZ_CHECK(failed == !valid, std::string("FormatWeekday ") + (failed ? "refuses " : "accepts ") + what);
    if (!valid) return;
    static const char *const names[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};  // from 1970-01-01
    const long days = DaysFromCivil(year, record.wMonth, record.wDay);
    const char *expected = names[((days % 7) + 7) % 7];
    FUZZ_CHECK(weekday == expected, std::string("FormatWeekday of ") + what + " gives " + Escaped(weekday));
}

// Any format text, in a buffer that ends at its terminator: no fault, and
// no more than each specifier can give (a width or precision of at most
// 511, a real of at most 330 characters).
FUZZ_ORACLE void CheckAnyFormat(std::string_view format, double real, std::int32_t integer) {
    const std::size_t length = format.find('\0') == std::string_view::npos ? format.size() : format.find('\0');
    std::unique_ptr<char[]> text(new char[length + 1]);
    std::memcpy(text.get(), format.data(), length);
    text[length] = '\0';
    std::size_t specifiers = 0;
    for (std::size_t i = 0; i < length; ++i) specifiers += text[i] == '%';
    const std::size_t bound = length + specifiers * (512 + 330);
    bool cut = false;
    const std::string result = Formatted(text.get(), {real, integer, integer, real, real, integer}, bound + 1, cut);
    FUZZ_CHECK(!cut && result.size() <= bound,
               "format " + Escaped({text.get(), length}) + " gives " + std::to_string(result.size()) + " characters");
    // Into a small buffer the same text comes cut, never overrun.
    char small[16];
    TextBuffer out = TextOver(small);
    FormatText(out, text.get(), {real, integer, integer, real, real, integer});
    FUZZ_CHECK(TextOf(out) == std::string_view(result).substr(0, sizeof small - 1) && small[out.length] == '\0' &&
                   out.cut == (result.size() >= sizeof small),
               "format " + Escaped({text.get(), length}) + " cut to " + Escaped(std::string(TextOf(out))));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    InputReader input(data, size);
    const double real = input.Raw<double>();
    const std::int32_t integer = input.Raw<std::int32_t>();
    const std::uint8_t flags = input.Byte();
    const SYSTEMTIME record = input.Raw<SYSTEMTIME>();

    const char saved = DecimalSeparator;
    DecimalSeparator = (flags & 1) != 0 ? ',' : '.';
    CheckReal(real, DecimalSeparator);
    // The integer as a real too: every 32-bit value is a double.
    CheckReal(static_cast<double>(integer), DecimalSeparator);
    CheckInteger(integer, DecimalSeparator);
    CheckRecord(record);
    CheckAnyFormat(input.Rest(), real, integer);
    DecimalSeparator = saved;
    return 0;
}
