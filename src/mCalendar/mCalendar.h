// The calendar core: the date record, the serial day count, the Julian Day,
// the calendar rules, the fractional year and the Carrington rotation.
//
// Calendar: proleptic Gregorian, astronomical years (year 0 precedes year 1).
// Julian Day: noon epoch; JD = serial + 2415018.5.
#pragma once

#include <cfloat>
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

// They are defined here, inline: the date conversions call Floor and Round
// on every decoding, and a call into the C library's floor costs more than
// the conversion by truncation below.

namespace RealLimits {
constexpr double TwoTo31 = 2147483648.0;
constexpr double TwoTo52 = 4503599627370496.0;
constexpr double TwoTo63 = 9223372036854775808.0;
constexpr std::int64_t Int64Max = INT64_MAX;
constexpr std::int64_t Int64Min = INT64_MIN;
constexpr std::int32_t Int32Max = INT32_MAX;
constexpr std::int32_t Int32Min = INT32_MIN;
}  // namespace RealLimits

// Returns x rounded toward zero: Trunc(-2.75) is -2.
inline std::int64_t Trunc(double x) {
    using namespace RealLimits;
    if (x != x) return 0;  // NaN
    if (x >= TwoTo63) return Int64Max;
    if (x <= -TwoTo63) return Int64Min;  // -2^63 itself is Int64Min
    return static_cast<std::int64_t>(x);
}

// Returns x - Trunc(x), with the sign of x: Frac(-2.75) is -0.75; NaN for a
// non-finite x. The difference is exact in double; from 2^52 on every double
// is whole and the fraction is 0, also beyond the range of Trunc.
inline double Frac(double x) {
    using namespace RealLimits;
    if (!(x - x == 0.0)) return x - x;  // NaN for NaN and for the infinities
    if (x >= TwoTo52 || x <= -TwoTo52) return 0.0;
    return x - static_cast<double>(static_cast<std::int64_t>(x));
}

// Returns the greatest integer not above x: Floor(-0.5) is -1. That is
// Trunc(x), less 1 when Frac(x) < 0.
inline std::int32_t Floor(double x) {
    using namespace RealLimits;
    if (x != x) return 0;  // NaN
    if (x >= TwoTo31) return Int32Max;
    if (x < -TwoTo31) return Int32Min;  // floor(x) would be below -2^31
    const auto whole = static_cast<std::int32_t>(x);
    return static_cast<double>(whole) > x ? whole - 1 : whole;
}

// Returns the nearest integer to an x that is not NaN and lies strictly
// between -2^63 and 2^63 (the caller has checked), ties to even. The core of
// Round, for callers that have bounded x already.
inline std::int64_t RoundInRange(double x) {
    using namespace RealLimits;
    // From 2^52 on every double is whole.
    if (x >= TwoTo52 || x <= -TwoTo52) return static_cast<std::int64_t>(x);
    // x = lower + rest, lower = floor(x), rest in [0, 1]. The subtraction is
    // exact except for x in (-1, 0), where a rest that rounds up to 0.5 or 1
    // still gives the right 0.
    const auto truncated = static_cast<std::int64_t>(x);
    const std::int64_t lower = static_cast<double>(truncated) > x ? truncated - 1 : truncated;
    const double rest = x - static_cast<double>(lower);
    // Up past the half, or at the half from an odd neighbour; without
    // branches, as the choice is a coin toss for decoded times.
    const bool up = (rest > 0.5) | ((rest == 0.5) & ((lower & 1) != 0));
    return lower + static_cast<std::int64_t>(up);
}

// Returns the nearest integer to an x from 0 below 2^63 that is not NaN
// (the caller has checked), ties to even: the same as Round there. Where
// doubles are plain doubles, adding 2^52 does it in one step: from 2^52 to
// 2^53 the doubles are exactly the integers, so the sum is rounded to the
// nearest of them, ties to even, as every double operation of the calendar
// rounds. Wider x87 registers would keep the fraction: there, RoundInRange.
inline std::int64_t RoundNonNegative(double x) {
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
    using namespace RealLimits;
    if (x >= TwoTo52) return static_cast<std::int64_t>(x);  // already whole
    return static_cast<std::int64_t>((x + TwoTo52) - TwoTo52);
#else
    return RoundInRange(x);
#endif
}

// Returns the nearest integer, a value exactly halfway going to the even
// neighbour: Round(2.5) is 2, Round(3.5) is 4, Round(-2.5) is -2. Done by
// hand rather than with the FPU's rounding mode, which a host may change.
inline std::int64_t Round(double x) {
    using namespace RealLimits;
    if (x != x) return 0;  // NaN
    if (x >= TwoTo63) return Int64Max;
    if (x <= -TwoTo63) return Int64Min;
    return RoundInRange(x);
}

// Returns v rounded to double. Where the compiler keeps doubles in wider
// registers (x87 on the 32-bit target), a store through a volatile drops the
// excess precision, so that a value the calendar names is rounded where it is
// formed, as on every other target; elsewhere it compiles to nothing.
inline double ToDouble(double v) {
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0
    volatile double stored = v;
    return stored;
#else
    return v;
#endif
}

// ---- Date record, serial date and Julian Day ----------------------------

// Month lengths, January first: row 0 common year, row 1 leap year.
extern const std::uint16_t MonthDays[2][12];

// Serial date: days from 1899-12-30 00:00:00.000, the time of day as the
// fraction; before that day the part toward zero is the day and the
// magnitude of the fraction the time (1899-12-29 18:00 is -1.75).

// Years 1 to 9999; ConversionError on an invalid field.
double RecordToSerial(const SYSTEMTIME &record);
// Day number (1 January of year 1 is day 1) and millisecond of the day,
// rounded to whole milliseconds; ConversionError for a non-finite serial or
// one whose day number does not fit 32 bits (|serial| above ~1.15e9 days).
void SplitSerial(double serial, std::int32_t &dayNumber, std::int32_t &millisecondOfDay);
// Serials from 0 up to the end of year 32767, weekday filled in;
// ConversionError for negative, non-finite or larger serials.
SYSTEMTIME SerialToRecord(double serial);
// As SerialToRecord, but returns false (record untouched) instead of failing.
bool TrySerialToRecord(double serial, SYSTEMTIME &record);
int SerialWeekday(double serial);  // 1 = Sunday .. 7 = Saturday

// Every year -32768 to 32767; ConversionError on an invalid field.
double DateToJD(const SYSTEMTIME &record);
// ConversionError where IsSupportedJD is false (outside the span below, NaN,
// infinities, and the last half millisecond before year 32768).
SYSTEMTIME JDToDate(double jd);
// The local clock (ReadLocalClock) to the millisecond, weekday recomputed.
// A reading outside 1900..9999 goes through the Julian Day layer, so every
// year of the record converts; ConversionError only for an invalid field.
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

// ConversionError for a divisor of 0 or below.
std::int32_t FloorDiv(std::int32_t a, std::int32_t b);
std::int32_t JulianShift(const SYSTEMTIME &record);
bool IsGregorianLeap(std::int32_t year);
bool IsJulianLeap(std::int32_t year);
// ConversionError when trunc(year) lies outside -32768..32767 or is NaN.
double YearToJD(double year);
// ConversionError where IsSupportedJD(jd) is false.
double JDToYear(double jd);

// ---- Carrington rotation -------------------------------------------------

// Two separate approximations, not each other's inverse; they agree within
// 3e-6 rotation over rotations -100..4000. Never fail; a value too large
// for the phase gives a meaningless (possibly non-finite) result.
double CarRotToJD(double rotation);
double JDToCarRot(double jd);
