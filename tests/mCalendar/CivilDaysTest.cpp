// The day counts of the two calendars and the weekday: known days, and
// every date of the years -32769 to 32768 walked in each calendar, each day
// the one before plus one, and back.
#include <cstdint>

#include <gtest/gtest.h>

#include "mCalendar/mCalendar.h"

namespace {

// One day under its date in each calendar. Both dates must count to the same serialDay, and
// serialDay must turn back into both, so a row ties the two calendars together as well as each to
// its count.
struct DayCase {
    CivilDate gregorian;
    CivilDate julian;
    std::int32_t serialDay;
    int weekday;  // 0 = Sunday
};

// The gap between the two dates of a row varies with the century: 2000-01-14 is 2000-01-01 Julian,
// 13 days apart, hence 36526 + 13 = 36539, while in October 1582 the gap is 10.
const DayCase DayCases[] = {
    {{1899, 12, 30}, {1899, 12, 18}, 0, 6},  // serial 0
    {{1899, 12, 29}, {1899, 12, 17}, -1, 5},
    {{2000, 1, 1}, {1999, 12, 19}, 36526, 6},
    {{2000, 1, 14}, {2000, 1, 1}, 36539, 5},
    {{1582, 10, 15}, {1582, 10, 5}, -115858, 5},  // the first Gregorian day
    {{1900, 3, 13}, {1900, 2, 29}, 73, 2},        // a Julian leap day the Gregorian calendar lacks
    {{100, 2, 27}, {100, 2, 29}, -657377, 6},
    {{0, 1, 1}, {0, 1, 3}, -693959, 6},
    {{-4713, 11, 24}, {-4712, 1, 1}, -2415019, 1},  // Julian Day 0 at noon
    {{-32768, 1, 1}, {-32768, 9, 5}, -12662225, 4},
    {{32767, 12, 31}, {32767, 5, 1}, 11274306, 0},
};

TEST(CivilDays, KnownDays) {
    for (const DayCase &c : DayCases) {
        SCOPED_TRACE(testing::Message() << "serial day " << c.serialDay);
        EXPECT_EQ(c.serialDay, DaysFromCivil(c.gregorian));
        EXPECT_EQ(c.serialDay, DaysFromJulianCivil(c.julian));
        const CivilDate gregorian = CivilFromDays(c.serialDay);
        const CivilDate julian = JulianCivilFromDays(c.serialDay);
        EXPECT_EQ(c.gregorian.year, gregorian.year);
        EXPECT_EQ(c.gregorian.month, gregorian.month);
        EXPECT_EQ(c.gregorian.day, gregorian.day);
        EXPECT_EQ(c.julian.year, julian.year);
        EXPECT_EQ(c.julian.month, julian.month);
        EXPECT_EQ(c.julian.day, julian.day);
        EXPECT_EQ(c.weekday, WeekdayOfDays(c.serialDay));
    }
}

// The weekday far outside the calendar's span, where SerialWeekday takes it.
TEST(CivilDays, WeekdayOfEveryDayCount) {
    // C++ remainders take the sign of the dividend, here -2. Adding 13, the weekday 6 of day 0
    // plus a full week, keeps the sum positive: 11 % 7 = 4.
    EXPECT_EQ(WeekdayOfDays(INT32_MIN), (INT32_MIN % 7 + 13) % 7);
    // The list stops at INT32_MAX - 1 because day + 1 is formed below.
    for (std::int32_t day : {INT32_MIN, -1157407408, -7, 0, 7, 1157407408, INT32_MAX - 1}) {
        EXPECT_EQ((WeekdayOfDays(day) + 1) % 7, WeekdayOfDays(day + 1)) << day;
        // The week's step goes toward zero for the large values, so neither end of the range
        // overflows.
        EXPECT_EQ(WeekdayOfDays(day), WeekdayOfDays(day - (day > 0 ? 7 : -7))) << day;
    }
}

// Month lengths with the calendar's own leap rule, written out here.
std::uint32_t MonthLength(bool julian, std::int32_t year, std::uint32_t month) {
    static const std::uint32_t lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = julian ? year % 4 == 0 : year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    // A multiple of 4 leaves remainder 0 when negative too, so year 0 and the years before it need
    // no special case. February 1900 has 29 days in the Julian calendar and 28 in the Gregorian.
    return month == 2 && leap ? 29 : lengths[month - 1];
}

class EveryCalendarDate : public testing::TestWithParam<bool> {};

TEST_P(EveryCalendarDate, DayAfterDayAndBack) {
    const bool julian = GetParam();
    auto toDays = julian ? DaysFromJulianCivil : DaysFromCivil;
    auto fromDays = julian ? JulianCivilFromDays : CivilFromDays;
    // The first date passes the step check by construction; KnownDays is what pins the counts to
    // absolute days.
    std::int32_t previous = toDays({-32769, 1, 1}) - 1;
    // Adding 6 modulo 7 steps one weekday back without going negative, since the loop advances
    // before it compares.
    int weekday = (WeekdayOfDays(previous + 1) + 6) % 7;
    int failures = 0;
    // The failure limit is tested once a year, so a bad year still reports all its mismatches.
    for (std::int32_t year = -32769; year <= 32768 && failures < 5; ++year) {
        for (std::uint32_t month = 1; month <= 12; ++month) {
            for (std::uint32_t day = 1; day <= MonthLength(julian, year, month); ++day) {
                const std::int32_t count = toDays({year, month, day});
                const CivilDate back = fromDays(count);
                weekday = (weekday + 1) % 7;
                if (count != previous + 1 || back.year != year || back.month != month || back.day != day ||
                    WeekdayOfDays(count) != weekday) {
                    ADD_FAILURE() << year << "-" << month << "-" << day << ": day " << count << " after " << previous
                                  << ", back " << back.year << "-" << back.month << "-" << back.day;
                    ++failures;
                }
                // Going on from the returned count reports a lasting shift as one wrong step,
                // though weekday, stepped independently, keeps disagreeing unless the shift is
                // whole weeks.
                previous = count;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Calendars, EveryCalendarDate, testing::Values(false, true),
                         [](const auto &calendar) { return calendar.param ? "Julian" : "Gregorian"; });

}  // namespace
