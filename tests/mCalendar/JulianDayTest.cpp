// The Julian Day layer: the worked table, validation, the shift thresholds,
// rounding to whole milliseconds near midnight, the ends of the supported
// span, and every day of the range walked both ways.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "mCalendar/mCalendar.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Millisecond = 1.0 / 86400000.0;  // in days

struct JDCase {
    SYSTEMTIME record;  // weekday filled in as JDToDate gives it
    double jd;
};

const JDCase JDCases[] = {
    {Record(2000, 1, 1, 12, 0, 0, 0, 6), 2451545.0},
    {Record(1899, 12, 30, 0, 0, 0, 0, 6), 2415018.5},  // serial 0: shifted by one cycle
    {Record(1900, 1, 1, 0, 0, 0, 0, 1), 2415020.5},
    {Record(1582, 10, 15, 0, 0, 0, 0, 5), 2299160.5},
    {Record(1, 1, 1, 0, 0, 0, 0, 1), 1721425.5},
    {Record(0, 1, 1, 0, 0, 0, 0, 6), 1721059.5},
    {Record(-4713, 11, 24, 12, 0, 0, 0, 1), 0.0},
    {Record(-9999, 1, 1, 0, 0, 0, 0, 1), -1930999.5},
    {Record(-32768, 1, 1, 0, 0, 0, 0, 4), -10247206.5},
    {Record(9999, 12, 31, 0, 0, 0, 0, 5), 5373483.5},  // either side of the upper threshold
    {Record(10000, 1, 1, 0, 0, 0, 0, 6), 5373484.5},
    {Record(1899, 12, 31, 0, 0, 0, 0, 0), 2415019.5},  // either side of the lower threshold
    {Record(32767, 12, 31, 23, 59, 59, 999, 0), 13689325.499999989},
    {Record(2024, 2, 29, 6, 30, 15, 250, 4), 2460369.7710098377},
};

TEST(JulianDay, WorkedTableBothWays) {
    for (const JDCase &c : JDCases) {
        SYSTEMTIME input = c.record;
        input.wDayOfWeek = 9;  // ignored on input
        EXPECT_EQ(c.jd, DateToJD(input)) << Show(c.record);
        EXPECT_EQ(Show(c.record), Show(JDToDate(c.jd))) << "jd " << c.jd;
        EXPECT_TRUE(IsSupportedJD(c.jd)) << "jd " << c.jd;
    }
}

TEST(JulianDay, TwentyNinthOfFebruaryFollowsTheGregorianRule) {
    struct Case {
        int year;
        bool accepted;
    };
    const Case cases[] = {{2000, true},   {2024, true},   {1600, true},  {0, true},     {-4, true},
                          {-400, true},   {1900, false},  {2100, false}, {1700, false}, {-100, false},
                          {-32768, true}, {32767, false}, {10400, true}, {10100, false}};
    for (const Case &c : cases) {
        const SYSTEMTIME leapDay = Record(c.year, 2, 29);
        if (c.accepted) {
            const double jd = DateToJD(leapDay);
            EXPECT_EQ(DateToJD(Record(c.year, 2, 28)) + 1.0, jd) << "year " << c.year;
            EXPECT_EQ(DateToJD(Record(c.year, 3, 1)) - 1.0, jd) << "year " << c.year;
        } else {
            EXPECT_THROW(DateToJD(leapDay), ConversionError) << "year " << c.year;
        }
    }
}

TEST(JulianDay, InvalidFieldsFail) {
    // clang-format off
    const SYSTEMTIME cases[] = {
        Record(2000, 1, 1, 24),
        Record(2000, 1, 1, 0, 60),
        Record(2000, 1, 1, 0, 0, 60),
        Record(2000, 1, 1, 0, 0, 0, 1000),
        Record(2000, 0, 1),
        Record(2000, 13, 1),
        Record(2000, -1, 1),  // read unsigned
        Record(2000, 1, 0),
        Record(2000, 1, 32),
        Record(-5000, 6, 31),
        Record(20000, 11, 31),
        Record(2000, 1, 1, 0, -1),
    };
    // clang-format on
    for (const SYSTEMTIME &r : cases) {
        EXPECT_THROW(DateToJD(r), ConversionError) << Show(r);
    }
}

TEST(JulianDay, AnyWeekdayIsIgnored) {
    for (int weekday : {0, 6, 7, 1000, 65535}) {
        EXPECT_EQ(2451545.0, DateToJD(Record(2000, 1, 1, 12, 0, 0, 0, weekday))) << "weekday " << weekday;
    }
}

