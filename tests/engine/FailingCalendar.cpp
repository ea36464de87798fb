// The wrappers that --wrap=<symbol> puts between the recalculation and the
// calendar core (tests/CMakeLists.txt): __wrap_<symbol> receives each call,
// __real_<symbol> is the conversion itself. The names are those of the C++
// declarations in mCalendar.h as the compiler encodes them.
#include "FailingCalendar.h"

#include <cstdint>

#include "mCalendar/mCalendar.h"

CalendarFailures FailingCalendar;

extern "C" {

DecodedInstant __real__Z18JDToDecodedInstantd(double jd);
CivilDate __real__Z19JulianDateOfDecodedRK14DecodedInstant(const DecodedInstant &decoded);
double __real__Z8YearToJDd(double year);
double __real__Z17JDToYearOfDecodeddi(double jd, std::int32_t calendarYear);

DecodedInstant __wrap__Z18JDToDecodedInstantd(double jd) {
    if (jd == FailingCalendar.jdToDateAt) throw ConversionError();
    return __real__Z18JDToDecodedInstantd(jd);
}

CivilDate __wrap__Z19JulianDateOfDecodedRK14DecodedInstant(const DecodedInstant &decoded) {
    if (FailingCalendar.toJulianCalendar) throw ConversionError();
    return __real__Z19JulianDateOfDecodedRK14DecodedInstant(decoded);
}

double __wrap__Z8YearToJDd(double year) {
    if (FailingCalendar.yearToJD) throw ConversionError();
    return __real__Z8YearToJDd(year);
}

double __wrap__Z17JDToYearOfDecodeddi(double jd, std::int32_t calendarYear) {
    if (FailingCalendar.jdToYear) throw ConversionError();
    return __real__Z17JDToYearOfDecodeddi(jd, calendarYear);
}

}  // extern "C"
