// The serial-date layer: the date record against the day count from
// 1899-12-30 00:00:00.000, with the time of day as the fraction, and the
// present local moment.
#include <cmath>
#include <cstdint>

#include "mCalendar/mCalendar.h"
#include "platform/Platform.h"

static_assert(sizeof(std::int32_t) == 4 && sizeof(std::int64_t) == 8, "fixed widths");

// Month lengths, January first; row 0 for a common year, row 1 for a leap
// year. A calendar with other months would need its own table.
extern constexpr std::uint16_t MonthDays[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

namespace {

constexpr std::int32_t DayNumberOfSerialZero = 693594;   // 1899-12-30
constexpr std::int64_t MillisecondsPerDay = 86400000;
constexpr std::int32_t DaysPer400Years = 146097;
constexpr std::int32_t DaysPer100Years = 36524;
constexpr std::int32_t DaysPer4Years = 1461;
constexpr std::int32_t DaysPerYear = 365;
// 31 December 32767, the last day that SerialToRecord decodes.
constexpr std::int32_t LastDayNumber = 11967900;
// |serial × 86 400 000| up to this keeps the day number well inside 32 bits.
constexpr double SplitLimit = 1e17;

// The days of the months before each month, summed from MonthDays once at
// compile time: the same sums as walking the months. Entry 12 is the year's
// length.
struct MonthStarts {
    std::uint16_t days[2][13];
};

constexpr MonthStarts SumMonthStarts() {
    MonthStarts starts{};
    for (int row = 0; row < 2; ++row) {
        std::uint16_t sum = 0;
        for (int month = 0; month < 12; ++month) {
            starts.days[row][month] = sum;
            sum = static_cast<std::uint16_t>(sum + MonthDays[row][month]);
        }
        starts.days[row][12] = sum;
    }
    return starts;
}

constexpr MonthStarts DaysBeforeMonth = SumMonthStarts();

// The Gregorian rule for the serial layer's positive years.
int LeapRow(std::uint32_t year) {
    return (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 1 : 0;
}

// SplitSerial without the failure: false for a non-finite serial or one too
// large for a 32-bit day number.
bool SplitChecked(double serial, std::int32_t &dayNumber, std::int32_t &millisecondOfDay) {
    // Whole milliseconds, ties to even: the one rounding of a time of day.
    const double scaled = ToDouble(serial * 86400000.0);
    if (!(std::fabs(scaled) <= SplitLimit)) return false;  // NaN fails here too
    const std::int64_t milliseconds = Round(scaled);        // [-1e17, 1e17]
    // Day toward zero, time of day from its magnitude (the negative-serial
    // convention).
    if (milliseconds >= 0) {
        dayNumber = DayNumberOfSerialZero + static_cast<std::int32_t>(milliseconds / MillisecondsPerDay);
        millisecondOfDay = static_cast<std::int32_t>(milliseconds % MillisecondsPerDay);
    } else {
        const std::int64_t magnitude = -milliseconds;
        dayNumber = DayNumberOfSerialZero - static_cast<std::int32_t>(magnitude / MillisecondsPerDay);
        millisecondOfDay = static_cast<std::int32_t>(magnitude % MillisecondsPerDay);
    }
    return true;
}

}  // namespace

// Returns the serial date of a record of years 1 to 9999, every field read
// as unsigned 16-bit: RecordToSerial(2000-01-01 00:00) is 36526.0 and
// RecordToSerial(1899-12-29 18:00) is -1.75 (before serial 0 the fraction
// counts away from zero). wDayOfWeek is not read. Fails with ConversionError
// for a field out of range, the date checked before the time.
double RecordToSerial(const SYSTEMTIME &record) {
    const std::uint32_t year = record.wYear;
    const std::uint32_t month = record.wMonth;
    const std::uint32_t day = record.wDay;

    // Check the date.
    if (year < 1 || year > 9999 || month < 1 || month > 12) throw ConversionError();
    const int row = LeapRow(year);
    if (day < 1 || day > MonthDays[row][month - 1]) throw ConversionError();

    // Day of the year.
    const std::int32_t dayOfYear = static_cast<std::int32_t>(day + DaysBeforeMonth.days[row][month - 1]);  // [1, 366]

    // Serial day.
    const std::int32_t yearsBefore = static_cast<std::int32_t>(year) - 1;  // [0, 9998]
    const std::int32_t serialDay = yearsBefore * 365 + yearsBefore / 4 - yearsBefore / 100 + yearsBefore / 400 +
                                   dayOfYear - DayNumberOfSerialZero;  // [-693593, 2958465]

    // Check the time.
    if (record.wHour > 23 || record.wMinute > 59 || record.wSecond > 59 || record.wMilliseconds > 999)
        throw ConversionError();

    // Time of day as a fraction of the day.
    const std::int32_t millisecond = record.wHour * 3600000 + record.wMinute * 60000 + record.wSecond * 1000 +
                                     record.wMilliseconds;  // [0, 86399999]
    const double timeOfDay = ToDouble(millisecond / 86400000.0);  // [0, 1)

    // Day and time, the time counted away from zero before serial 0.
    return ToDouble(serialDay >= 0 ? serialDay + timeOfDay : serialDay - timeOfDay);
}

// Splits a serial into the day number (1 January of year 1 is day 1) and the
// millisecond of the day, rounded to the nearest millisecond, ties to even:
// SplitSerial(-1.75) gives day 693593 and 64 800 000 ms. A serial within half
// a millisecond of midnight becomes 00:00:00.000 of the next day. Fails with
// ConversionError for a non-finite serial or one beyond about ±1.15e9 days,
// whose day number would not fit 32 bits.
void SplitSerial(double serial, std::int32_t &dayNumber, std::int32_t &millisecondOfDay) {
    if (!SplitChecked(serial, dayNumber, millisecondOfDay)) throw ConversionError();
}

// Decodes a serial from 0 (1899-12-30 00:00:00.000) up to the end of year
// 32767 into record, weekday filled in, and returns true; returns false and
// leaves record alone for a negative, non-finite or larger serial. The
// negative serials are refused because one instant has two of them there
// (-0.25 and 0.25 both split to 1899-12-30 06:00).
bool TrySerialToRecord(double serial, SYSTEMTIME &record) {
    std::int32_t dayNumber = 0;
    std::int32_t millisecondOfDay = 0;
    if (!(serial >= 0.0) || !SplitChecked(serial, dayNumber, millisecondOfDay)) return false;
    if (dayNumber > LastDayNumber) return false;  // dayNumber in [693594, 11967900] below

    // Weekday: day 1 was a Monday.
    const std::int32_t weekday = dayNumber % 7;  // [0, 6], 0 = Sunday

    // Whole 400-year cycles (arithmetic for the loop of repeated subtraction).
    std::int32_t rest = dayNumber - 1;                            // [693593, 11967899]
    std::int32_t year = 1 + 400 * (rest / DaysPer400Years);       // [1601, 32401]
    rest %= DaysPer400Years;                                      // [0, 146096]

    // Centuries; the last day of the cycle stays in the fourth century.
    std::int32_t centuries = rest / DaysPer100Years;  // [0, 4]
    rest %= DaysPer100Years;
    if (centuries == 4) {
        centuries = 3;
        rest += DaysPer100Years;
    }
    year += 100 * centuries;  // rest in [0, 36524]

    // Four-year groups.
    year += 4 * (rest / DaysPer4Years);
    rest %= DaysPer4Years;  // [0, 1460]

    // Years; the last day of a leap year stays in that year.
    std::int32_t years = rest / DaysPerYear;  // [0, 4]
    rest %= DaysPerYear;
    if (years == 4) {
        years = 3;
        rest += DaysPerYear;
    }
    year += years;  // [1899, 32767]; rest in [0, 365], the day of the year from 0

    // Month: the one whose start the day of the year has reached. No month
    // is longer than 32 days nor starts later than 32 days per month before
    // it, so rest / 32 is the month or the one before it; one comparison with
    // the summed lengths settles it, as walking the lengths would.
    const std::uint16_t *starts = DaysBeforeMonth.days[LeapRow(static_cast<std::uint32_t>(year))];
    int month = rest >> 5;                        // [0, 11]
    month += rest >= starts[month + 1] ? 1 : 0;
    rest -= starts[month];                        // [0, 30], the day of the month from 0

    // Time of day.
    const std::int32_t minuteOfDay = millisecondOfDay / 60000;          // [0, 1439]
    const std::int32_t millisecondOfMinute = millisecondOfDay % 60000;  // [0, 59999]

    record.wYear = static_cast<WORD>(year);
    record.wMonth = static_cast<WORD>(month + 1);
    record.wDayOfWeek = static_cast<WORD>(weekday);
    record.wDay = static_cast<WORD>(rest + 1);
    record.wHour = static_cast<WORD>(minuteOfDay / 60);
    record.wMinute = static_cast<WORD>(minuteOfDay % 60);
    record.wSecond = static_cast<WORD>(millisecondOfMinute / 1000);
    record.wMilliseconds = static_cast<WORD>(millisecondOfMinute % 1000);
    return true;
}

// Returns the record of a serial from 0 up to the end of year 32767, to the
// millisecond, weekday filled in: SerialToRecord(36526.5) is 2000-01-01
// 12:00:00.000, Saturday. Fails with ConversionError elsewhere (negative,
// non-finite or beyond year 32767).
SYSTEMTIME SerialToRecord(double serial) {
    SYSTEMTIME record{};
    if (!TrySerialToRecord(serial, record)) throw ConversionError();
    return record;
}

// Returns the weekday of a serial, 1 = Sunday to 7 = Saturday:
// SerialWeekday(36526.0), 2000-01-01, is 7; SerialWeekday(-1.75) is 6. The
// remainder is taken toward minus infinity, so days before year 1 get a
// weekday too. Fails as SplitSerial does.
int SerialWeekday(double serial) {
    std::int32_t dayNumber = 0;
    std::int32_t millisecondOfDay = 0;
    SplitSerial(serial, dayNumber, millisecondOfDay);
    const std::int32_t weekday = dayNumber % 7;  // [-6, 6]
    return (weekday < 0 ? weekday + 7 : weekday) + 1;
}

// Returns the present local date and time (ReadLocalClock) to the
// millisecond, wDayOfWeek recomputed. A reading of 1900 to 9999 goes through
// the serial layer; one outside it (a clock set far off) through the Julian
// Day layer, which decodes the same record for every year. Fails with
// ConversionError only for a reading with an invalid field.
SYSTEMTIME LocalNow() {
    SYSTEMTIME reading{};
    ReadLocalClock(&reading);
    const auto year = static_cast<std::int16_t>(reading.wYear);
    if (year >= 1900 && year <= 9999) return SerialToRecord(RecordToSerial(reading));
    return JDToDate(DateToJD(reading));
}