// A Julian Day less than half a millisecond before midnight gives 00:00:00.000
// of the next day; 0.6 ms before gives 23:59:59.999.
TEST(JulianDay, RoundsToTheMillisecondAtMidnight) {
    struct Case {
        SYSTEMTIME midnight;  // 00:00 of a day, with its weekday
        SYSTEMTIME before;    // 23:59:59.999 of the day before
    };
    // clang-format off
    const Case cases[] = {
        {Record(2000, 1, 2, 0, 0, 0, 0, 0), Record(2000, 1, 1, 23, 59, 59, 999, 6)},
        {Record(1900, 1, 1, 0, 0, 0, 0, 1), Record(1899, 12, 31, 23, 59, 59, 999, 0)},
        {Record(10000, 1, 1, 0, 0, 0, 0, 6), Record(9999, 12, 31, 23, 59, 59, 999, 5)},
        {Record(1, 1, 1, 0, 0, 0, 0, 1), Record(0, 12, 31, 23, 59, 59, 999, 0)},
        {Record(-32767, 1, 1, 0, 0, 0, 0, 6), Record(-32768, 12, 31, 23, 59, 59, 999, 5)},  // -32768 is a leap year
        {Record(32767, 1, 1, 0, 0, 0, 0, 0), Record(32766, 12, 31, 23, 59, 59, 999, 6)},
    };
    // clang-format on
    for (const Case &c : cases) {
        const double midnight = DateToJD(c.midnight);
        EXPECT_EQ(Show(c.midnight), Show(JDToDate(midnight - 0.4 * Millisecond))) << "jd " << midnight;
        EXPECT_EQ(Show(c.before), Show(JDToDate(midnight - 0.6 * Millisecond))) << "jd " << midnight;
    }
}

TEST(JulianDay, EndsOfTheSupportedSpan) {
    struct Case {
        double jd;
        bool supported;
        const char *note;
    };
    const double first = FirstSupportedJD;
    const double end = EndSupportedJD;
    // clang-format off
    const Case cases[] = {
        {first, true, "first instant"},
        {std::nextafter(first, -Inf), true, "rounds up to the first instant"},
        {first - 0.4 * Millisecond, true, "rounds up to the first instant"},
        {first - 0.6 * Millisecond, false, "rounds to year -32769"},
        {first - 1.0, false, "a day before"},
        {end - 0.6 * Millisecond, true, "32767-12-31 23:59:59.999"},
        {13689325.499999989, true, "32767-12-31 23:59:59.999"},
        {end - 0.4 * Millisecond, false, "rounds to 32768-01-01, which wraps in 16 bits"},
        {std::nextafter(end, -Inf), false, "rounds to 32768-01-01"},
        {end, false, "32768-01-01"},
        {end + 1.0, false, "beyond"},
        {NaN, false, "NaN"},
        {Inf, false, "infinity"},
        {-Inf, false, "minus infinity"},
        {1e300, false, "huge"},
        {-1e300, false, "very negative: k computed, not counted"},
        {-1e18, false, "very negative"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.note << ", jd " << c.jd);
        EXPECT_EQ(c.supported, IsSupportedJD(c.jd));
        if (c.supported) {
            EXPECT_NO_THROW(JDToDate(c.jd));
        } else {
            EXPECT_THROW(JDToDate(c.jd), ConversionError);
        }
    }
    EXPECT_EQ(Show(Record(-32768, 1, 1, 0, 0, 0, 0, 4)), Show(JDToDate(first - 0.4 * Millisecond)));
    EXPECT_EQ(Show(Record(32767, 12, 31, 23, 59, 59, 999, 0)), Show(JDToDate(end - 0.6 * Millisecond)));
}

// Every day of the range, in slices of years so that the slices can run in
// parallel: 00:00:00.000 and 23:59:59.999 come back unchanged from DateToJD
// and JDToDate, each day's Julian Day is the day before's plus one and its
// weekday the next one. The days are counted here by a calendar of the
// test's own.
class EveryDay : public testing::TestWithParam<int> {};

constexpr int SliceYears = 4096;  // 16 slices over -32768..32767

bool TestLeap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

TEST_P(EveryDay, RoundTripsAndCountsOn) {
    const int firstYear = -32768 + GetParam() * SliceYears;
    const int lastYear = firstYear + SliceYears - 1;
    const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

    // The day before the slice, from the code under test (checked by the
    // slice before); the first slice starts from the known first day.
    double previousJD = 0.0;
    int previousWeekday = 0;
    if (firstYear == -32768) {
        previousJD = FirstSupportedJD - 1.0;
        previousWeekday = 3;  // -32768-01-01 is a Thursday
    } else {
        previousJD = DateToJD(Record(firstYear - 1, 12, 31));
        previousWeekday = JDToDate(previousJD).wDayOfWeek;
    }

    int failures = 0;
    for (int year = firstYear; year <= lastYear && failures < 5; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const int monthLength = lengths[month - 1] + (month == 2 && TestLeap(year) ? 1 : 0);
            for (int day = 1; day <= monthLength; ++day) {
                const int weekday = (previousWeekday + 1) % 7;
                const SYSTEMTIME start = Record(year, month, day, 0, 0, 0, 0, weekday);
                const SYSTEMTIME last = Record(year, month, day, 23, 59, 59, 999, weekday);

                const double jd = DateToJD(start);
                const SYSTEMTIME startBack = JDToDate(jd);
                const SYSTEMTIME lastBack = JDToDate(DateToJD(last));
                if (jd != previousJD + 1.0 || !SameRecord(start, startBack) || !SameRecord(last, lastBack)) {
                    ++failures;
                    EXPECT_EQ(previousJD + 1.0, jd) << Show(start);
                    EXPECT_EQ(Show(start), Show(startBack));
                    EXPECT_EQ(Show(last), Show(lastBack));
                }
                previousJD = jd;
                previousWeekday = weekday;
            }
        }
    }
    if (lastYear == 32767) {
        EXPECT_EQ(EndSupportedJD, previousJD + 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Slices, EveryDay, testing::Range(0, 65536 / SliceYears));

}  // namespace
