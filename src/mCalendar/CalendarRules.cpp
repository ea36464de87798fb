// The calendar rules: floor division, the Gregorian and the Julian leap
// rule, the day difference between the two calendars, and the fractional
// year.
#include <cmath>
#include <cstdint>

#include "mCalendar/mCalendar.h"

namespace {

// 1 January 00:00:00.000 of a year -32768..32767.
SYSTEMTIME NewYear(std::int32_t year) {
    SYSTEMTIME record{};
    record.wYear = static_cast<WORD>(static_cast<std::int16_t>(year));
    record.wMonth = 1;
    record.wDay = 1;
    return record;
}

// The length of year y in days, 365 or 366: the Julian Day of 1 January of
// y + 1 less that of y. For y = 32767 the next year is 32768 in plain integer
// arithmetic, a common year's distance away.
double YearLength(std::int32_t year) { return IsGregorianLeap(year) ? 366.0 : 365.0; }

}  // namespace

// Returns a divided by b rounded toward minus infinity, for b > 0:
// FloorDiv(-5, 100) is -1, FloorDiv(150, 100) is 1. Fails with
// ConversionError for b <= 0.
std::int32_t FloorDiv(std::int32_t a, std::int32_t b) {
    if (b <= 0) throw ConversionError();
    const std::int32_t quotient = a / b;  // toward zero
    return (a % b != 0 && a < 0) ? quotient - 1 : quotient;
}

// Returns the days by which the Julian calendar lags the Gregorian one in
// the year wYear (read as signed; other fields ignored): 13 for 2000, 10 for
// 1582, -2 for year 0. Exact for March to December; in January and February
// of a century year not divisible by 400 the lag is one day less.
std::int32_t JulianShift(const SYSTEMTIME &record) {
    const std::int32_t year = static_cast<std::int16_t>(record.wYear);
    return FloorDiv(year, 100) - FloorDiv(year, 400) - 2;
}

// Returns true for a Gregorian leap year, divisibility taken exactly, also
// for negative years: 0, -4, -400 and 2000 are leap years, -100 and 1900 not.
bool IsGregorianLeap(std::int32_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Returns true for a Julian leap year, any year divisible by 4: 0, -4, -100
// and 1900 are leap years, -1 and 1 not.
bool IsJulianLeap(std::int32_t year) { return year % 4 == 0; }

// Returns the Julian Day of a fractional year: YearToJD(2000.5) is 2451727.5
// (2000-07-02 00:00). The fraction counts from 1 January of trunc(x) by that
// year's length, so a negative year that is not whole counts backward from
// the year toward zero: YearToJD(-1.5) is 1720512.0 (year -2, 07-02 12:00).
// Fails with ConversionError when trunc(x) is outside -32768..32767 or x is
// not finite.
double YearToJD(double year) {
    if (!std::isfinite(year)) throw ConversionError();

    // Year and fraction; for a negative x that is not whole the year lies
    // above x and the fraction is negative.
    const std::int64_t wholeYear = Trunc(year);
    if (wholeYear < -32768 || wholeYear > 32767) throw ConversionError();
    const auto calendarYear = static_cast<std::int32_t>(wholeYear);  // [-32768, 32767]
    const double fraction = Frac(year);                               // (-1, 1)

    // 1 January of the year and the year's length.
    const double start = DateToJD(NewYear(calendarYear));
    const double length = YearLength(calendarYear);

    // Julian Day, the product rounded, then the sum.
    return ToDouble(ToDouble(length * fraction) + start);
}

// Returns the fractional year of a Julian Day: JDToYear(2451545.0) is
// 2000.0013661202186. The year is the calendar year of JDToDate(jd), after
// its rounding to whole milliseconds; when that rounds up to 1 January of the
// next year, the result falls short of that year by less than half a
// millisecond's share of it. Fails with ConversionError where
// IsSupportedJD(jd) is false.
double JDToYear(double jd) {
    // Calendar year of the rounded instant.
    const std::int32_t calendarYear = static_cast<std::int16_t>(JDToDate(jd).wYear);  // [-32768, 32767]

    // 1 January of the year and the year's length.
    const double start = DateToJD(NewYear(calendarYear));
    const double length = YearLength(calendarYear);

    // Fractional year, the quotient rounded, then the sum.
    return ToDouble(ToDouble(ToDouble(jd - start) / length) + calendarYear);
}
