// The date record against the Julian Day, in the Gregorian and the Julian
// calendar, and the weekday of a record.
//
// A Julian Day is formed as the serial of the date moved by whole 400-year
// cycles into the years 1900 to 9999, plus the Julian Day of serial 0 and
// the cycles' days. A cycle is 146097 days, a whole number of weeks, and
// keeps every year's leap status. The sum is rounded in those two steps, and
// decoding rounds the time of day on the serial moved by whole cycles above
// 0: the bits of every result are those of that arithmetic.
#include <cassert>
#include <cstdint>

#include "mCalendar/RecordParts.h"
#include "mCalendar/mCalendar.h"

namespace {

// Returns the whole cycles by which DateToJD moves a Gregorian year into 1900
// to 9999: down by 400 years at a time until it is 9999 or less, or up
// until it is 1900 or more. Takes years -32769 to 32768; gives -87 to 57
// (negative: moved up). CyclesIntoBaseYears(10000) is 1, (1899) is -1.
std::int32_t CyclesIntoBaseYears(std::int32_t year) {
    if (year > 9999) return (year - 9999 + 399) / 400;     // [1, 57]
    if (year < 1900) return -((1900 - year + 399) / 400);  // [-87, -1]
    return 0;
}

// Returns the Julian Day of a time of day on a serial day of the given
// Gregorian year (years -32769 to 32768, the day's own).
double JDOfDay(std::int32_t serialDay, std::int32_t year, double timeOfDay) {
    // The day moved into 1900 to 9999, and the offset of its cycles, exact.
    const std::int32_t cycles = CyclesIntoBaseYears(year);               // [-87, 57]
    const std::int32_t movedDay = serialDay - DaysPer400Years * cycles;  // [2, 2958465]
    const double offset = SerialZeroJD + static_cast<double>(DaysPer400Years) * cycles;

    // The serial of the moved date (its day is at least 2, 1900-01-01, so the
    // time counts forward), then the offset.
    const double movedSerial = movedDay + timeOfDay;
    return movedSerial + offset;
}

// JDToDecodedInstant without the failure.
bool DecodeJD(double jd, DecodedInstant &decoded) {
    // Far outside the span, NaN and infinities end here, before any count.
    if (!(jd >= FirstSupportedJD - 1.0 && jd < EndSupportedJD + 1.0)) return false;
    return DecodeSerial(jd - SerialZeroJD, decoded.record, decoded.serialDay);  // serial [-12662226, 11274308)
}

}  // namespace

double DateToJD(const SYSTEMTIME &record) {
    const std::int32_t serialDay = CheckedGregorianDays(record);  // [-12662225, 11274306]
    const double timeOfDay = CheckedTimeOfDay(record);
    return JDOfDay(serialDay, static_cast<std::int16_t>(record.wYear), timeOfDay);
}

// The decoder writes every field of what it returns.
DecodedInstant JDToDecodedInstant(double jd) {
    DecodedInstant decoded;
    if (!DecodeJD(jd, decoded)) throw ConversionError();
    return decoded;
}

SYSTEMTIME JDToDate(double jd) { return JDToDecodedInstant(jd).record; }

bool IsSupportedJD(double jd) {
    DecodedInstant decoded{};
    return DecodeJD(jd, decoded);
}

double JulianDateToJD(const SYSTEMTIME &julianRecord) {
    // The date must be valid in the Julian calendar; its day there, counted
    // from serial 0.
    [[maybe_unused]] const std::int32_t julianDay = CheckedJulianDays(julianRecord);  // [-12662473, 11274550]
    const double timeOfDay = CheckedTimeOfDay(julianRecord);

    // The same day, month and year read as a Gregorian date, a 29 February
    // that only the Julian calendar has read as 1 March.
    const std::int32_t year = static_cast<std::int16_t>(julianRecord.wYear);
    const bool onlyJulianLeap = IsJulianLeap(year) && !IsGregorianLeap(year);
    const bool leapDay = julianRecord.wMonth == 2 && julianRecord.wDay == 29;
    const std::int32_t gregorianDay = onlyJulianLeap && leapDay
                                          ? DaysFromCivil({year, 3, 1})
                                          : DaysFromCivil({year, julianRecord.wMonth, julianRecord.wDay});

    // The Julian Day of that Gregorian date, moved by the calendars' lag:
    // JulianShift, then one day less before March of a year whose leap rules
    // differ. The two steps round as the Julian Days shown to users always
    // have; their sum of days is the Julian-calendar day itself.
    const bool beforeLeapDay = onlyJulianLeap && julianRecord.wMonth <= 2;
    const std::int32_t shift = JulianShift(julianRecord);
    assert(gregorianDay + shift - (beforeLeapDay ? 1 : 0) == julianDay);
    double jd = JDOfDay(gregorianDay, year, timeOfDay) + shift;
    if (beforeLeapDay) jd -= 1.0;
    return jd;
}

SYSTEMTIME ToJulianCalendar(const SYSTEMTIME &record) {
    // The record's own time of day and weekday; the date counted from its day.
    const CivilDate date = JulianCivilFromDays(CheckedGregorianDays(record));  // years [-32768, 32767]
    SYSTEMTIME julian = record;
    julian.wYear = static_cast<WORD>(date.year);
    julian.wMonth = static_cast<WORD>(date.month);
    julian.wDay = static_cast<WORD>(date.day);
    return julian;
}

CivilDate JulianDateOfDecoded(const DecodedInstant &decoded) {
    // A decoded day is always within the span; anything else is refused,
    // not counted into a year the record cannot hold.
    constexpr std::int32_t firstDay = DaysFromCivil({-32768, 1, 1});  // -12662225
    constexpr std::int32_t lastDay = DaysFromCivil({32767, 12, 31});  // 11274306
    static_assert(firstDay == -12662225 && lastDay == 11274306, "the span of the decoded days");
    const std::uint32_t fromFirst =
        static_cast<std::uint32_t>(decoded.serialDay) - static_cast<std::uint32_t>(firstDay);
    if (fromFirst > static_cast<std::uint32_t>(lastDay - firstDay)) throw ConversionError();
    return JulianCivilFromDays(decoded.serialDay);  // years [-32768, 32767]
}

int RecordWeekday(const SYSTEMTIME &record) {
    const std::int32_t serialDay = CheckedGregorianDays(record);
    CheckedTimeOfDay(record);
    return WeekdayOfDays(serialDay);
}
