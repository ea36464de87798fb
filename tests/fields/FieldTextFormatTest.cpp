// The text forms written into the dialog: dates, times, weekdays, numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "DecimalSeparatorFixture.h"
#include "TestSupport.h"
#include "fields/FieldText.h"
#include "fields/FieldTextStrings.h"
#include "mCalendar/mCalendar.h"

namespace {

using FormatDecimalPoint = DecimalSeparatorTest;
using FormatDecimalComma = DecimalSeparatorTest;

// ---- FormatDate, FormatTime ----------------------------------------------

TEST(FormatDate, FiveYearColumns) {
    // The year takes five places: four zero-filled digits, with a blank or the minus sign in
    // front. 2000 gives " 2000" and -44 gives "-0044". 10000 uses up the blank, while -10000 would
    // need six places.
    struct Case {
        int year, month, day;
        const char *want;
    };
    // clang-format off
    const Case cases[] = {
        {2000, 1, 5, "05.01. 2000"},
        {-44, 3, 15, "15.03.-0044"},
        {0, 1, 1, "01.01. 0000"},
        {1, 12, 31, "31.12. 0001"},
        {9999, 12, 31, "31.12. 9999"},
        {10000, 1, 1, "01.01.10000"},
        {12345, 1, 1, "01.01.12345"},
        {32767, 12, 31, "31.12.32767"},
        {-1, 1, 1, "01.01.-0001"},
        {-9999, 1, 1, "01.01.-9999"},
        {-10000, 1, 1, "01.01.?    "},  // no room for a fifth digit beside the sign
        {-32768, 2, 29, "29.02.?    "},
    };
    // clang-format on
    for (const Case &c : cases) {
        // SYSTEMTIME keeps the year in an unsigned 16-bit field, so -44 is held as 65492 and must
        // be read back as signed to print "-0044".
        const std::string got = DateText(Record(c.year, c.month, c.day));
        EXPECT_EQ(got, c.want) << "year " << c.year;
        // Three characters each for day and month with their points, plus five for the year. This
        // also checks the table itself, where a blank too few in a wanted text is hard to see.
        EXPECT_EQ(got.size(), 11u) << "year " << c.year;
    }
}

TEST(FormatDate, EveryYearIsElevenCharacters) {
    // These are all the years a signed 16-bit field can hold. ASSERT stops at the first bad year,
    // so one broken width does not print thousands of failures.
    for (int year = -32768; year <= 32767; ++year) ASSERT_EQ(DateText(Record(year, 7, 9)).size(), 11u) << year;
}

// Two digits are a minimum for day and month, not a limit: month 65535 makes this text 14
// characters long. The eleven characters hold only while both fields have at most two digits.
TEST(FormatDate, FieldsOutOfRangeStillPrint) {
    // Day and month are unsigned: a record with garbage makes a longer text.
    EXPECT_EQ(DateText(Record(2000, 65535, 0)), "00.65535. 2000");
}

TEST(FormatTime, HoursAndMinutesOnly) {
    struct Case {
        int hour, minute, second;
        const char *want;
    };
    const Case cases[] = {
        {7, 5, 0, "07:05"},
        {0, 0, 0, "00:00"},
        {23, 59, 59, "23:59"},
        {12, 30, 45, "12:30"},
    };
    // Every case carries 999 milliseconds, so 23:59:59 lies one millisecond before midnight.
    // Seconds are dropped, not rounded: 12:30:45 stays "12:30", and 23:59 must not turn into the
    // next hour.
    for (const Case &c : cases) EXPECT_EQ(TimeText(Record(2000, 1, 1, c.hour, c.minute, c.second, 999)), c.want);
}

// ---- FormatWeekday --------------------------------------------------------

TEST(FormatWeekday, KnownDates) {
    // Dates follow the Gregorian rules backwards without a gap, and a year 0 exists and is a leap
    // year. The neighbours 29 and 30 December 1899 lie on either side of day zero of the OLE date
    // serial, where a day count changes sign.
    struct Case {
        int year, month, day;
        const char *want;
    };
    // clang-format off
    const Case cases[] = {
        {2000, 1, 1, "Sat"},   {-44, 3, 15, "Thu"},   {0, 2, 29, "Tue"},  {1, 1, 1, "Mon"},
        {1582, 10, 15, "Fri"}, {1899, 12, 30, "Sat"}, {1900, 1, 1, "Mon"}, {1899, 12, 29, "Fri"},
        {10000, 1, 1, "Sat"},  {-32768, 1, 1, "Thu"}, {-9999, 1, 1, "Mon"}, {-4713, 11, 24, "Mon"},
        {2024, 2, 29, "Thu"},  {32767, 12, 31, "Sun"}, {2023, 1, 1, "Sun"},
    };
    // clang-format on
    for (const Case &c : cases)
        EXPECT_EQ(FormatWeekday(Record(c.year, c.month, c.day)), c.want) << c.year << "-" << c.month << "-" << c.day;
}

TEST(FormatWeekday, TimeOfDayAndStoredWeekdayDoNotMatter) {
    // The last millisecond of a Saturday: rounding the time up to a whole day would answer "Sun",
    // and trusting the stored weekday 3 would answer "Wed".
    SYSTEMTIME record = Record(2000, 1, 1, 23, 59, 59, 999);
    record.wDayOfWeek = 3;
    EXPECT_EQ(FormatWeekday(record), "Sat");
}

TEST(WeekdayName, EveryDayOfTheWeekAndNothingOutsideIt) {
    const struct {
        int weekday;
        const char *want;
    } cases[] = {
        {0, "Sun"}, {1, "Mon"}, {2, "Tue"}, {3, "Wed"},  {4, "Thu"}, {5, "Fri"},
        {6, "Sat"}, {-1, ""},   {7, ""},    {65535, ""},  // no day: an empty name, not a read past the table
    };
    for (const auto &c : cases) EXPECT_EQ(WeekdayName(c.weekday), c.want) << c.weekday;
}

// A 400-year Gregorian cycle has 146097 days, exactly 20871 weeks, so weekdays repeat from cycle
// to cycle. 32767 - 9967 is 57 cycles and 32 + 32768 is 82.
TEST(FormatWeekday, ExtremeYearsMatchTheirCycleTwins) {
    // 32767 and -32768 lie whole 400-year cycles from 9967 and 32.
    const int pairs[][2] = {{32767, 9967}, {-32768, 32}};
    for (const auto &pair : pairs) {
        // Row 1 of MonthDays holds the leap-year lengths, and its columns count from 0. Twins
        // share their leap status, so the row chosen for the second year fits the first too: 32
        // and -32768 both include 29 February.
        const int leapRow = IsGregorianLeap(pair[1]) ? 1 : 0;
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= MonthDays[leapRow][month - 1]; ++day)
                ASSERT_EQ(FormatWeekday(Record(pair[0], month, day)), FormatWeekday(Record(pair[1], month, day)))
                    << pair[0] << "-" << month << "-" << day;
    }
}

