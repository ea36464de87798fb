// The calendar core: day counts of the Gregorian and the Julian calendar, the
// date record against the serial date and the Julian Day, the calendar rules,
// the fractional year and the Carrington rotation.
//
// Calendars: proleptic Gregorian and proleptic Julian, astronomical years
// (year 0 precedes year 1). Julian Day: noon epoch; JD = serial + 2415018.5.
//
// Each routine's contract is here: what it takes, what it gives, its range,
// how it fails, and one example. Where the rules live:
//   CivilDays.h       the two day counts, line for line alike, and the weekday
//   SerialDate.cpp    MonthDays, the record against the serial date
//   JulianDay.cpp     the record against the Julian Day, the 400-year shift,
//                     the Julian-calendar record
//   CalendarRules.cpp FloorDiv, JulianShift, the leap rules, the fractional year
//   Carrington.cpp    the Carrington rotation
//   RealOps.h         trunc, frac, floor and round
#pragma once

#include <cstdint>
#include <exception>

#include "platform/SystemTime.h"

// The one failure of the calendar core and of the field readers. It carries
// no text for the user: each caller shows a message of its own.
struct ConversionError : std::exception {
    const char *what() const noexcept override { return "conversion error"; }
};

// ---- Day counts ------------------------------------------------------------
//
// A day count is the serial day: days from 1899-12-30 (day 0), negative
// before it. Both calendars count the same days; only the names of the days
// differ.

// A calendar date: year (astronomical), month 1 to 12, day of the month.
struct CivilDate {
    std::int32_t year;
    std::uint32_t month;
    std::uint32_t day;
};

// Returns the serial day of a proleptic Gregorian date.
// Takes: years -32769 to 32768, month 1 to 12, day 1 to 31 (a day past the
//   month's end counts on into the next month; the caller validates).
// Gives: -12662590 to 11274672. DaysFromCivil({2000, 1, 1}) is 36526.
// Fails: never; outside the range the result is meaningless.
constexpr std::int32_t DaysFromCivil(CivilDate date);

// Returns the proleptic Gregorian date of a serial day.
// Takes: -12662590 to 11274672 (years -32769 to 32768).
// Gives: a valid date. CivilFromDays(36526) is {2000, 1, 1}.
// Fails: never; outside the range the result is meaningless.
constexpr CivilDate CivilFromDays(std::int32_t serialDay);

// The Julian-calendar twins of the two above, for the Julian years -32769 to
// 32768 (serial days -12662838 to 11274916).
// DaysFromJulianCivil({2000, 1, 1}) is 36539 (Gregorian 2000-01-14), and
// JulianCivilFromDays(36539) is {2000, 1, 1}.
constexpr std::int32_t DaysFromJulianCivil(CivilDate date);
constexpr CivilDate JulianCivilFromDays(std::int32_t serialDay);

// Returns the weekday of a serial day, 0 = Sunday to 6 = Saturday, for every
// 32-bit day: WeekdayOfDays(0), 1899-12-30, is 6; WeekdayOfDays(-1) is 5.
// The one weekday rule of the converter. Never fails.
constexpr int WeekdayOfDays(std::int32_t serialDay);

// ---- Date record and serial date --------------------------------------------
//
// Serial date: days from 1899-12-30 00:00:00.000, the time of day as the
// fraction; before that day the part toward zero is the day and the
// magnitude of the fraction the time (1899-12-29 18:00 is -1.75).

// Month lengths, January first: row 0 common year, row 1 leap year.
extern const std::uint16_t MonthDays[2][12];

// Returns the serial date of a record.
// Takes: years 1 to 9999, every field read as unsigned 16-bit; wDayOfWeek
//   is not read.
// Gives: RecordToSerial(2000-01-01 00:00) is 36526.0; RecordToSerial(
//   1899-12-29 18:00) is -1.75 (before serial 0 the fraction counts away
//   from zero).
// Fails: ConversionError for a field out of range (a year outside 1..9999,
//   a day past its month, an hour of 24, ...).
double RecordToSerial(const SYSTEMTIME &record);

