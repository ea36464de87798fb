// Pieces shared by the serial-date and the Julian Day layers; internal to
// the calendar core.
#pragma once

#include <cstdint>

#include "mCalendar/RealOps.h"
#include "mCalendar/mCalendar.h"

constexpr std::int32_t DaysPer400Years = 146097;  // a whole number of weeks: 7 × 20871
constexpr double SerialZeroJD = 2415018.5;        // Julian Day of serial 0, 1899-12-30 00:00

// Returns the Julian Day of the midnight that begins a serial day of the
// years -32768 to 32767: what DateToJD gives for 00:00:00.000 of that day,
// whose two sums are exact there (whole days and halves, far below 2^52)
// and so equal this one.
constexpr double JDOfMidnight(std::int32_t serialDay) { return static_cast<double>(serialDay) + SerialZeroJD; }

constexpr std::uint32_t MillisecondsPerDay = 86400000;
constexpr double MillisecondsPerDayReal = 86400000.0;

// Returns the milliseconds by which a serial passes its whole days, rounded:
// M = round(serial × 86 400 000) ties to even, less the whole days' W =
// wholeDays × 86 400 000, without forming the 64-bit M. scaled is serial ×
// 86 400 000 as a double (|serial| up to 1.2e9 days), wholeDays an integer
// from 0 with wholeDays <= serial <= wholeDays + 1.
//
// Why it is exact: rounding is monotonic, so scaled lies from W to W +
// 86 400 000, both whole doubles below 2^53. Both are multiples of the
// spacing of the doubles at scaled, and scaled - W is below 2^27: the
// difference is exact. W is even, so rounding the difference rounds M, ties
// included. A result of a full day means M is the next midnight.
inline std::uint32_t RoundedPast(double scaled, std::int32_t wholeDays) {
    const double wholeDaysScaled = static_cast<double>(wholeDays) * MillisecondsPerDayReal;  // exact
    return RoundSmall(scaled - wholeDaysScaled);                                             // [0, 86400000]
}

// Returns the serial day of a record's date in the Gregorian or the Julian
// calendar, wYear read as signed (-32768 to 32767), month and day as
// unsigned; throws ConversionError for a month outside 1 to 12 or a day
// outside its month. The time fields are not read.
inline std::int32_t CheckedGregorianDays(const SYSTEMTIME &record) {
    const std::int32_t year = static_cast<std::int16_t>(record.wYear);
    const std::uint32_t month = record.wMonth;
    const std::uint32_t day = record.wDay;
    // A day within the common year's month is valid in every year; only a
    // day past it asks the leap rule.
    if (month - 1 > 11) throw ConversionError();
    if (day - 1 >= MonthDays[0][month - 1] && day - 1 >= MonthDays[IsGregorianLeap(year) ? 1 : 0][month - 1])
        throw ConversionError();
    return DaysFromCivil({year, month, day});  // [-12662225, 11274306]
}

inline std::int32_t CheckedJulianDays(const SYSTEMTIME &record) {
    const std::int32_t year = static_cast<std::int16_t>(record.wYear);
    const std::uint32_t month = record.wMonth;
    const std::uint32_t day = record.wDay;
    if (month - 1 > 11) throw ConversionError();
    if (day - 1 >= MonthDays[0][month - 1] && day - 1 >= MonthDays[IsJulianLeap(year) ? 1 : 0][month - 1])
        throw ConversionError();
    return DaysFromJulianCivil({year, month, day});  // [-12662473, 11274550]
}

// Returns the time of day of a record as a fraction of the day, [0, 1);
// throws ConversionError for an hour above 23, a minute or second above 59
// or milliseconds above 999.
inline double CheckedTimeOfDay(const SYSTEMTIME &record) {
    if (record.wHour > 23 || record.wMinute > 59 || record.wSecond > 59 || record.wMilliseconds > 999)
        throw ConversionError();
    const std::int32_t millisecond = record.wHour * 3600000 + record.wMinute * 60000 + record.wSecond * 1000 +
                                     record.wMilliseconds;  // [0, 86399999]
    return millisecond / MillisecondsPerDayReal;            // [0, 1)
}