TEST(FormatWeekday, ConsecutiveNewYearsOverTheWholeRange) {
    // Each 1 January falls 365 or 366 days after the one before.
    const char *const names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // An unknown or empty name gives -1. The expected values below are remainders from 0 to 6, so
    // such a name fails the comparison instead of slipping through.
    auto indexOf = [&](std::string_view name) {
        for (int i = 0; i < 7; ++i)
            if (name == names[i]) return i;
        return -1;
    };
    // The walk checks only the steps from year to year, so a constant shift of all weekdays would
    // pass here. The fixed dates in KnownDates, among them this same 1 January, rule that out.
    int previous = indexOf(FormatWeekday(Record(-32768, 1, 1)));
    ASSERT_GE(previous, 0);
    for (int year = -32767; year <= 32767; ++year) {
        // The length is that of the year just ended, hence year - 1. From Saturday (6) 1 January
        // 2000, a leap year, (6 + 366) % 7 is 1, so 2001 starts on a Monday.
        const int length = IsGregorianLeap(year - 1) ? 366 : 365;
        const int current = indexOf(FormatWeekday(Record(year, 1, 1)));
        // For the check on 31 December, adding 6 steps one day back modulo 7. Subtracting 1 would
        // give -1 when current is Sunday (0).
        ASSERT_EQ(current, (previous + length) % 7) << year;
        // The last day of the previous year is the day before.
        ASSERT_EQ(indexOf(FormatWeekday(Record(year - 1, 12, 31))), (current + 6) % 7) << year;
        previous = current;
    }
}

