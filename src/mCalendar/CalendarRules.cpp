// The calendar rules built on the day counts: floor division, the day
// difference between the two calendars by year, and the fractional year.
// The leap rules themselves are in mCalendar.h, beside their contract.
#include <cmath>
#include <cstdint>

#include "mCalendar/RealOps.h"
#include "mCalendar/RecordParts.h"
#include "mCalendar/mCalendar.h"

namespace {

// The Julian Day of 1 January 00:00:00.000 of a year -32768..32767, as
// DateToJD gives it, counted straight from the day.
inline double NewYearJD(std::int32_t year) { return JDOfMidnight(DaysFromCivil({year, 1, 1})); }

// The length of year y in days, 365 or 366, by the Gregorian leap rule.
// That is the distance from 1 January of y to 1 January of y + 1, also for
// y = 32767 (32768 in plain integer arithmetic is a leap year, but the
// distance to it is 32767's own 365 days). The leap day is added as a
// count, exact, rather than one of two constants picked by a branch.
double YearLength(std::int32_t year) { return 365.0 + static_cast<double>(IsGregorianLeap(year)); }

}  // namespace

std::int32_t FloorDiv(std::int32_t a, std::int32_t b) {
    if (b <= 0) throw ConversionError();
    const std::int32_t quotient = a / b;  // toward zero
    return (a % b != 0 && a < 0) ? quotient - 1 : quotient;
}

// In January and February of a century year not divisible by 400 the lag is
// one day less: the Julian calendar's 29 February has not yet come.
std::int32_t JulianShift(const SYSTEMTIME &record) {
    const std::int32_t year = static_cast<std::int16_t>(record.wYear);
    return FloorDiv(year, 100) - FloorDiv(year, 400) - 2;
}

double YearToJD(double year) {
    if (!std::isfinite(year)) throw ConversionError();

    // Year and fraction; for a negative x that is not whole the year lies
    // above x and the fraction is negative.
    const std::int64_t wholeYear = Trunc(year);
    if (wholeYear < -32768 || wholeYear > 32767) throw ConversionError();
    const auto calendarYear = static_cast<std::int32_t>(wholeYear);  // [-32768, 32767]
    const double fraction = Frac(year);                              // (-1, 1)

    // 1 January of the year and the year's length.
    const double start = NewYearJD(calendarYear);
    const double length = YearLength(calendarYear);

    // Julian Day, the product rounded, then the sum.
    const double elapsed = length * fraction;
    return elapsed + start;
}

double JDToYear(double jd) {
    // Calendar year of the rounded instant.
    return JDToYearOfDecoded(jd, static_cast<std::int16_t>(JDToDate(jd).wYear));  // [-32768, 32767]
}

double JDToYearOfDecoded(double jd, std::int32_t calendarYear) {
    // 1 January of the year and the year's length; outside the span the
    // year has no 1 January.
    if (calendarYear < -32768 || calendarYear > 32767) throw ConversionError();
    const double start = NewYearJD(calendarYear);
    const double length = YearLength(calendarYear);

    // Fractional year, the quotient rounded, then the sum.
    const double share = (jd - start) / length;
    return share + calendarYear;
}
