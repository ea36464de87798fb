// Floor division, the leap rules, JulianShift and the fractional year.
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "mCalendar/mCalendar.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// 1 January of year, or another instant of it.
SYSTEMTIME YearRecord(int year, int month = 1, int day = 1, int hour = 0, int minute = 0, int second = 0, int ms = 0) {
    return Record(year, month, day, hour, minute, second, ms);
}

TEST(CalendarRules, FloorDivOfTable) {
    struct Case {
        std::int32_t a, b, quotient;
    };
    // clang-format off
    const Case cases[] = {
        {-5, 100, -1},   {-100, 100, -1}, {-150, 100, -2}, {-399, 400, -1}, {-401, 400, -2},
        {150, 100, 1},   {-1, 100, -1},   {0, 100, 0},     {99, 100, 0},    {100, 100, 1},
        {-101, 100, -2}, {-2147483647 - 1, 400, -5368710}, {2147483647, 1, 2147483647},
    };
    // clang-format on
    for (const Case &c : cases) {
        EXPECT_EQ(c.quotient, FloorDiv(c.a, c.b)) << c.a << " / " << c.b;
    }
    EXPECT_THROW(FloorDiv(5, 0), ConversionError);
    EXPECT_THROW(FloorDiv(-2147483647 - 1, -1), ConversionError);
}

TEST(CalendarRules, JulianShiftOfTable) {
    struct Case {
        int year, shift;
    };
    const Case cases[] = {{2100, 14}, {2000, 13},   {1900, 13},   {1800, 12},    {1700, 11}, {1582, 10},
                          {100, -1},  {0, -2},      {-1, -2},     {-100, -2},    {-150, -3}, {-399, -5},
                          {-400, -5}, {-4713, -38}, {32767, 244}, {-32768, -248}};
    for (const Case &c : cases) {
        EXPECT_EQ(c.shift, JulianShift(YearRecord(c.year))) << "year " << c.year;
    }
}

TEST(CalendarRules, JulianShiftStepsAtCenturyYears) {
    for (int year = -100; year <= -1; ++year) EXPECT_EQ(-2, JulianShift(YearRecord(year))) << "year " << year;
    for (int year = -200; year <= -101; ++year) EXPECT_EQ(-3, JulianShift(YearRecord(year))) << "year " << year;
    // A year divisible by 400 shifts as the year before; any other century
    // year one day more.
    for (int year = -32700; year <= 32700; year += 100) {
        const int step = JulianShift(YearRecord(year)) - JulianShift(YearRecord(year - 1));
        EXPECT_EQ(year % 400 == 0 ? 0 : 1, step) << "year " << year;
    }
}

TEST(CalendarRules, LeapRules) {
    struct Case {
        int year;
        bool gregorian, julian;
    };
    // clang-format off
    const Case cases[] = {
        {0, true, true},        {-4, true, true},     {-400, true, true},  {2000, true, true},
        {2024, true, true},     {-1, false, false},   {-100, false, true}, {-300, false, true},
        {1900, false, true},    {1700, false, true},  {-3, false, false},  {1, false, false},
        {-32768, true, true},   {32767, false, false}, {-2147483647 - 1, true, true},
    };
    // clang-format on
    for (const Case &c : cases) {
        EXPECT_EQ(c.gregorian, IsGregorianLeap(c.year)) << "year " << c.year;
        EXPECT_EQ(c.julian, IsJulianLeap(c.year)) << "year " << c.year;
    }
    // Every year of a wide span and at the ends of the 32-bit range against
    // the rule as it is usually written.
    const auto textbook = [](std::int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); };
    for (std::int32_t year = -200000; year <= 200000; ++year) ASSERT_EQ(textbook(year), IsGregorianLeap(year)) << year;
    for (std::int32_t offset = 0; offset < 2000; ++offset) {
        ASSERT_EQ(textbook(INT32_MIN + offset), IsGregorianLeap(INT32_MIN + offset)) << INT32_MIN + offset;
        ASSERT_EQ(textbook(INT32_MAX - offset), IsGregorianLeap(INT32_MAX - offset)) << INT32_MAX - offset;
    }
}

