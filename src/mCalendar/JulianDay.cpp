// The Julian Day layer: every year of the signed 16-bit range, reached by
// moving the date by whole 400-year Gregorian cycles (146097 days, a whole
// number of weeks, leap pattern unchanged) into the span the serial layer
// encodes, and moving the year back afterwards.
#include <cmath>
#include <cstdint>

#include "mCalendar/mCalendar.h"

namespace {

constexpr double SerialZeroJD = 2415018.5;  // 1899-12-30 00:00
constexpr std::int32_t DaysPer400Years = 146097;
constexpr double DaysPer400YearsReal = 146097.0;

// JDToDate without the failure: fills record and returns true exactly where
// the rounded instant lies in the years -32768 to 32767.
bool DecodeJD(double jd, SYSTEMTIME &record) {
    // Far outside the span, NaN and infinities end here, before any count.
    if (!(jd >= FirstSupportedJD - 1.0 && jd < EndSupportedJD + 1.0)) return false;

    // Serial of the instant.
    const double serial = ToDouble(jd - SerialZeroJD);  // [-12662226.5, 11274308)

    // Cycles to add: the least k >= 0 with serial + 146097 k > 0 (a serial of
    // exactly 0 is moved too). Estimated as floor(-serial / 146097) + 1, which
    // is 0 or less for a positive serial, then set exact on the very sums that
    // decide it (the estimate may be one off next to a whole cycle).
    std::int32_t cycles = Floor(-serial * (1.0 / DaysPer400YearsReal)) + 1;  // [-76, 88]
    cycles = cycles < 0 ? 0 : cycles;
    if (cycles > 0 && ToDouble(serial + DaysPer400YearsReal * (cycles - 1)) > 0.0) --cycles;
    if (!(ToDouble(serial + DaysPer400YearsReal * cycles) > 0.0)) ++cycles;  // now [0, 87]

    // Moved serial: one rounding, the same value as adding cycle by cycle,
    // since every partial sum but the last is exact.
    const double moved = ToDouble(serial + DaysPer400YearsReal * cycles);  // (0, 146097] when moved

    // Decode; the top half millisecond before year 32768 fails here.
    SYSTEMTIME decoded{};
    if (!TrySerialToRecord(moved, decoded)) return false;

    // Move the year back; the weekday needs no correction.
    const std::int32_t year = static_cast<std::int16_t>(decoded.wYear) - 400 * cycles;
    if (year < -32768) return false;  // rounded to before -32768-01-01
    decoded.wYear = static_cast<WORD>(static_cast<std::int16_t>(year));
    record = decoded;
    return true;
}

}  // namespace

// Returns the Julian Day of a record of any year -32768 to 32767, wYear read
// as signed and wDayOfWeek ignored: DateToJD(2000-01-01 12:00:00.000) is
// 2451545.0. Years above 9999 are moved down into 9600..9999 and years below
// 1900 up into 1900..2299 by whole cycles, so the serial layer never sees a
// negative serial here. Fails with ConversionError for an invalid field.
double DateToJD(const SYSTEMTIME &record) {
    // Work on a copy.
    SYSTEMTIME shifted = record;
    const std::int32_t year = static_cast<std::int16_t>(record.wYear);  // [-32768, 32767]

    // Whole cycles to move by (arithmetic for the step-by-step loop).
    // Both candidates are formed and one is picked, without branches.
    const std::int32_t down = (year - 9600) / 400;    // year > 9999: year - 400 down in [9600, 9999]
    const std::int32_t up = -((2299 - year) / 400);   // year < 1900: year - 400 up in [1900, 2299]
    std::int32_t cycles = year > 9999 ? down : 0;     // [-87, 57]
    cycles = year < 1900 ? up : cycles;
    shifted.wYear = static_cast<WORD>(year - 400 * cycles);

    // Offset: exact, as the repeated additions of 146097 are.
    const double offset = SerialZeroJD + static_cast<double>(DaysPer400Years * cycles);

    // Julian Day; an invalid field fails in RecordToSerial.
    return ToDouble(RecordToSerial(shifted) + offset);
}

// Returns the record of a Julian Day, rounded to the nearest millisecond,
// weekday filled in: JDToDate(2451545.0) is 2000-01-01 12:00:00.000,
// Saturday. Fails with ConversionError where IsSupportedJD is false: NaN,
// infinities, Julian Days outside [-10247206.5, 13689325.5) as rounded, so
// also the last half millisecond before 32768-01-01, whose year would not fit
// the record.
SYSTEMTIME JDToDate(double jd) {
    SYSTEMTIME record{};
    if (!DecodeJD(jd, record)) throw ConversionError();
    return record;
}

// Returns true exactly where JDToDate succeeds.
bool IsSupportedJD(double jd) {
    SYSTEMTIME record{};
    return DecodeJD(jd, record);
}