// 1900, -100 and 32700 are centuries not divisible by 400, so they have no 29 February. The time
// counts as well, although it never changes the weekday: hour 24 is not taken as the next
// midnight, and second 60 is refused.
TEST(FormatWeekday, InvalidDateOrTimeFails) {
    // clang-format off
    const SYSTEMTIME invalid[] = {
        Record(2000, 0, 1),         Record(2000, 13, 1),        Record(2000, 1, 0),
        Record(2000, 1, 32),        Record(1900, 2, 29),        Record(-100, 2, 29),
        Record(32700, 2, 29),       Record(2023, 2, 29),        Record(2000, 4, 31),
        Record(2000, 1, 1, 24),     Record(2000, 1, 1, 0, 60),  Record(2000, 1, 1, 0, 0, 60),
        Record(2000, 1, 1, 0, 0, 0, 1000), Record(2000, 65535, 65535),
    };
    // clang-format on
    for (const SYSTEMTIME &record : invalid)
        EXPECT_THROW(FormatWeekday(record), ConversionError)
            << static_cast<std::int16_t>(record.wYear) << "-" << record.wMonth << "-" << record.wDay;
    // 29 February of leap years far from the serial range is valid.
    EXPECT_NO_THROW(FormatWeekday(Record(-400, 2, 29)));
    EXPECT_NO_THROW(FormatWeekday(Record(32400, 2, 29)));
}

// ---- FormatText: conversion d --------------------------------------------

TEST(FormatText, IntegerConversion) {
    // Precision is the least number of digits and width the least number of characters. For -44
    // with "%5.4d" the digits become 0044, the sign is put in front and the five places are full.
    // Unlike C's printf, "%.0d" still writes "0" for zero.
    struct Case {
        const char *format;
        std::int32_t value;
        const char *want;
    };
    // clang-format off
    const Case cases[] = {
        {"%5.4d", 2000, " 2000"},
        {"%5.4d", -44, "-0044"},  // the sign does not count toward the precision
        {"%5.4d", 5, " 0005"},
        {"%5.4d", 0, " 0000"},
        {"%5.4d", 12345, "12345"},
        {"%5.4d", -9999, "-9999"},
        {"%5.4d", 32767, "32767"},
        {"%5.4d", -10000, "-10000"},  // longer than the width: never cut
        {"%2.2d", 5, "05"},
        {"%2.2d", 12, "12"},
        {"%2.2d", 0, "00"},
        {"%2.2d", 123, "123"},
        {"%3d", 7, "  7"},
        {"%3d", 83, " 83"},
        {"%3d", 359, "359"},
        {"%3d", 1234, "1234"},
        {"%3d", -5, " -5"},
        {"%d", 0, "0"},
        {"%.0d", 0, "0"},
        {"%d", 2147483647, "2147483647"},
        {"%d", -2147483647 - 1, "-2147483648"},  // the widest value
        {"%12.11d", -5, "-00000000005"},
        {"[%4d]", 42, "[  42]"},
    };
    // clang-format on
    for (const Case &c : cases) EXPECT_EQ(Formatted(c.format, {c.value}), c.want) << c.format << " " << c.value;
}

TEST_F(FormatDecimalPoint, SeveralSpecifiersAndPlainText) {
    DecimalSeparator = '.';
    EXPECT_EQ(Formatted("%2.2d.%2.2d.%5.4d", {5, 1, 2000}), "05.01. 2000");
    // A year with no room is plain text in the format, so just two arguments are passed.
    // FormatText alone would write all six characters of -10000 and push the date beyond its
    // eleven.
    EXPECT_EQ(Formatted("%2.2d.%2.2d.?    ", {5, 1}), "05.01.?    ");
    EXPECT_EQ(Formatted("%2.2d:%2.2d", {7, 5}), "07:05");
    EXPECT_EQ(Formatted("L=%10.4f R=%3d", {359.5, 7}), "L=  359.5000 R=  7");
    EXPECT_EQ(Formatted("no specifier", {}), "no specifier");
    EXPECT_EQ(Formatted("", {1}), "");
}

