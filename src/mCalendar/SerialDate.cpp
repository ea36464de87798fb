// The date record against the serial date: days from 1899-12-30 00:00:00.000,
// the time of day as the fraction. The serial layer encodes years 1 to 9999
// and decodes serials from 0; its decoder, which rounds to whole milliseconds
// and also serves JDToDate, is here too.
#include <cmath>
#include <cstdint>

#include "mCalendar/RealOps.h"
#include "mCalendar/RecordParts.h"
#include "mCalendar/mCalendar.h"

// Month lengths, January first; row 0 for a common year, row 1 for a leap
// year. A calendar with other months would need its own table.
extern constexpr std::uint16_t MonthDays[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

namespace {

constexpr std::int32_t DayNumberOfSerialZero = 693594;  // 1899-12-30; 1 January of year 1 is day 1
// |serial × 86 400 000| up to this keeps the day number well inside 32 bits.
constexpr double SplitLimit = 1e17;
// The end of the serials that SerialToRecord takes: that of the Julian Day
// a day after EndSupportedJD, 11274308 (the decoder covers a day beyond
// either end of the supported span).
constexpr double EndDecodedSerial = EndSupportedJD + 1.0 - SerialZeroJD;

}  // namespace

double RecordToSerial(const SYSTEMTIME &record) {
    // Years 1 to 9999, the fields read unsigned; the date is checked before the time.
    if (static_cast<std::uint32_t>(record.wYear) - 1 > 9998) throw ConversionError();
    const std::int32_t serialDay = CheckedGregorianDays(record);  // [-693593, 2958465]
    const double timeOfDay = CheckedTimeOfDay(record);            // [0, 1)

    // Day and time, the time counted away from zero before serial 0.
    return serialDay >= 0 ? serialDay + timeOfDay : serialDay - timeOfDay;
}

void SplitSerial(double serial, std::int32_t &dayNumber, std::int32_t &millisecondOfDay) {
    // Whole milliseconds, ties to even: the one rounding of a time of day.
    // Rounding is symmetric, so the magnitude is rounded and the sign kept.
    const double scaled = serial * MillisecondsPerDayReal;
    const double scaledMagnitude = std::fabs(scaled);
    if (!(scaledMagnitude <= SplitLimit)) throw ConversionError();  // NaN fails here too

    // Whole days of the magnitude and the rounded rest; a full day carries
    // into the next.
    const auto wholeDays = static_cast<std::int32_t>(std::fabs(serial));     // [0, 1157407407]
    const std::uint32_t past = RoundedPast(scaledMagnitude, wholeDays);      // [0, 86400000]
    const std::uint32_t carry = past >= MillisecondsPerDay ? 1 : 0;          // [0, 1]
    const std::int32_t days = wholeDays + static_cast<std::int32_t>(carry);  // [0, 1157407408]

    // Day toward zero, time of day from the magnitude (the negative-serial
    // convention); M = 0 counts as positive.
    dayNumber = scaled < 0.0 ? DayNumberOfSerialZero - days : DayNumberOfSerialZero + days;
    millisecondOfDay = static_cast<std::int32_t>(past - carry * MillisecondsPerDay);  // [0, 86399999]
}

SYSTEMTIME SerialToRecord(double serial) {
    SYSTEMTIME record{};
    std::int32_t serialDay = 0;
    if (!(serial >= 0.0 && serial < EndDecodedSerial)) throw ConversionError();  // NaN fails here too
    if (!DecodeSerial(serial, record, serialDay)) throw ConversionError();
    return record;
}

int SerialWeekday(double serial) {
    std::int32_t dayNumber = 0;
    std::int32_t millisecondOfDay = 0;
    SplitSerial(serial, dayNumber, millisecondOfDay);
    return WeekdayOfDays(dayNumber - DayNumberOfSerialZero) + 1;  // [1, 7]
}
