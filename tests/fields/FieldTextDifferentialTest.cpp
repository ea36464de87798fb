// The in-place field writers against the std::string writers they replaced
// (LegacyFieldText.cpp), byte for byte, over every kind of value that the
// dialog's fields can show and the hard ones around them: ties, carries
// through nines, negative zero, values rounding to zero, the widest values,
// non-finite values, odd record fields, any format text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "DecimalSeparatorFixture.h"
#include "fields/FieldText.h"
#include "fields/FieldTextStrings.h"
#include "fields/LegacyFieldText.h"
#include "mCalendar/mCalendar.h"

namespace {

// Reports the first few mismatches of a sweep, not all of them.
struct Mismatches {
    int reported = 0;
    void Compare(const std::string &got, const std::string &want, const std::string &what) {
        if (got == want || reported >= 10) return;
        ADD_FAILURE() << what << ": want \"" << want << "\", got \"" << got << "\"";
        ++reported;
    }
};

std::string Describe(const char *format, double value) {
    char text[96];
    std::snprintf(text, sizeof text, "%s of %.17g", format, value);
    return text;
}

// The reals the fields show and the hard cases around them.
std::vector<double> RealsToCompare() {
    std::vector<double> values;
    std::mt19937_64 random(2451545);
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    for (int i = 0; i < 20000; ++i) {
        values.push_back(uniform(-10247206.5, 13689325.5));  // Julian Days of the span
        values.push_back(uniform(-260000.0, 350000.0));      // rotation numbers
        values.push_back(uniform(-10000.0, 32768.0));        // fractional years
        values.push_back(uniform(-2.0, 2.0));
        values.push_back(std::ldexp(uniform(1.0, 2.0), static_cast<int>(random() % 140) - 70));
    }
    // Exact halves at the fourth and fifth decimal (k/32, k/64), and the
    // doubles beside the decimal halves, where the two roundings meet.
    for (int i = 0; i < 4000; ++i) {
        const double whole = std::floor(uniform(-3e6, 3e6));
        const auto odd = static_cast<double>(2 * (random() % 32) + 1);
        values.push_back(whole + odd / 32);
        values.push_back(whole + odd / 64);
        for (double scale : {1e4, 1e5}) {
            const double half = (std::floor(uniform(-3e10, 3e10)) + 0.5) / scale;
            values.insert(values.end(), {half, std::nextafter(half, 1e300), std::nextafter(half, -1e300)});
        }
    }
    // Carries through nines, and the values just short of them.
    for (double nines = 0.99999; nines < 1e13; nines = nines * 10 + 9) {
        for (double shift : {0.000004, 0.000005, 0.0000049999, 0.00005, 0.0000499999}) {
            values.push_back(nines + shift);
            values.push_back(-(nines + shift));
        }
    }
    // Zeros, the smallest and the largest, the non-finite.
    const double inf = std::numeric_limits<double>::infinity();
    values.insert(values.end(), {0.0,
                                 -0.0,
                                 0.00001,
                                 -0.00001,
                                 0.000004,
                                 -0.000004,
                                 0.000005,
                                 -0.000005,
                                 0.015625,
                                 -0.015625,
                                 2451544.53125,
                                 1e-300,
                                 -1e-300,
                                 std::numeric_limits<double>::denorm_min(),
                                 std::numeric_limits<double>::min(),
                                 1e17,
                                 1e18,
                                 1e18 - 128,
                                 9.999999999999999e17,
                                 1e300,
                                 std::numeric_limits<double>::max(),
                                 -std::numeric_limits<double>::max(),
                                 inf,
                                 -inf,
                                 std::numeric_limits<double>::quiet_NaN()});
    return values;
}

TEST_F(DecimalSeparatorTest, RealsAsTheStringWritersWroteThem) {
    const std::vector<double> values = RealsToCompare();
    Mismatches mismatches;
    for (char separator : {'.', ','}) {
        DecimalSeparator = separator;
        for (double value : values) {
            for (const char *format : {"%13.4f", "%10.4f", "%11.5f"})
                mismatches.Compare(Formatted(format, {value}), legacy::FormatText(format, {value}),
                                   Describe(format, value));
        }
    }
    // The conversions called without a format, as the recalculation does.
    for (double value : values) {
        for (const auto &[format, width, precision] :
             {std::tuple{"%13.4f", 13, 4}, std::tuple{"%10.4f", 10, 4}, std::tuple{"%11.5f", 11, 5}}) {
            char text[1024];  // room for the widest double
            TextBuffer out = TextOver(text);
            FormatReal(out, value, width, precision);
            mismatches.Compare(std::string(TextOf(out)), legacy::FormatText(format, {value}),
                               "FormatReal " + Describe(format, value));
        }
    }
    // Every precision, with and without a width, on a sample.
    DecimalSeparator = '.';
    for (std::size_t i = 0; i < values.size(); i += 7) {
        for (int precision = 0; precision <= 19; ++precision) {
            for (const char *width : {"", "24"}) {
                const std::string format = std::string("%") + width + "." + std::to_string(precision) + "f";
                mismatches.Compare(Formatted(format.c_str(), {values[i]}),
                                   legacy::FormatText(format.c_str(), {values[i]}),
                                   Describe(format.c_str(), values[i]));
            }
        }
    }
}

TEST(FieldTextDifferential, IntegersAsTheStringWritersWroteThem) {
    std::vector<std::int32_t> values;
    for (std::int32_t value = -100000; value <= 100000; ++value) values.push_back(value);
    for (std::int64_t power = 1; power <= 1000000000; power *= 10)
        for (std::int64_t near : {power - 1, power, power + 1})
            values.insert(values.end(), {static_cast<std::int32_t>(near), static_cast<std::int32_t>(-near)});
    values.insert(values.end(), {INT32_MIN, INT32_MIN + 1, INT32_MAX});
    Mismatches mismatches;
    for (std::int32_t value : values) {
        for (const char *format : {"%3d", "%3.0d", "%3.1d", "%2d", "%4d", "%2.2d", "%5.4d", "%d", "%.12d", "%-3d"})
            mismatches.Compare(Formatted(format, {value}), legacy::FormatText(format, {value}),
                               std::string(format) + " of " + std::to_string(value));
        char text[64];
        TextBuffer out = TextOver(text);
        FormatInteger(out, value, 3, -1);
        mismatches.Compare(std::string(TextOf(out)), legacy::FormatText("%3d", {value}),
                           "FormatInteger of " + std::to_string(value));
    }
}

// Any format text built from the pieces that matter, with every kind of
// argument in every place.
TEST_F(DecimalSeparatorTest, AnyFormatAsTheStringWriterWroteIt) {
    const char *const pieces[] = {"%",     "d",  "f", ".", "1",  "3",   "0",     "9",     "%13.4f", "%3d",
                                  "%2.2d", "%%", "x", " ", "%.", "%5.", "%600d", "%.25f", "?    ",  "-"};
    std::mt19937_64 random(1957);
    Mismatches mismatches;
    for (int i = 0; i < 50000; ++i) {
        std::string format;
        for (int n = static_cast<int>(random() % 8); n > 0; --n) format += pieces[random() % std::size(pieces)];
        const double real =
            std::ldexp(static_cast<double>(random() % 2000001) - 1000000.0, static_cast<int>(random() % 40) - 20);
        const auto integer = static_cast<std::int32_t>(random());
        mismatches.Compare(Formatted(format.c_str(), {real, integer, integer, real, integer, real}),
                           legacy::FormatText(format.c_str(), {real, integer, integer, real, integer, real}),
                           "format \"" + format + "\"");
    }
    mismatches.Compare(Formatted(nullptr, {1}), legacy::FormatText(nullptr, {1}), "no format");
}

SYSTEMTIME Record(int year, int month, int day, int hour = 12, int minute = 0) {
    SYSTEMTIME record{};
    record.wYear = static_cast<WORD>(static_cast<std::int16_t>(year));
    record.wMonth = static_cast<WORD>(month);
    record.wDay = static_cast<WORD>(day);
    record.wHour = static_cast<WORD>(hour);
    record.wMinute = static_cast<WORD>(minute);
    return record;
}

// Every year, each with days and months of every width; every day and
// month up to 120 in the years where the year columns change; every hour
// and minute up to 120 and the widest.
TEST(FieldTextDifferential, DatesTimesAndWeekdaysAsTheStringWritersWroteThem) {
    Mismatches mismatches;
    const auto compare = [&](const SYSTEMTIME &record) {
        const std::string what = "record " + std::to_string(static_cast<std::int16_t>(record.wYear)) + "-" +
                                 std::to_string(record.wMonth) + "-" + std::to_string(record.wDay) + " " +
                                 std::to_string(record.wHour) + ":" + std::to_string(record.wMinute);
        mismatches.Compare(DateText(record), legacy::FormatDate(record), "FormatDate of " + what);
        mismatches.Compare(TimeText(record), legacy::FormatTime(record), "FormatTime of " + what);
    };
    std::mt19937_64 random(32767);
    const int odd[] = {0, 1, 9, 10, 12, 29, 31, 99, 100, 999, 12345, 65535};
    for (int year = -32768; year <= 32767; ++year) {
        compare(Record(year, 1 + static_cast<int>(random() % 12), 1 + static_cast<int>(random() % 31)));
        compare(Record(year, odd[random() % std::size(odd)], odd[random() % std::size(odd)],
                       odd[random() % std::size(odd)], odd[random() % std::size(odd)]));
    }
    for (int year : {-32768, -10001, -10000, -9999, -1000, -1, 0, 1, 999, 9999, 10000, 32767})
        for (int month = 0; month <= 120; ++month)
            for (int day = 0; day <= 120; ++day) compare(Record(year, month, day));
    for (int hour = 0; hour <= 120; ++hour)
        for (int minute = 0; minute <= 120; ++minute) compare(Record(2000, 1, 1, hour, minute));
    for (int wide : {65535, 12345, 1000, 100}) compare(Record(2000, wide, wide, wide, wide));

    // Weekdays of valid dates, and the failure of invalid ones.
    for (int year = -32768; year <= 32767; year += 7) {
        for (const SYSTEMTIME &record : {Record(year, 2, 28), Record(year, 2, 29), Record(year, 12, 31),
                                         Record(year, 13, 1), Record(year, 4, 31)}) {
            std::string got = "fails", want = "fails";
            try {
                got = std::string(FormatWeekday(record));
            } catch (const ConversionError &) {
            }
            try {
                want = legacy::FormatWeekday(record);
            } catch (const ConversionError &) {
            }
            mismatches.Compare(got, want, "FormatWeekday of year " + std::to_string(year));
        }
    }
}

// A date or time cut by the buffer's capacity is the beginning of its
// whole text, whichever way it is written.
TEST(FieldTextDifferential, CutDatesAndTimesAreTheStartOfTheWholeText) {
    const SYSTEMTIME records[] = {Record(2000, 1, 5, 7, 5), Record(-44, 3, 15), Record(12000, 12, 31, 23, 59),
                                  Record(-10001, 1, 1), Record(2000, 100, 7, 100, 100)};
    for (const SYSTEMTIME &record : records) {
        const std::string date = legacy::FormatDate(record), time = legacy::FormatTime(record);
        for (std::size_t capacity = 0; capacity <= 16; ++capacity) {
            char text[24];
            std::memset(text, '#', sizeof text);
            TextBuffer out = TextOver(text, capacity);
            FormatDate(out, record);
            const std::size_t kept = capacity == 0 ? 0 : std::min(date.size(), capacity - 1);
            EXPECT_EQ(std::string(TextOf(out)), date.substr(0, kept)) << date << " in " << capacity;
            EXPECT_EQ(out.cut, kept < date.size()) << date << " in " << capacity;
            EXPECT_EQ(text[capacity], '#') << date << ": no byte past the capacity";
            std::memset(text, '#', sizeof text);
            out = TextOver(text, capacity);
            FormatTime(out, record);
            const std::size_t keptTime = capacity == 0 ? 0 : std::min(time.size(), capacity - 1);
            EXPECT_EQ(std::string(TextOf(out)), time.substr(0, keptTime)) << time << " in " << capacity;
            EXPECT_EQ(text[capacity], '#') << time << ": no byte past the capacity";
        }
    }
}

// Every text of up to six characters of blanks, controls, a letter and a
// high character, cut at every start and length from -1 to 8.
TEST(FieldTextDifferential, TrimmedAndCutTextsAsTheStringHelpersGaveThem) {
    const char alphabet[] = {' ', '\t', '\0', 'a', '\x80', '\x20' + 1};
    Mismatches mismatches;
    std::string text;
    for (int length = 0; length <= 6; ++length) {
        long long total = 1;
        for (int i = 0; i < length; ++i) total *= std::size(alphabet);
        text.assign(static_cast<std::size_t>(length), ' ');
        for (long long n = 0; n < total; ++n) {
            long long rest = n;
            for (int i = 0; i < length; ++i, rest /= std::ssize(alphabet))
                text[static_cast<std::size_t>(i)] = alphabet[rest % std::ssize(alphabet)];
            mismatches.Compare(std::string(TrimBlanks(text)), legacy::TrimBlanks(text), "TrimBlanks");
            for (int start = -1; start <= 8; ++start)
                for (int count = -1; count <= 8; ++count)
                    mismatches.Compare(std::string(SubText(text, start, count)), legacy::SubText(text, start, count),
                                       "SubText " + std::to_string(start) + " " + std::to_string(count));
        }
    }
}

}  // namespace