// ---- FormatText: conversion f --------------------------------------------

struct RealCase {
    // The wanted texts follow from two roundings: first to 18 significant digits, then half away
    // from zero at the precision. 123456789012345.0625 has 19 digits, so it first becomes
    // ...345.062, and four decimals then give ".0620", not ".0625". Both the point and the comma
    // tests use these rows.
    const char *format;
    double value;
    const char *want;
};

// Expected texts checked against exact decimal arithmetic.
// clang-format off
const RealCase RealCases[] = {
    {"%13.4f", 2451544.53125, " 2451544.5313"},  // exact half: away from zero, not to even
    {"%13.4f", 2451545.0, " 2451545.0000"},
    {"%13.4f", 2451545.5, " 2451545.5000"},
    {"%11.5f", 0.015625, "    0.01563"},
    {"%11.5f", -0.015625, "   -0.01563"},
    {"%13.4f", -0.00001, "       0.0000"},  // rounds to zero: no minus sign
    {"%11.5f", -0.000004, "    0.00000"},
    {"%10.4f", -0.0, "    0.0000"},  // negative zero
    {"%10.4f", 0.0, "    0.0000"},
    {"%10.4f", 1975.25, " 1975.2500"},
    {"%10.4f", 9.99999, "   10.0000"},  // carry through all nines
    {"%10.4f", 999.99995, " 1000.0000"},
    {"%11.5f", 99999.999995, "100000.00000"},  // wider than the width
    {"%11.5f", 2000.5, " 2000.50000"},
    {"%11.5f", -44.25, "  -44.25000"},
    {"%10.4f", 0.00005, "    0.0001"},  // the only digit is cut and rounds up
    {"%10.4f", -0.00005, "   -0.0001"},
    {"%10.4f", 0.000049999999999999996, "    0.0000"},
    // The 18-digit form sits on a half although the double lies just below
    // it: the half goes away from zero (the exact value would round down).
    {"%13.4f", 2451544.00055, " 2451544.0006"},
    {"%10.4f", 1.00105, "    1.0011"},
    {"%10.4f", 359.00385, "  359.0039"},
    {"%10.4f", -1975.01315, "-1975.0132"},
    // A half in the 19th significant digit of the exact value goes to even.
    {"%.4f", 123456789012345.0625, "123456789012345.0620"},
    {"%.4f", 123456789012345.1875, "123456789012345.1880"},
    {"%.18f", 0.1, "0.100000000000000006"},
    {"%.18f", 1.0000000000000002, "1.000000000000000220"},
    {"%.18f", 0.123456789012345678, "0.123456789012345677"},
    {"%.18f", 5e-324, "0.000000000000000000"},
    {"%.4f", 1e-300, "0.0000"},
    {"%.4f", 0.9999999999999999, "1.0000"},
    {"%.2f", 99999999999999999.0, "100000000000000000.00"},
    {"%.4f", 1e17, "100000000000000000.0000"},
    {"%.1f", 999999999999999872.0, "999999999999999872.0"},  // the largest double below 10^18
    {"%.1f", 1e18, "1000000000000000000.0"},
    {"%.1f", 1234567890123456789e3, "1234567890123456770000.0"},  // 18 digits, then zeros
    {"%.1f", 4.35, "4.3"},  // 4.35 is held as 4.3499999999999996447...
    {"%.0f", 0.5, "1"},
    {"%.0f", 2.5, "3"},
    {"%.0f", -0.4, "0"},
    {"%.1f", 2147483647.0, "2147483647.0"},
    {"%f", 1.5, "1.500000"},
    {"%.30f", 0.25, "0.250000000000000000"},  // precision capped at 18
    {"%13.4f", 13689325.499999989, "13689325.5000"},
    {"%13.4f", -10247206.5, "-10247206.5000"},
};
// clang-format on

TEST_F(FormatDecimalPoint, RealConversion) {
    DecimalSeparator = '.';
    for (const RealCase &c : RealCases) EXPECT_EQ(Formatted(c.format, {c.value}), c.want) << c.format << " " << c.value;
}

