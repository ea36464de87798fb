// The day counts of the two calendars, and the weekday: the definitions of
// the routines that mCalendar.h declares, inline, as every date conversion
// runs through them. Included by mCalendar.h only. The Gregorian count
// and its Julian twin are laid out line for line alike: they differ only in
// the length of their cycle, 400 years of 146097 days with a leap day left
// out in three of every four century years, against 4 years of 1461 days.
//
// Both count from 1 March, so that a year ends with its leap day and the
// month lengths from March repeat in a five-month pattern of 153 days
// (31, 30, 31, 30, 31), and both lift the year by 32800 years (82 Gregorian
// cycles, 8200 Julian ones) so that every count of the years -32769 to 32768
// is positive: plain unsigned 32-bit arithmetic, no 64-bit division (which
// the 32-bit target would call a library routine for) and no sign cases.
#pragma once

#include <cstdint>

namespace CivilDayParts {

inline constexpr std::int32_t LiftYears = 32800;  // a whole number of cycles of both calendars
static_assert(LiftYears % 400 == 0 && LiftYears % 4 == 0, "the lift keeps every year's leap status");

// Days from 1 March of lifted year 0 to serial day 0 (Gregorian 1899-12-30,
// Julian 1899-12-18).
inline constexpr std::int32_t GregorianMarchDays = 693899 + 146097 * (LiftYears / 400);  // 12673853
inline constexpr std::int32_t JulianMarchDays = 693901 + 1461 * (LiftYears / 4);         // 12674101

// Days from 1 March to the first of the month (March is month 0 of the
// March year), and back: a line of slope 153/5 through the five-month pattern.
constexpr std::uint32_t DaysBeforeMarchMonth(std::uint32_t marchMonth) { return (153 * marchMonth + 2) / 5; }
constexpr std::uint32_t MarchMonthOfDay(std::uint32_t dayOfYear) { return (5 * dayOfYear + 2) / 153; }

// The year from 1 March, lifted: January and February belong to the year before.
constexpr std::uint32_t LiftedMarchYear(const CivilDate &date) {
    return static_cast<std::uint32_t>(date.year + LiftYears) - (date.month <= 2 ? 1 : 0);  // [30, 65568]
}

constexpr std::uint32_t DayOfMarchYear(const CivilDate &date) {
    const std::uint32_t marchMonth = date.month > 2 ? date.month - 3 : date.month + 9;  // [0, 11]
    return DaysBeforeMarchMonth(marchMonth) + date.day - 1;                             // [0, 365]
}

// The month and the day of a day of the March year at once: the same line
// scaled by 2^16 (slope 2^16 / 2141, a hair above 153/5), whose high half
// is the month counted from 3 (March 3 to February 14) and whose low half
// 2141 times the day of the month less 1, plus a remainder below 2141.
constexpr std::uint32_t ScaledMarchYearDay(std::uint32_t dayOfYear) { return 2141 * dayOfYear + 197913; }

// The scaled line gives what the 153/5 line gives, on every day of the year.
constexpr bool ScaledLineAgrees() {
    for (std::uint32_t dayOfYear = 0; dayOfYear <= 365; ++dayOfYear) {
        const std::uint32_t marchMonth = MarchMonthOfDay(dayOfYear);
        const std::uint32_t scaled = ScaledMarchYearDay(dayOfYear);
        if ((scaled >> 16) != marchMonth + 3) return false;
        if ((scaled & 0xFFFF) / 2141 != dayOfYear - DaysBeforeMarchMonth(marchMonth)) return false;
    }
    return true;
}
static_assert(ScaledLineAgrees(), "the month and day of every day of the March year");

// The calendar date of a day of a lifted March year.
constexpr CivilDate DateOfMarchYearDay(std::uint32_t liftedMarchYear, std::uint32_t dayOfYear) {
    const std::uint32_t scaled = ScaledMarchYearDay(dayOfYear);                  // [197913, 979378]
    const std::uint32_t marchMonth = scaled >> 16;                               // [3, 14]
    const std::uint32_t day = (scaled & 0xFFFF) / 2141 + 1;                      // [1, 31]
    // January and February close the March year and open the next calendar
    // year: one flag moves both, counted in rather than branched on, as
    // whether a day falls in them is as random as the caller's dates.
    const std::uint32_t pastDecember = marchMonth > 12;                          // [0, 1]
    const std::uint32_t month = marchMonth - 12 * pastDecember;                  // [1, 12]
    const std::int32_t year = static_cast<std::int32_t>(liftedMarchYear + pastDecember) - LiftYears;
    return {year, month, day};
}

}  // namespace CivilDayParts