TEST(CalendarRules, FractionalYearExamples) {
    struct Case {
        double year, jd;
    };
    // clang-format off
    const Case toJD[] = {
        {2000.0, 2451544.5},   {2000.5, 2451727.5},    {1999.25, 2451270.75},
        {-1.5, 1720512.0},     {32767.5, 13689143.0},  {-10000.0, -1931365.5},
        {-32768.0, -10247206.5},
    };
    // clang-format on
    for (const Case &c : toJD) EXPECT_EQ(c.jd, YearToJD(c.year)) << "year " << c.year;

    // clang-format off
    const Case toYear[] = {
        {2000.0013661202186, 2451545.0},
        {-1.5, 1720512.0},
        {-4712.102739726028, 0.0},
        {32767.498630136986, 13689142.5},  // 32767-07-02 00:00
        {-10000.0, -1931365.5},
    };
    // clang-format on
    for (const Case &c : toYear) EXPECT_EQ(c.year, JDToYear(c.jd)) << "jd " << c.jd;
}

// A negative year that is not whole comes back only where trunc(x) and the
// year before it have the same length.
TEST(CalendarRules, FractionalYearRoundTrips) {
    struct Case {
        double year, back;
    };
    // clang-format off
    const Case cases[] = {
        {-1.5, -1.5},
        {-0.5, -0.5013698630136987},  // year 0 has 366 days, year -1 365
        {-3.5, -3.498633879781421},
        {2000.5, 2000.5},
        {32767.5, 32767.5},
        {-10000.0, -10000.0},
        {-32768.0, -32768.0},
        {32767.0, 32767.0},
    };
    // clang-format on
    for (const Case &c : cases) EXPECT_EQ(c.back, JDToYear(YearToJD(c.year))) << "year " << c.year;
}

TEST(CalendarRules, EveryWholeYearComesBack) {
    for (int year = -32768; year <= 32767; ++year) {
        const double jd = YearToJD(year);
        ASSERT_EQ(DateToJD(YearRecord(year)), jd) << "year " << year;
        ASSERT_EQ(static_cast<double>(year), JDToYear(jd)) << "year " << year;
    }
}

TEST(CalendarRules, PositiveFractionalYearsComeBack) {
    for (int year = 0; year <= 32767; year += 7) {
        for (double part : {0.001, 0.1, 0.25, 0.5, 0.75, 0.9, 0.999}) {
            const double x = year + part;
            // A Julian Day resolves 2e-9 day up to year 32767: 5e-12 year.
            ASSERT_NEAR(x, JDToYear(YearToJD(x)), 1e-11) << "year " << x;
        }
    }
}

TEST(CalendarRules, YearOfAnInstantInTheLastYear) {
    const double lastMoment = DateToJD(YearRecord(32767, 12, 31, 23, 59, 59, 999));
    const double year = JDToYear(lastMoment);
    EXPECT_LE(32767.0, year);
    EXPECT_GT(32768.0, year);
}

// When JDToDate rounds up to 1 January of the next year, the year is that
// next year and the result falls just short of it.
TEST(CalendarRules, YearJustBeforeNewYearRoundsIntoTheNextYear) {
    const double millisecond = 1.0 / 86400000.0;
    for (int year : {2001, 1, -4712, 32767}) {
        const double newYear = DateToJD(YearRecord(year));
        const double result = JDToYear(newYear - 0.4 * millisecond);
        EXPECT_LT(result, static_cast<double>(year)) << "year " << year;
        EXPECT_GT(result, year - 0.5 * millisecond / 365.0) << "year " << year;
    }
}

TEST(CalendarRules, FractionalYearOutsideTheRangeFails) {
    for (double year : {32768.0, -32769.0, 1e300, -1e300, Inf, -Inf, NaN}) {
        EXPECT_THROW(YearToJD(year), ConversionError) << "year " << year;
    }
    // trunc(-32768.5) is -32768: still inside.
    EXPECT_EQ(-10247206.5 - 183.0, YearToJD(-32768.5));
    for (double jd : {EndSupportedJD, FirstSupportedJD - 1.0, NaN, Inf, -1e300}) {
        EXPECT_THROW(JDToYear(jd), ConversionError) << "jd " << jd;
    }
}

}  // namespace