TEST_F(FormatDecimalComma, RealConversionWritesTheSeparator) {
    DecimalSeparator = ',';
    EXPECT_EQ(Formatted("%13.4f", {2451544.53125}), " 2451544,5313");
    EXPECT_EQ(Formatted("%11.5f", {-0.000004}), "    0,00000");
    EXPECT_EQ(Formatted("%2.2d.%2.2d", {5, 1}), "05.01");  // plain "." stays
    for (const RealCase &c : RealCases) {
        std::string want = c.want;
        // Replacing every point is right because the formats in RealCases hold a lone specifier
        // and no plain text. A row with a literal point in its format would need other handling
        // here.
        for (char &ch : want)
            if (ch == '.') ch = ',';
        EXPECT_EQ(Formatted(c.format, {c.value}), want) << c.format << " " << c.value;
    }
}

TEST_F(FormatDecimalPoint, LargestDoublePrintsAllIntegerDigits) {
    DecimalSeparator = '.';
    // The largest double has 309 integer digits: 18 significant ones and 291 zeros. The width of
    // 13 must not cut them.
    const std::string got = Formatted("%13.2f", {std::numeric_limits<double>::max()});
    EXPECT_EQ(got, "179769313486231571" + std::string(291, '0') + ".00");
    EXPECT_EQ(Formatted("%.0f", {-std::numeric_limits<double>::max()}), "-179769313486231571" + std::string(291, '0'));
}