// Splits a serial into the day number (1 January of year 1 is day 1) and
// the millisecond of the day, rounded to the nearest millisecond, ties to
// even; a serial within half a millisecond of midnight becomes 00:00:00.000
// of the next day.
// Takes: any double. Gives: SplitSerial(-1.75) is day 693593, 64 800 000 ms.
// Fails: ConversionError for a non-finite serial or one beyond about
//   ±1.15e9 days, whose day number would not fit 32 bits.
void SplitSerial(double serial, std::int32_t &dayNumber, std::int32_t &millisecondOfDay);

// Returns the record of a serial, to the millisecond, weekday filled in.
// Takes: serials from 0 up to the end of year 32767 (negative serials are
//   refused: one instant has two of them, -0.25 and 0.25 both being
//   1899-12-30 06:00).
// Gives: SerialToRecord(36526.5) is 2000-01-01 12:00:00.000, Saturday.
// Fails: ConversionError for a negative, non-finite or larger serial.
SYSTEMTIME SerialToRecord(double serial);

// Returns the weekday of a serial, 1 = Sunday to 7 = Saturday:
// SerialWeekday(36526.0), 2000-01-01, is 7; SerialWeekday(-1.75) is 6.
// Fails as SplitSerial does.
int SerialWeekday(double serial);

// ---- Julian Day ----------------------------------------------------------------

// The supported span of JDToDate: the first instant of year -32768 up to,
// not including, the first instant of year 32768.
constexpr double FirstSupportedJD = -10247206.5;
constexpr double EndSupportedJD = 13689325.5;

// Returns the Julian Day of a Gregorian record.
// Takes: any year -32768 to 32767 (wYear read as signed); wDayOfWeek is
//   not read.
// Gives: DateToJD(2000-01-01 12:00:00.000) is 2451545.0. The date is moved
//   by whole 400-year cycles into the years 1900 to 9999 first, and the
//   Julian Day is the serial of the moved date plus the offset of the cycles:
//   the bits are those of that two-step sum.
// Fails: ConversionError for an invalid field (29 February is valid in the
//   Gregorian leap years, 0, -4 and -400 included).
double DateToJD(const SYSTEMTIME &record);

// Returns the Gregorian record of a Julian Day, rounded to the nearest
// millisecond, weekday filled in.
// Takes: the span above, as rounded: an instant up to half a millisecond
//   before its start rounds to -32768-01-01 00:00:00.000 and decodes; the
//   last half millisecond before its end rounds into year 32768 and fails.
// Gives: JDToDate(2451545.0) is 2000-01-01 12:00:00.000, Saturday.
// Fails: ConversionError where IsSupportedJD is false.
SYSTEMTIME JDToDate(double jd);

// A record decoded from a Julian Day with the serial day of its date, for
// the conversions that follow from the same instant.
struct DecodedInstant {
    SYSTEMTIME record;       // as JDToDate gives it, weekday filled in
    std::int32_t serialDay;  // the record's date: -12662225 to 11274306
};

// Returns JDToDate(jd) and the serial day of its date:
// JDToDecodedInstant(2451545.0) is {2000-01-01 12:00:00.000 Saturday, 36526}.
// Takes and fails as JDToDate does.
DecodedInstant JDToDecodedInstant(double jd);

// Returns true when jd is finite and its instant, rounded to the whole
// millisecond as JDToDate rounds it, lies in the years -32768 to 32767:
// exactly where JDToDate succeeds. IsSupportedJD(13689325.4999999999) is
// false (it rounds to 32768-01-01).
bool IsSupportedJD(double jd);

// Returns the Julian Day of a record of the Julian calendar: the Julian Day
// of its day and time, formed as DateToJD of the same fields read as a
// Gregorian date plus the calendars' lag in days (JulianShift, one day less
// before March of a year only the Julian calendar makes leap). That second
// sum rounds once more than DateToJD of the same instant written in the
// Gregorian calendar, and in the last place the two can differ; the JDs
// users have always seen for a typed Julian date are kept.
// Takes: Julian-calendar years -32768 to 32767 (wYear read as signed);
//   wDayOfWeek is not read.
// Gives: JulianDateToJD(Julian 1999-12-19 12:00) is 2451545.0.
// Fails: ConversionError for an invalid field (29 February is valid in every
//   year divisible by 4, 1900 and -100 included).
double JulianDateToJD(const SYSTEMTIME &julianRecord);