// The decoder behind JDToDate and SerialToRecord, for a serial from
// -12662226 up to 11274308, not NaN: writes the record to the millisecond,
// weekday filled in, and the serial day of its date, and returns true
// exactly where the rounded instant lies in the years -32768 to 32767;
// returns false otherwise, record and day untouched.
inline bool DecodeSerial(double serial, SYSTEMTIME &record, std::int32_t &recordDay) {
    // The whole days toward zero, one conversion that serves both the floor
    // and the cycles below: the range above lies far inside 32 bits, where
    // it is defined. The floor is that less 1 where it lies above the serial.
    const auto towardZero = static_cast<std::int32_t>(serial);                               // [-12662226, 11274307]
    const std::int32_t serialDay = towardZero - (static_cast<double>(towardZero) > serial);  // floor

    // Cycles of 146097 days by which the serial is moved: the least k >= 0
    // with serial + 146097 k > 0 (a serial of exactly 0 is moved too). The
    // sum rounds, but rounding keeps the sign of an exact sum that is not 0,
    // so k is the whole days of -serial (truncation is symmetric: those are
    // -towardZero) divided by 146097, plus 1. That count is formed for every
    // serial and masked off above 0, not branched around: the sign of the
    // serial is as random as the caller's instants.
    const std::int32_t cyclesBelowZero = -towardZero / DaysPer400Years + 1;  // [-76, 87]
    const std::int32_t atOrBelowZero = !(serial > 0.0);                      // [0, 1]
    const std::int32_t cycles = cyclesBelowZero & -atOrBelowZero;            // [0, 87]

    // The moved serial, one rounding: the same value as adding cycle by
    // cycle, since every partial sum but the last is exact. It lies from its
    // whole days movedDay to movedDay + 1.
    const double moved = serial + static_cast<double>(DaysPer400Years) * cycles;  // (0, 11274308)
    const std::int32_t movedDay = serialDay + DaysPer400Years * cycles;           // [0, 11274307]

    // Time of day to the millisecond, rounded on the moved serial; at a full
    // day, the next midnight. The moved serial's date, the year moved back,
    // is that of the serial itself (cycles and years cancel), so the date is
    // counted from the serial's own day, which needs no wait for the moved
    // sum.
    std::uint32_t millisecond = RoundedPast(moved * MillisecondsPerDayReal, movedDay);  // [0, 86400000]
    std::int32_t day = serialDay;
    if (millisecond >= MillisecondsPerDay) {
        millisecond -= MillisecondsPerDay;
        ++day;
    }

    // The date; the last half millisecond before year 32768 and instants
    // rounded to before -32768 fail here.
    const CivilDate date = CivilFromDays(day);  // years [-32769, 32768]
    if (date.year < -32768 || date.year > 32767) return false;

    // The time of day from its hour, minute and second counts.
    const std::uint32_t hour = millisecond / 3600000;       // [0, 23]
    const std::uint32_t minuteOfDay = millisecond / 60000;  // [0, 1439]
    const std::uint32_t secondOfDay = millisecond / 1000;   // [0, 86399]
    // The record is written whole, in one store that its readers can
    // forward from, not field by field.
    const SYSTEMTIME decoded = {
        static_cast<WORD>(date.year),
        static_cast<WORD>(date.month),
        static_cast<WORD>(WeekdayOfDays(day)),
        static_cast<WORD>(date.day),
        static_cast<WORD>(hour),
        static_cast<WORD>(minuteOfDay - 60 * hour),
        static_cast<WORD>(secondOfDay - 60 * minuteOfDay),
        static_cast<WORD>(millisecond - 1000 * secondOfDay),
    };
    record = decoded;
    recordDay = day;
    return true;
}