// Each pair of twins keeps its ranges in one column, to be read line for line.
// clang-format off
constexpr std::int32_t DaysFromCivil(CivilDate date) {
    using namespace CivilDayParts;
    const std::uint32_t marchYear = LiftedMarchYear(date);                                        // [30, 65568]
    const std::uint32_t era = marchYear / 400;                                                    // [0, 163]
    const std::uint32_t yearOfEra = marchYear - era * 400;                                        // [0, 399]
    const std::uint32_t dayOfYear = DayOfMarchYear(date);                                         // [0, 365]
    const std::uint32_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;  // [0, 146096]
    return static_cast<std::int32_t>(era * 146097 + dayOfEra) - GregorianMarchDays;
}

constexpr std::int32_t DaysFromJulianCivil(CivilDate date) {
    using namespace CivilDayParts;
    const std::uint32_t marchYear = LiftedMarchYear(date);                                        // [30, 65568]
    const std::uint32_t era = marchYear / 4;                                                      // [0, 16392]
    const std::uint32_t yearOfEra = marchYear - era * 4;                                          // [0, 3]
    const std::uint32_t dayOfYear = DayOfMarchYear(date);                                         // [0, 365]
    const std::uint32_t dayOfEra = yearOfEra * 365 + dayOfYear;                                   // [0, 1460]
    return static_cast<std::int32_t>(era * 1461 + dayOfEra) - JulianMarchDays;
}

// Counted in quarter days, 4 × days + 3: the quotient by a cycle's quarter
// days is the cycle, and the remainder, its two low bits set, 4 × the day of
// the cycle + 3 again. So the last day of a leap year stays in that year, and
// the last day of a Gregorian 400-year cycle in its fourth century. The
// Gregorian count has one step more than the Julian: its centuries of
// 36524¼ days, within which the years of 365¼ days are counted as in the
// Julian calendar. Each takes the days of its calendar's years -32769 to
// 32768: serial days -12662590 to 11274672 (Gregorian), -12662838 to
// 11274916 (Julian).
constexpr CivilDate CivilFromDays(std::int32_t serialDay) {
    using namespace CivilDayParts;
    const auto fromMarch = static_cast<std::uint32_t>(serialDay + GregorianMarchDays);  // [11263, 23948525]
    const std::uint32_t quarterDays = 4 * fromMarch + 3;                                  // [45055, 95794103]
    const std::uint32_t century = quarterDays / 146097;                                   // [0, 655]
    const std::uint32_t quarterYearDays = (quarterDays - century * 146097) | 3;           // [3, 146099]
    const std::uint32_t yearOfCentury = quarterYearDays / 1461;                           // [0, 99]
    const std::uint32_t dayOfYear = (quarterYearDays - yearOfCentury * 1461) / 4;         // [0, 365]
    return DateOfMarchYearDay(century * 100 + yearOfCentury, dayOfYear);
}

constexpr CivilDate JulianCivilFromDays(std::int32_t serialDay) {
    using namespace CivilDayParts;
    const auto fromMarch = static_cast<std::uint32_t>(serialDay + JulianMarchDays);  // [11263, 23949017]
    const std::uint32_t quarterDays = 4 * fromMarch + 3;                               // [45055, 95796071]
    // No centuries: the years of 365¼ days run on from lifted year 0.
    const std::uint32_t quarterYearDays = quarterDays;                                 // [45055, 95796071]
    const std::uint32_t year = quarterYearDays / 1461;                                 // [30, 65568]
    const std::uint32_t dayOfYear = (quarterYearDays - year * 1461) / 4;               // [0, 365]
    return DateOfMarchYearDay(year, dayOfYear);
}

// clang-format on

// Serial day 0 was a Saturday. The day is lifted by 2^31 into an unsigned
// count, so that one remainder serves every day with no sign case. 2^31 is
// 2 past a multiple of 7: the lifted day 0 leaves 2, and its Saturday, 6, is
// 4 on from that.
constexpr int WeekdayOfDays(std::int32_t serialDay) {
    const std::uint32_t lifted = static_cast<std::uint32_t>(serialDay) ^ 0x80000000u;  // serialDay + 2^31
    const std::uint32_t weekday = lifted % 7 + 4;                                      // [4, 10]
    return static_cast<int>(weekday >= 7 ? weekday - 7 : weekday);                     // [0, 6]
}
