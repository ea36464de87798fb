// The field writers of the 32-bit build against the frozen ones
// (tests/fields/LegacyFieldText.cpp), run under wine, where the wide
// products of conversion f take the portable path: the values of
// RealFormatCases.h at every precision with and without widths, the
// dialog's three formats with either separator, the integers as the
// longitude and sunspot fields write them, and a date of every year.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fields/FieldText.h"
#include "fields/LegacyFieldText.h"
#include "fields/RealFormatCases.h"

namespace {

int Failures = 0;
long long Compared = 0;

void Compare(const std::string &got, const std::string &want, const char *format, double value) {
    ++Compared;
    if (got == want || ++Failures > 10) return;
    std::fprintf(stderr, "%s of %.17g: want \"%s\", got \"%s\"\n", format, value, want.c_str(), got.c_str());
}

std::string Real(double value, int width, int precision) {
    char text[1024];
    TextBuffer out = TextOver(text);
    FormatReal(out, value, width, precision);
    return std::string(TextOf(out));
}

void CompareCases(const std::vector<real_format_cases::Case> &cases) {
    char plain[16], wide[16];
    for (const real_format_cases::Case &c : cases) {
        std::snprintf(plain, sizeof plain, "%%.%df", c.precision);
        std::snprintf(wide, sizeof wide, "%%12.%df", c.precision);
        Compare(Real(c.value, -1, c.precision), legacy::FormatText(plain, {c.value}), plain, c.value);
        Compare(Real(c.value, 12, c.precision), legacy::FormatText(wide, {c.value}), wide, c.value);
    }
}

}  // namespace

int main() {
    CompareCases(real_format_cases::EveryMagnitude(2460000));
    CompareCases(real_format_cases::BesideTheHalves(1957));
    CompareCases(real_format_cases::AtTheTurnOfBothRoundings(32767));

    // The dialog's formats, read from the format text, with either separator.
    const std::vector<real_format_cases::Case> magnitudes = real_format_cases::EveryMagnitude(1);
    for (char separator : {'.', ','}) {
        DecimalSeparator = separator;
        for (const real_format_cases::Case &c : magnitudes) {
            for (const char *format : {"%13.4f", "%10.4f", "%11.5f"}) {
                char text[1024];
                TextBuffer out = TextOver(text);
                FormatText(out, format, {c.value});
                Compare(std::string(TextOf(out)), legacy::FormatText(format, {c.value}), format, c.value);
            }
        }
    }
    DecimalSeparator = '.';

    for (std::int32_t value = -2000; value <= 2000; ++value) {
        char text[64];
        TextBuffer out = TextOver(text);
        FormatInteger(out, value, 3, -1);
        Compare(std::string(TextOf(out)), legacy::FormatText("%3d", {value}), "%3d", value);
    }
    for (int year = -32768; year <= 32767; ++year) {
        SYSTEMTIME record{};
        record.wYear = static_cast<WORD>(static_cast<std::int16_t>(year));
        record.wMonth = static_cast<WORD>(1 + (year & 7));
        record.wDay = static_cast<WORD>(1 + (year & 15));
        record.wHour = static_cast<WORD>(year & 31);
        record.wMinute = static_cast<WORD>(year & 63);
        char text[64];
        TextBuffer out = TextOver(text);
        FormatDate(out, record);
        FormatTime(out, record);
        Compare(std::string(TextOf(out)), legacy::FormatDate(record) + legacy::FormatTime(record), "date and time",
                year);
    }

    if (Failures > 0) {
        std::fprintf(stderr, "%d of %lld texts differ from the frozen writers\n", Failures, Compared);
        return 1;
    }
    std::printf("%lld texts as the frozen writers wrote them\n", Compared);
    return 0;
}
