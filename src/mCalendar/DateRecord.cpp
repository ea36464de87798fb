// The date record against the day counts: the serial-date layer (days from
// 1899-12-30 00:00:00.000, the time of day as the fraction; years 1 to 9999
// encoded, positive serials decoded) and, on top of it, the Julian Day layer,
// which reaches every year of the signed 16-bit range by moving the date by
// whole 400-year Gregorian cycles (146097 days: a whole number of weeks, the
// leap pattern unchanged) and moving the year back afterwards. Both layers
// live in this one file so that the decoders inline into each other and a
// record is built in registers, from the Julian Day to the finished fields.
#include <bit>
#include <cmath>
#include <cstdint>

#include "mCalendar/mCalendar.h"
#include "platform/Platform.h"

static_assert(sizeof(std::int32_t) == 4 && sizeof(std::int64_t) == 8, "fixed widths");

// The decoders are used from several entry points, too often for the
// compiler to inline them by itself; inlined, a Julian Day is decoded about a
// quarter faster (fields stay in registers instead of passing through memory).
#if defined(__GNUC__)
#define ZV_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define ZV_ALWAYS_INLINE inline
#endif

// Month lengths, January first; row 0 for a common year, row 1 for a leap
// year. A calendar with other months would need its own table.
extern constexpr std::uint16_t MonthDays[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

namespace {

constexpr std::int32_t DayNumberOfSerialZero = 693594;  // 1899-12-30; 1 January of year 1 is day 1
constexpr std::int64_t MillisecondsPerDay = 86400000;
constexpr std::int32_t DaysPer400Years = 146097;
constexpr std::int32_t DaysPer100Years = 36524;
constexpr std::int32_t DaysPer4Years = 1461;
constexpr std::int32_t DaysPerYear = 365;
constexpr double DaysPer400YearsReal = 146097.0;
constexpr double SerialZeroJD = 2415018.5;  // Julian Day of serial 0
// 31 December 32767, the last day that the serial layer decodes.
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
inline int LeapRow(std::uint32_t year) { return (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 1 : 0; }

// Returns the record of the given fields, each in its 16-bit range. On
// little-endian targets (all of ours) the record is assembled as two 64-bit
// words: eight 16-bit stores read back as one record would stall the
// processor's store forwarding.
inline SYSTEMTIME MakeRecord(std::uint32_t year, std::uint32_t month, std::uint32_t weekday, std::uint32_t day,
                             std::uint32_t hour, std::uint32_t minute, std::uint32_t second,
                             std::uint32_t millisecond) {
    if constexpr (std::endian::native == std::endian::little) {
        struct Words {
            std::uint64_t low, high;
        };
        auto word = [](std::uint32_t value, int slot) {
            return static_cast<std::uint64_t>(value & 0xFFFFu) << (16 * slot);
        };
        const Words words{word(year, 0) | word(month, 1) | word(weekday, 2) | word(day, 3),
                          word(hour, 0) | word(minute, 1) | word(second, 2) | word(millisecond, 3)};
        return std::bit_cast<SYSTEMTIME>(words);
    } else {
        SYSTEMTIME record{};
        record.wYear = static_cast<WORD>(year);
        record.wMonth = static_cast<WORD>(month);
        record.wDayOfWeek = static_cast<WORD>(weekday);
        record.wDay = static_cast<WORD>(day);
        record.wHour = static_cast<WORD>(hour);
        record.wMinute = static_cast<WORD>(minute);
        record.wSecond = static_cast<WORD>(second);
        record.wMilliseconds = static_cast<WORD>(millisecond);
        return record;
    }
}

// SplitSerial without the failure: false for a non-finite serial or one too
// large for a 32-bit day number.
ZV_ALWAYS_INLINE bool SplitChecked(double serial, std::int32_t &dayNumber, std::int32_t &millisecondOfDay) {
    // Whole milliseconds, ties to even: the one rounding of a time of day.
    // Rounding is symmetric, so the magnitude is rounded and the sign kept.
    const double scaled = ToDouble(serial * 86400000.0);
    const double scaledMagnitude = std::fabs(scaled);
    if (!(scaledMagnitude <= SplitLimit)) return false;               // NaN fails here too
    const std::int64_t magnitude = RoundNonNegative(scaledMagnitude);  // |M|, [0, 1e17]

    // Day toward zero, time of day from the magnitude (the negative-serial
    // convention); M = 0 counts as positive.
    const auto days = static_cast<std::int32_t>(magnitude / MillisecondsPerDay);  // [0, 1157407407]
    dayNumber = scaled < 0.0 ? DayNumberOfSerialZero - days : DayNumberOfSerialZero + days;
    millisecondOfDay = static_cast<std::int32_t>(magnitude % MillisecondsPerDay);  // [0, 86399999]
    return true;
}

// SerialToRecord without the failure: writes the record of a serial from 0
// up to the end of year 32767, its year less yearsBack, and returns true; or
// returns false, record untouched, for any other serial or when the year
// would fall below -32768. Unsigned arithmetic: every intermediate is
// non-negative, and unsigned division by a constant is the shorter code.
ZV_ALWAYS_INLINE bool DecodeSerial(double serial, std::int32_t yearsBack, SYSTEMTIME &record) {
    std::int32_t dayNumber = 0;
    std::int32_t millisecondOfDay = 0;
    if (!(serial >= 0.0) || !SplitChecked(serial, dayNumber, millisecondOfDay)) return false;
    if (dayNumber > LastDayNumber) return false;
    const auto day = static_cast<std::uint32_t>(dayNumber);  // [693594, 11967900]

    // Weekday: day 1 was a Monday.
    const std::uint32_t weekday = day % 7;  // [0, 6], 0 = Sunday

    // Whole 400-year cycles (arithmetic for the loop of repeated subtraction).
    std::uint32_t rest = day - 1;                             // [693593, 11967899]
    std::uint32_t year = 1 + 400 * (rest / DaysPer400Years);  // [1601, 32401]
    rest %= DaysPer400Years;                                  // [0, 146096]

    // Centuries; the last day of the cycle, quotient 4, stays in the fourth
    // century (taking 3 and leaving the remainder 36524 is the same as
    // correcting quotient and remainder afterwards).
    std::uint32_t centuries = rest / DaysPer100Years;  // [0, 4]
    centuries = centuries == 4 ? 3 : centuries;        // [0, 3]
    rest -= centuries * DaysPer100Years;               // [0, 36524]
    year += 100 * centuries;

    // Four-year groups.
    const std::uint32_t groups = rest / DaysPer4Years;  // [0, 24]
    rest -= groups * DaysPer4Years;                     // [0, 1460]
    year += 4 * groups;

    // Years; the last day of a leap year, quotient 4, stays in that year.
    std::uint32_t years = rest / DaysPerYear;  // [0, 4]
    years = years == 4 ? 3 : years;            // [0, 3]
    rest -= years * DaysPerYear;               // [0, 365], the day of the year from 0
    year += years;                             // [1899, 32767]

    // Month: the one whose start the day of the year has reached. No month
    // is longer than 32 days nor starts later than 32 days per month before
    // it, so rest / 32 is the month or the one before it; one comparison with
    // the summed lengths settles it, as walking the lengths would.
    const std::uint16_t *starts = DaysBeforeMonth.days[LeapRow(year)];
    std::uint32_t month = rest >> 5;  // [0, 11]
    month += rest >= starts[month + 1] ? 1 : 0;
    rest -= starts[month];  // [0, 30], the day of the month from 0

    // Move the year back (JDToDate); the weekday needs no correction.
    const std::int32_t shownYear = static_cast<std::int32_t>(year) - yearsBack;
    if (shownYear < -32768) return false;  // rounded to before -32768-01-01

    // Time of day.
    const auto millisecond = static_cast<std::uint32_t>(millisecondOfDay);  // [0, 86399999]
    const std::uint32_t minuteOfDay = millisecond / 60000;                  // [0, 1439]
    const std::uint32_t millisecondOfMinute = millisecond % 60000;          // [0, 59999]

    record = MakeRecord(static_cast<std::uint32_t>(shownYear), month + 1, weekday, rest + 1, minuteOfDay / 60,
                        minuteOfDay % 60, millisecondOfMinute / 1000, millisecondOfMinute % 1000);
    return true;
}

// JDToDate without the failure: writes the record of a Julian Day and
// returns true exactly where the rounded instant lies in the years -32768 to
// 32767; returns false otherwise.
ZV_ALWAYS_INLINE bool DecodeJD(double jd, SYSTEMTIME &record) {
    // Far outside the span, NaN and infinities end here, before any count.
    if (!(jd >= FirstSupportedJD - 1.0 && jd < EndSupportedJD + 1.0)) return false;

    // Serial of the instant.
    const double serial = ToDouble(jd - SerialZeroJD);  // [-12662226.5, 11274308)

    // Cycles to add: the least k >= 0 with serial + 146097 k > 0 (a serial of
    // exactly 0 is moved too). Estimated as floor(-serial / 146097) + 1, then
    // set exact on the very sums that decide it (the estimate may be one off
    // next to a whole cycle).
    std::int32_t cycles = 0;  // [0, 87]
    if (!(serial > 0.0)) {
        // -serial is not negative and below 2^31: truncation is the floor.
        cycles = static_cast<std::int32_t>(-serial * (1.0 / DaysPer400YearsReal)) + 1;  // [1, 88]
        if (cycles > 1 && ToDouble(serial + DaysPer400YearsReal * (cycles - 1)) > 0.0) --cycles;
        if (!(ToDouble(serial + DaysPer400YearsReal * cycles) > 0.0)) ++cycles;
    }

    // Moved serial: one rounding, the same value as adding cycle by cycle,
    // since every partial sum but the last is exact.
    const double moved = ToDouble(serial + DaysPer400YearsReal * cycles);  // (0, 146097] when moved

    // Decode and move the year back; the last half millisecond before year
    // 32768 and instants rounded to before -32768 fail here.
    return DecodeSerial(moved, 400 * cycles, record);
}

// RecordToSerial of record with year in place of its wYear (DateToJD hands
// in the shifted year this way instead of changing a copy).
inline double EncodeSerial(std::uint32_t year, const SYSTEMTIME &record) {
    const std::uint32_t month = record.wMonth;
    const std::uint32_t day = record.wDay;

    // Check the date.
    if (year < 1 || year > 9999 || month < 1 || month > 12) throw ConversionError();
    const int row = LeapRow(year);
    if (day < 1 || day > MonthDays[row][month - 1]) throw ConversionError();

    // Day of the year.
    const std::uint32_t dayOfYear = day + DaysBeforeMonth.days[row][month - 1];  // [1, 366]

    // Serial day.
    const std::uint32_t yearsBefore = year - 1;  // [0, 9998]
    const std::int32_t serialDay =
        static_cast<std::int32_t>(yearsBefore * 365 + yearsBefore / 4 - yearsBefore / 100 + yearsBefore / 400 +
                                  dayOfYear) -
        DayNumberOfSerialZero;  // [-693593, 2958465]

    // Check the time.
    if (record.wHour > 23 || record.wMinute > 59 || record.wSecond > 59 || record.wMilliseconds > 999)
        throw ConversionError();

    // Time of day as a fraction of the day.
    const std::int32_t millisecond = record.wHour * 3600000 + record.wMinute * 60000 + record.wSecond * 1000 +
                                     record.wMilliseconds;        // [0, 86399999]
    const double timeOfDay = ToDouble(millisecond / 86400000.0);  // [0, 1)

    // Day and time, the time counted away from zero before serial 0.
    return ToDouble(serialDay >= 0 ? serialDay + timeOfDay : serialDay - timeOfDay);
}

}  // namespace

// ---- The serial-date layer ---------------------------------------------

// Returns the serial date of a record of years 1 to 9999, every field read
// as unsigned 16-bit: RecordToSerial(2000-01-01 00:00) is 36526.0 and
// RecordToSerial(1899-12-29 18:00) is -1.75 (before serial 0 the fraction
// counts away from zero). wDayOfWeek is not read. Fails with ConversionError
// for a field out of range, the date checked before the time.
double RecordToSerial(const SYSTEMTIME &record) { return EncodeSerial(record.wYear, record); }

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
// leaves record alone for a negative, non-finite or larger serial. Negative
// serials are refused because one instant has two of them there (-0.25 and
// 0.25 both split to 1899-12-30 06:00).
bool TrySerialToRecord(double serial, SYSTEMTIME &record) { return DecodeSerial(serial, 0, record); }

// Returns the record of a serial from 0 up to the end of year 32767, to the
// millisecond, weekday filled in: SerialToRecord(36526.5) is 2000-01-01
// 12:00:00.000, Saturday. Fails with ConversionError elsewhere (negative,
// non-finite or beyond year 32767).
SYSTEMTIME SerialToRecord(double serial) {
    SYSTEMTIME record{};
    if (!DecodeSerial(serial, 0, record)) throw ConversionError();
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

// ---- The Julian Day layer ----------------------------------------------

// Returns the Julian Day of a record of any year -32768 to 32767, wYear read
// as signed and wDayOfWeek ignored: DateToJD(2000-01-01 12:00:00.000) is
// 2451545.0. Years above 9999 are moved down into 9600..9999 and years below
// 1900 up into 1900..2299 by whole cycles, so the serial layer never sees a
// negative serial here. Fails with ConversionError for an invalid field.
double DateToJD(const SYSTEMTIME &record) {
    const std::int32_t year = static_cast<std::int16_t>(record.wYear);  // [-32768, 32767]

    // Whole cycles to move by (arithmetic for the step-by-step loop); both
    // candidates are formed and one is picked, without branches.
    const std::int32_t down = (year - 9600) / 400;   // year > 9999: year - 400 down in [9600, 9999]
    const std::int32_t up = -((2299 - year) / 400);  // year < 1900: year - 400 up in [1900, 2299]
    std::int32_t cycles = year > 9999 ? down : 0;    // [-87, 57]
    cycles = year < 1900 ? up : cycles;
    const auto shiftedYear = static_cast<std::uint32_t>(year - 400 * cycles);  // [1900, 9999]

    // Offset: exact, as the repeated additions of 146097 are.
    const double offset = SerialZeroJD + static_cast<double>(DaysPer400Years * cycles);

    // Julian Day of the shifted date, the other fields as given; an invalid
    // field fails as in RecordToSerial.
    return ToDouble(EncodeSerial(shiftedYear, record) + offset);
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

// ---- The present moment ------------------------------------------------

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