TEST(FormatText, NonFiniteValuesPrintOnlyThePadding) {
    const double values[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    // Infinities and NaN write no digits, no sign and no word, but a width still fills its column
    // so that the text around it stays aligned. No separator is written either, so the test need
    // not set one.
    for (double value : values) {
        EXPECT_EQ(Formatted("%13.4f", {value}), std::string(13, ' ')) << value;
        EXPECT_EQ(Formatted("<%f>", {value}), "<>") << value;
    }
}

TEST_F(FormatDecimalPoint, MissingAndMismatchedArguments) {
    DecimalSeparator = '.';
    struct Case {
        const char *format;
        // An initializer_list does not own its elements. Written inside the braces of cases, they
        // live as long as that array; a Case filled by assignment would be left pointing at dead
        // elements.
        std::initializer_list<FormatArg> args;
        const char *want;
    };
    // NaN compares false with both integer limits, so clamping alone does not catch it, and a
    // plain cast of it is undefined. The wanted result is 0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // clang-format off
    const Case cases[] = {
        {"%d", {}, ""},                     // no argument: nothing, not even padding
        {"a%5db", {}, "ab"},
        {"%d|%d", {1}, "1|"},
        {"%d", {1, 2}, "1"},                // arguments left over are ignored
        {"%5.1f", {7}, "  7.0"},            // an integer for f prints as a real
        {"%.1f", {-2147483647 - 1}, "-2147483648.0"},
        {"%d", {2.9}, "2"},                 // a real for d goes toward zero
        {"%d", {-2.9}, "-2"},
        {"%d", {1e300}, "2147483647"},      // and saturates
        {"%d", {-1e300}, "-2147483648"},
        {"%d", {nan}, "0"},
        {"%5.4d", {-44.75}, "-0044"},
    };
    // clang-format on
    for (const Case &c : cases) EXPECT_EQ(Formatted(c.format, c.args), c.want) << c.format;
}

// There is no "%%" escape and there are no flags. A percent sign that starts no complete specifier
// is copied alone, and reading resumes right after it: in "%%d" the first sign is copied and "%d"
// then takes the 7.
TEST(FormatText, IncompleteSpecifiersAreCopied) {
    struct Case {
        const char *format;
        const char *want;
    };
    // clang-format off
    const Case cases[] = {
        {"%", "%"},        {"100%", "100%"}, {"%%", "%%"},     {"%x", "%x"},
        {"%5", "%5"},      {"%5.", "%5."},   {"%-3d", "%-3d"}, {"%5.2", "%5.2"},
        {"%5.2s", "%5.2s"}, {"%%d", "%7"},
    };
    // clang-format on
    for (const Case &c : cases) EXPECT_EQ(Formatted(c.format, {7}), c.want) << c.format;
    // A null format counts as an empty one, even with an argument given.
    EXPECT_EQ(Formatted(nullptr, {7}), "");
}

TEST_F(FormatDecimalPoint, HugeWidthsAndPrecisionsAreCapped) {
    EXPECT_EQ(Formatted("%600d", {1}).size(), 511u);
    // This width does not fit an int, so reading its digits has to stop at the cap rather than
    // overflow.
    EXPECT_EQ(Formatted("%99999999999999999999999999d", {1}).size(), 511u);
    EXPECT_EQ(Formatted("%.600d", {1}), std::string(510, '0') + "1");
    // The cap of 511 counts digits, not the sign, so this text has 512 characters. A buffer sized
    // for the width cap alone would be one short.
    EXPECT_EQ(Formatted("%.600d", {-1}), "-" + std::string(510, '0') + "1");
    DecimalSeparator = '.';
    EXPECT_EQ(Formatted("%.99999999999f", {1.0}), "1." + std::string(18, '0'));
    // Both caps at once: "1." and 18 decimals make 20 characters, and blanks fill the rest of the
    // 511.
    EXPECT_EQ(Formatted("%4000.4000f", {1.0}), std::string(511 - 20, ' ') + "1." + std::string(18, '0'));
}

// Any value, width and precision gives digits, a sign, blanks and the
// separator only, and no more than the width or what the value needs.
TEST(FormatText, OutputIsAlwaysBoundedAndClean) {
    std::mt19937_64 random(20240229);
    for (int i = 0; i < 200000; ++i) {
        // Random bits cover subnormals, infinities and NaN as well as ordinary numbers. The fixed
        // seed repeats the same values in each run, so a failure can be reproduced.
        const double value = std::bit_cast<double>(random());
        const int width = static_cast<int>(random() % 40);
        const int precision = static_cast<int>(random() % 25);
        char format[32];
        std::snprintf(format, sizeof format, "%%%d.%df", width, precision);
        const std::string got = Formatted(format, {value});
        // The longest number needs a sign, 309 integer digits, the separator and 18 decimals, 329
        // characters in all. Precisions up to 24 are drawn, but decimals stop at 18.
        const std::size_t needed = 1 + 309 + 1 + 18;
        ASSERT_LE(got.size(), std::max<std::size_t>(static_cast<std::size_t>(width), needed)) << format << value;
        ASSERT_GE(got.size(), static_cast<std::size_t>(width));
        for (char ch : got)
            ASSERT_TRUE((ch >= '0' && ch <= '9') || ch == '-' || ch == ' ' || ch == DecimalSeparator)
                << format << " " << value << " gave " << got;
    }
}

#if defined(__GLIBC__) && defined(__SIZEOF_INT128__)
// A second, independent f conversion: glibc's "%.17e" (exact) gives the
// 18-digit form, integer arithmetic rounds it half away at the precision.
std::string ReferenceReal(double value, int width, int precision) {
    // The 128 bits suffice only for |value| below 10^18 and precision up to 18, where scaled stays
    // below 10^36. Callers must keep to these limits. __extension__ silences pedantic warnings
    // about the non-standard type.
    __extension__ typedef unsigned __int128 Wide;
    std::string text;
    if (value != 0) {
        char scientific[64];
        std::snprintf(scientific, sizeof scientific, "%.17e", std::fabs(value));
        std::uint64_t digits = 0;
        // Leaving out the point joins the 18 digits into one integer below 10^18, which fits 64
        // bits: 2.5 is printed as 2.50000000000000000e+00 and becomes 250000000000000000.
        for (const char *p = scientific; *p != 'e'; ++p)
            if (*p != '.') digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
        const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
        // value = digits * 10^(exponent - 17); scaled = value * 10^precision.
        const int shift = exponent - 17 + precision;
        Wide scaled = digits;
        if (shift >= 0) {
            for (int i = 0; i < shift; ++i) scaled *= 10;
        } else if (-shift > 19) {
            // Digits stay below 10^18, less than half of 10^20, so the result rounds to zero. This
            // branch also keeps the divisor from overflowing for tiny values such as 5e-324.
            scaled = 0;
        } else {
            // Adding half the divisor before dividing rounds halves up, which is away from zero
            // since the sign is set aside. For 2.5 at precision 0, shift is -17 and (25 * 10^16 +
            // 5 * 10^16) / 10^17 gives 3.
            Wide divisor = 1;
            for (int i = 0; i < -shift; ++i) divisor *= 10;
            scaled = (scaled + divisor / 2) / divisor;
        }
        Wide unit = 1;
        for (int i = 0; i < precision; ++i) unit *= 10;
        Wide whole = scaled / unit, fraction = scaled % unit;
        std::string integerPart;
        // The body runs at least once, so a value below 1 still gets its "0" before the separator.
        do {
            integerPart.insert(integerPart.begin(), static_cast<char>('0' + static_cast<int>(whole % 10)));
            whole /= 10;
        } while (whole != 0);
        std::string fractionPart(static_cast<std::size_t>(precision), '0');
        // Filling from the back leaves leading zeros in place: 0.015625 at five decimals has
        // fraction 1563 and becomes "01563".
        for (int i = precision - 1; i >= 0; --i) {
            fractionPart[static_cast<std::size_t>(i)] = static_cast<char>('0' + static_cast<int>(fraction % 10));
            fraction /= 10;
        }
        // The sign depends on the rounded number too, so -0.00001 at four decimals has no minus.
        text = (scaled != 0 && value < 0 ? "-" : "") + integerPart;
        if (precision > 0) text += "." + fractionPart;
    } else {
        // Negative zero also comes here, because it compares equal to 0, and it loses its sign.
        text = "0";
        if (precision > 0) text += "." + std::string(static_cast<std::size_t>(precision), '0');
    }
    if (text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

TEST_F(FormatDecimalPoint, AgreesWithAnIndependentReference) {
    // ReferenceReal always writes a point, so the separator must match before any comparison.
    DecimalSeparator = '.';
    std::mt19937_64 random(1975);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Returns false, after reporting it, at the first disagreement.
    auto check = [](double value, int precision) {
        char format[32];
        std::snprintf(format, sizeof format, "%%13.%df", precision);
        const std::string got = Formatted(format, {value});
        const std::string want = ReferenceReal(value, 13, precision);
        // The hexadecimal form shows the exact double, which matters when neighbours a single bit
        // apart round differently.
        EXPECT_EQ(got, want) << format << " of " << std::hexfloat << value;
        return got == want;
    };
    for (int i = 0; i < 50000; ++i) {
        // Any bit pattern below 10^18.
        const double any = std::bit_cast<double>(random());
        // The limit of 10^18 is the one ReferenceReal needs. Its precondition is tested before
        // check is called, so the order of the conditions matters.
        if (std::isfinite(any) && std::fabs(any) < 1e18 && !check(any, static_cast<int>(random() % 19))) return;
        // The ranges the dialog shows, and small values.
        if (!check(unit(random) * 2.4e7 - 1.05e7, 4) || !check(unit(random) * 65536 - 32768, 5) ||
            !check(unit(random) * 360, 4) ||
            !check(std::ldexp(unit(random), -static_cast<int>(random() % 40)), static_cast<int>(random() % 19)))
            return;
        // Halves at the precision and their neighbours.
        const int precision = static_cast<int>(random() % 8);
        // A whole number plus 0.5, divided by 10^precision, lies on or next to a decimal half:
        // 10010.5 / 10^4 is 1.00105, which four decimals turn into 1.0011.
        const double half = (static_cast<double>(random() % 100000000) + 0.5) / std::pow(10.0, precision);
        double near = half;
        // Three steps toward zero set the start, so the seven passes below cover three doubles
        // under the half, the half itself and three above it. The 1e300 there merely gives the
        // direction, and each value is tried with both signs.
        for (int step = 0; step < 3; ++step) near = std::nextafter(near, 0.0);
        for (int step = 0; step < 7; ++step, near = std::nextafter(near, 1e300))
            if (!check(near, precision) || !check(-near, precision)) return;
    }
}
#endif

}  // namespace