// Returns the record of a Gregorian record's day in the Julian calendar,
// time of day and weekday kept.
// Takes: a record whose date is valid in the Gregorian calendar (years
//   -32768 to 32767, read as signed); the time fields are not read.
// Gives: ToJulianCalendar(2000-01-01 12:00) is Julian 1999-12-19 12:00.
// Fails: ConversionError for an invalid date.
SYSTEMTIME ToJulianCalendar(const SYSTEMTIME &record);

// Returns the date of ToJulianCalendar(decoded.record) for a decoded
// instant, counted from its serial day alone, without validating the record
// again: the date only, as a plain value rather than a whole record.
// Takes: a DecodedInstant as JDToDecodedInstant gives it.
// Gives: JulianDateOfDecoded(JDToDecodedInstant(2451545.0)) is {1999, 12, 19}.
// Fails: ConversionError for a serial day outside the years -32768 to 32767,
//   which no decoding gives.
CivilDate JulianDateOfDecoded(const DecodedInstant &decoded);

// Returns the Gregorian weekday of a record, 0 = Sunday to 6 = Saturday:
// RecordWeekday(2000-01-01) is 6.
// Takes: any year -32768 to 32767 (read as signed).
// Fails: ConversionError for an invalid field, as DateToJD does.
int RecordWeekday(const SYSTEMTIME &record);

// ---- Calendar rules and fractional year ---------------------------------------

// Returns a divided by b rounded toward minus infinity: FloorDiv(-5, 100) is
// -1, FloorDiv(150, 100) is 1. Fails: ConversionError for b <= 0.
std::int32_t FloorDiv(std::int32_t a, std::int32_t b);

// Returns the days by which the Julian calendar lags the Gregorian one in
// the year wYear (read as signed; other fields ignored), exact for March to
// December: 13 for 2000, 10 for 1582, -2 for year 0. Never fails.
std::int32_t JulianShift(const SYSTEMTIME &record);

// The two leap rules, divisibility taken exactly, also for negative years.
// Gregorian: 0, -4, -400 and 2000 are leap years, -100 and 1900 not.
// Julian: every year divisible by 4; 0, -4, -100 and 1900 are leap years.
// The Gregorian rule as one test of low bits: a year that is not a century
// is leap when divisible by 4; a century (a multiple of 4 × 25) is leap when
// divisible by 400, which for it is the same as divisible by 16. Bits of a
// negative year in two's complement give the same divisibility. One select
// and one test, with no branch for the caller's random years to miss.
inline bool IsGregorianLeap(std::int32_t year) { return (year & (year % 100 != 0 ? 3 : 15)) == 0; }
inline bool IsJulianLeap(std::int32_t year) { return year % 4 == 0; }

// Returns the Julian Day of a fractional year: YearToJD(2000.5) is 2451727.5
// (2000-07-02 00:00). The fraction counts from 1 January of trunc(x) by that
// year's length, so a negative year that is not whole counts backward:
// YearToJD(-1.5) is 1720512.0 (year -2, 07-02 12:00).
// Fails: ConversionError when trunc(x) is outside -32768..32767 or x is not
//   finite.
double YearToJD(double year);

// Returns the fractional year of a Julian Day: JDToYear(2451545.0) is
// 2000.0013661202186. The year is that of JDToDate(jd), after its rounding
// to whole milliseconds; when that rounds up to 1 January of the next year,
// the result falls short of that year by less than half a millisecond's
// share of it.
// Fails: ConversionError where IsSupportedJD(jd) is false.
double JDToYear(double jd);

// Returns JDToYear(jd) for a caller that has decoded jd already: calendarYear
// must be the year of JDToDate(jd) (-32768 to 32767).
// JDToYearOfDecoded(2451545.0, 2000) is 2000.0013661202186.
// Fails: ConversionError for a calendarYear outside -32768 to 32767, whose
//   1 January has no Julian Day here.
double JDToYearOfDecoded(double jd, std::int32_t calendarYear);

// ---- Carrington rotation ---------------------------------------------------------

// Two separate approximations, not each other's inverse; they agree within
// 3e-6 rotation over rotations -100..4000: CarRotToJD(0.0) is 2398140.1024,
// JDToCarRot(2451545.0) is 1957.995901. Never fail; a value too large for
// the phase (|q| of 2^31 or more) gives a meaningless, possibly non-finite,
// result.
double CarRotToJD(double rotation);
double JDToCarRot(double jd);

#include "mCalendar/CivilDays.h"  // the day counts, inline
