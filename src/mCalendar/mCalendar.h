// The calendar core: the date record, the serial day count, the Julian Day,
// the calendar rules, the fractional year and the Carrington rotation.
//
// Calendar: proleptic Gregorian, astronomical years (year 0 precedes year 1).
// Julian Day: noon epoch; JD = serial + 2415018.5.
#pragma once

#include <cstdint>
#include <exception>

#include "platform/SystemTime.h"

// The one failure of the calendar core and of the field readers. It carries
// no text for the user: each caller shows a message of its own.
struct ConversionError : std::exception {
    const char *what() const noexcept override { return "conversion error"; }
};

// ---- Real numbers to integers --------------------------------------------
// The only ways in which the converter turns reals into integers. Values
// beyond the result's range saturate to its ends and NaN gives 0: never a
// conversion that C++ leaves undefined.

std::int64_t Trunc(double x);  // toward zero
double Frac(double x);         // x - Trunc(x), sign of x; NaN for non-finite x
std::int32_t Floor(double x);  // greatest integer not above x
std::int64_t Round(double x);  // nearest, ties to even

// ---- Date record, serial date and Julian Day ----------------------------

// Month lengths, January first: row 0 common year, row 1 leap year.
extern const std::uint16_t MonthDays[2][12];

double RecordToSerial(const SYSTEMTIME &record);
void SplitSerial(double serial, std::int32_t &dayNumber, std::int32_t &millisecondOfDay);
SYSTEMTIME SerialToRecord(double serial);
int SerialWeekday(double serial);  // 1 = Sunday .. 7 = Saturday

double DateToJD(const SYSTEMTIME &record);
SYSTEMTIME JDToDate(double jd);
SYSTEMTIME LocalNow();

// The supported span of JDToDate: the first instant of year -32768 up to,
// not including, the first instant of year 32768.
constexpr double FirstSupportedJD = -10247206.5;
constexpr double EndSupportedJD = 13689325.5;

// Returns true when jd is finite and its instant, rounded to the whole
// millisecond as JDToDate rounds it, lies in the years -32768 to 32767.
// JDToDate fails with ConversionError exactly where this is false.
bool IsSupportedJD(double jd);

// ---- Calendar rules and fractional year ---------------------------------

std::int32_t FloorDiv(std::int32_t a, std::int32_t b);
std::int32_t JulianShift(const SYSTEMTIME &record);
bool IsGregorianLeap(std::int32_t year);
bool IsJulianLeap(std::int32_t year);
double YearToJD(double year);
double JDToYear(double jd);

// ---- Carrington rotation -------------------------------------------------

double CarRotToJD(double rotation);
double JDToCarRot(double jd);
