// The date record against the day counts: the serial-date layer (days from
// 1899-12-30 00:00:00.000, the time of day as the fraction; years 1 to 9999
// encoded, positive serials decoded) and, on top of it, the Julian Day layer,
// which reaches every year of the signed 16-bit range by moving the date by
// whole 400-year Gregorian cycles (146097 days: a whole number of weeks, the
// leap pattern unchanged) and moving the year back afterwards. Both layers
// live in this one file so that the decoders inline into each other and a
// record is built in registers, from the Julian Day to the finished fields.
//
// The calendar arithmetic counts days from 1 March of year 0: a year that
// starts in March ends with the leap day, so the month lengths repeat in a
// five-month pattern and the year, the month and the day come from a few
// multiplications and shifts instead of loops over cycles and months. Every
// value on the way is a 32-bit integer (or a double that holds a whole
// number exactly): no 64-bit division, which the 32-bit target would call a
// library routine for. The tests compare every day of the range, and the
// instants around each midnight, with the step-by-step walk over cycles and
// months.
#include <bit>
#include <cmath>
#include <cstdint>

#include "mCalendar/mCalendar.h"
#include "platform/Platform.h"

static_assert(sizeof(std::int32_t) == 4 && sizeof(std::uint32_t) == 4, "fixed widths");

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
constexpr std::uint32_t MillisecondsPerDay = 86400000;
constexpr double MillisecondsPerDayReal = 86400000.0;
constexpr std::uint32_t DaysPer400Years = 146097;
constexpr std::uint32_t DaysPer4Years = 1461;
constexpr double DaysPer400YearsReal = 146097.0;
constexpr double SerialZeroJD = 2415018.5;  // Julian Day of serial 0
// 31 December 32767, the last day that the serial layer decodes.
constexpr std::int32_t LastDayNumber = 11967900;
// |serial × 86 400 000| up to this keeps the day number well inside 32 bits.
constexpr double SplitLimit = 1e17;
// Days from 1 March of year 0 to 1 January of year 1 (day number 1): the ten
// months March to December of year 0.
constexpr std::uint32_t MarchDaysBeforeYear1 = 306;

// The month lengths and the days of the months before each month, by the
// month's number itself (1 to 12; slots 0 and 13 to 15 hold 0), summed from
// MonthDays once at compile time: the same sums as walking the months. A
// month number masked to four bits always lands in the table, so the lookup
// needs no check of its own before the month's check has run.
struct MonthTable {
    std::uint16_t length[2][16];
    std::uint16_t daysBefore[2][16];
};

constexpr MonthTable SumMonths() {
    MonthTable table{};
    for (int row = 0; row < 2; ++row) {
        std::uint16_t sum = 0;
        for (int month = 1; month <= 12; ++month) {
            table.length[row][month] = MonthDays[row][month - 1];
            table.daysBefore[row][month] = sum;
            sum = static_cast<std::uint16_t>(sum + MonthDays[row][month - 1]);
        }
    }
    return table;
}

constexpr MonthTable Months = SumMonths();

// The Gregorian rule for the serial layer's positive years, without branches
// (the leap status of a random date is a coin toss for the branch predictor):
// divisible by 4, and not by 100 unless by 400, which for a multiple of 100
// is the same as divisible by 16.
inline std::uint32_t LeapRow(std::uint32_t year) {
    const bool byFour = (year & 3) == 0;
    const bool byHundred = year % 100 == 0;
    const bool bySixteen = (year & 15) == 0;
    return static_cast<std::uint32_t>(byFour & (!byHundred | bySixteen));  // [0, 1]
}

// Returns a non-negative x below 2^31, not NaN (the caller has checked),
// rounded to the nearest integer, ties to even: Round for that range, in 32
// bits. Where doubles are plain doubles, adding 2^52 does it in one step
// (from 2^52 to 2^53 the doubles are exactly the integers, and the sum is
// rounded as every double operation of the calendar rounds). Wider x87
// registers would keep the fraction, so there the fraction is compared with
// the half instead.
inline std::uint32_t RoundSmall(double x) {
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
    using namespace RealLimits;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>((x + TwoTo52) - TwoTo52));
#else
    const auto lower = static_cast<std::uint32_t>(static_cast<std::int32_t>(x));  // floor, as x >= 0
    const double rest = x - static_cast<double>(static_cast<std::int32_t>(lower));  // [0, 1), exact
    const bool up = (rest > 0.5) | ((rest == 0.5) & ((lower & 1) != 0));
    return lower + static_cast<std::uint32_t>(up);
#endif
}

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
//
// The rounding is that of M = round(serial × 86 400 000), ties to even, as
// one 64-bit integer, then split by 86 400 000; here in doubles and 32 bits.
// With w = trunc(|serial|), the product lies from w × 86 400 000 to
// (w + 1) × 86 400 000 (both whole doubles, 86 400 000 being 2^8 × 337 500,
// and rounding is monotonic), so what it exceeds the first by is exact in
// double, from 0 to one day; w × 86 400 000 is even, so rounding that excess
// gives the same milliseconds, ties included, as rounding M itself.
ZV_ALWAYS_INLINE bool SplitChecked(double serial, std::int32_t &dayNumber, std::int32_t &millisecondOfDay) {
    // Whole milliseconds, ties to even: the one rounding of a time of day.
    // Rounding is symmetric, so the magnitude is rounded and the sign kept.
    const double scaled = ToDouble(serial * MillisecondsPerDayReal);
    const double scaledMagnitude = std::fabs(scaled);
    if (!(scaledMagnitude <= SplitLimit)) return false;  // NaN fails here too

    // Whole days of the magnitude, before rounding.
    const auto wholeDays = static_cast<std::int32_t>(std::fabs(serial));  // [0, 1157407407]
    const double wholeDaysScaled = static_cast<double>(wholeDays) * MillisecondsPerDayReal;  // exact

    // The rounded milliseconds past them; a full day carries into the next.
    const std::uint32_t past = RoundSmall(scaledMagnitude - wholeDaysScaled);  // [0, 86400000]
    const std::uint32_t carry = past >= MillisecondsPerDay ? 1 : 0;            // [0, 1]
    const auto days = static_cast<std::int32_t>(static_cast<std::uint32_t>(wholeDays) + carry);  // [0, 1157407408]

    // Day toward zero, time of day from the magnitude (the negative-serial
    // convention); M = 0 counts as positive.
    dayNumber = scaled < 0.0 ? DayNumberOfSerialZero - days : DayNumberOfSerialZero + days;
    millisecondOfDay = static_cast<std::int32_t>(past - carry * MillisecondsPerDay);  // [0, 86399999]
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

    // Days from 1 March of year 0.
    const std::uint32_t fromMarch = day - 1 + MarchDaysBeforeYear1;  // [693899, 11968205]

    // Centuries of 36524¼ days: 4 days + 3 over whole cycles of 146097 days
    // is the century, the remainder over 4 the day of the century. The last
    // day of a cycle falls into the fourth century, as the loop's correction
    // puts it.
    const std::uint32_t quarterDays = 4 * fromMarch + 3;                         // [2775599, 47872823]
    const std::uint32_t century = quarterDays / DaysPer400Years;                // [18, 327]
    const std::uint32_t centuryRest = quarterDays - century * DaysPer400Years;  // [0, 146096]

    // Years of 365¼ days within the century the same way: the remainder
    // already is 4 × day of the century + 0..3, so setting its two low bits
    // gives 4 × day + 3. The last day of a leap year stays in that year.
    const std::uint32_t quarterYearDays = centuryRest | 3;                           // [3, 146099]
    const std::uint32_t yearOfCentury = quarterYearDays / DaysPer4Years;             // [0, 99]
    const std::uint32_t dayOfYear = (quarterYearDays - yearOfCentury * DaysPer4Years) / 4;  // [0, 365] from 1 March

    // Month and day from the day of the March year: 153 days per five months
    // (31, 30, 31, 30, 31), in 16-bit fixed point. The high half is the month
    // counted from March as 3, the low half over 2141 the day of the month.
    const std::uint32_t monthFixed = 2141 * dayOfYear + 197913;  // [197913, 981378]
    const std::uint32_t marchMonth = monthFixed >> 16;           // [3, 14], 13 and 14 are January and February
    const std::uint32_t dayOfMonth = (monthFixed & 0xFFFF) / 2141;  // [0, 30]

    // January and February belong to the next calendar year.
    const std::uint32_t nextYear = dayOfYear >= 306 ? 1 : 0;            // [0, 1]
    const std::uint32_t year = 100 * century + yearOfCentury + nextYear;  // [1899, 32767]
    const std::uint32_t month = marchMonth - 12 * nextYear;               // [1, 12]

    // Move the year back (JDToDate); the weekday needs no correction.
    const std::int32_t shownYear = static_cast<std::int32_t>(year) - yearsBack;
    if (shownYear < -32768) return false;  // rounded to before -32768-01-01

    // Time of day.
    const auto millisecond = static_cast<std::uint32_t>(millisecondOfDay);  // [0, 86399999]
    const std::uint32_t minuteOfDay = millisecond / 60000;                  // [0, 1439]
    const std::uint32_t millisecondOfMinute = millisecond % 60000;          // [0, 59999]

    record = MakeRecord(static_cast<std::uint32_t>(shownYear), month, weekday, dayOfMonth + 1, minuteOfDay / 60,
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
    // exactly 0 is moved too). The sum is a double sum, but rounding keeps
    // the sign of an exact sum that is not 0, so this is the least k above
    // -serial / 146097: floor(-serial / 146097) + 1, which is the whole days
    // of -serial divided by 146097, plus 1. Both candidates are formed and
    // one is picked, without branches.
    const auto daysBack = static_cast<std::int32_t>(-serial);  // (-11274309, 12662228], trunc
    const std::int32_t cyclesBack =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(daysBack) / DaysPer400Years) + 1;  // [1, 87] when used
    const std::int32_t cycles = serial > 0.0 ? 0 : cyclesBack;                                   // [0, 87]

    // Moved serial: one rounding, the same value as adding cycle by cycle,
    // since every partial sum but the last is exact; with no cycle, the
    // serial itself.
    const double moved = ToDouble(serial + DaysPer400YearsReal * cycles);  // (0, 146097] when moved

    // Decode and move the year back; the last half millisecond before year
    // 32768 and instants rounded to before -32768 fail here.
    return DecodeSerial(moved, 400 * cycles, record);
}

// The serial day of a date of years 1 to 9999, month and day given; throws
// ConversionError for a month or day out of range (the year the caller has
// checked). Years counted from 1: 365 days each, a leap day every fourth,
// none every hundredth, again one every four hundredth.
ZV_ALWAYS_INLINE std::int32_t EncodeDate(std::uint32_t year, std::uint32_t month, std::uint32_t day) {
    // Check the date: a month number masked to four bits stays in the table,
    // and the month's own check catches every other number.
    const std::uint32_t row = LeapRow(year);  // [0, 1]
    const std::uint32_t slot = month & 15;     // [0, 15]
    if ((month - 1 > 11) | (day - 1 >= Months.length[row][slot])) throw ConversionError();

    // Serial day.
    const std::uint32_t yearsBefore = year - 1;                                 // [0, 9998]
    const std::uint32_t centuriesBefore = yearsBefore / 100;                    // [0, 99]
    const std::uint32_t daysBeforeYear = yearsBefore * 365 + yearsBefore / 4 - centuriesBefore +
                                         centuriesBefore / 4;                   // [0, 3651692]
    const std::uint32_t dayOfYear = day + Months.daysBefore[row][slot];        // [1, 366]
    return static_cast<std::int32_t>(daysBeforeYear + dayOfYear) - DayNumberOfSerialZero;  // [-693593, 2958465]
}

// The time of day of a record as a fraction of the day; throws
// ConversionError for a field out of range.
ZV_ALWAYS_INLINE double EncodeTime(const SYSTEMTIME &record) {
    // Check the time.
    if ((record.wHour > 23) | (record.wMinute > 59) | (record.wSecond > 59) | (record.wMilliseconds > 999))
        throw ConversionError();

    // Time of day as a fraction of the day.
    const std::int32_t millisecond = record.wHour * 3600000 + record.wMinute * 60000 + record.wSecond * 1000 +
                                     record.wMilliseconds;  // [0, 86399999]
    return ToDouble(millisecond / MillisecondsPerDayReal);  // [0, 1)
}

}  // namespace

// ---- The serial-date layer ---------------------------------------------

// Returns the serial date of a record of years 1 to 9999, every field read
// as unsigned 16-bit: RecordToSerial(2000-01-01 00:00) is 36526.0 and
// RecordToSerial(1899-12-29 18:00) is -1.75 (before serial 0 the fraction
// counts away from zero). wDayOfWeek is not read. Fails with ConversionError
// for a field out of range, the date checked before the time.
double RecordToSerial(const SYSTEMTIME &record) {
    const std::uint32_t year = record.wYear;
    if (year - 1 > 9998) throw ConversionError();  // years 1 to 9999
    const std::int32_t serialDay = EncodeDate(year, record.wMonth, record.wDay);
    const double timeOfDay = EncodeTime(record);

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

    // Whole cycles to move by (arithmetic for the step-by-step loops): below
    // 1900 the floor of (year - 1900) / 400, above 9999 that of
    // (year - 9600) / 400, else none. Both floors come from one division of
    // the year made positive; the choice is made without branches.
    const auto lifted = static_cast<std::uint32_t>(year + 32800);  // [32, 65567]: year - 9600 + 400 × 106
    const std::uint32_t liftedCycles = lifted / 400;               // [0, 163]
    const std::uint32_t liftedRest = lifted % 400;                 // [0, 399]
    const std::int32_t upCycles = static_cast<std::int32_t>(liftedCycles) - 86 -
                                  (liftedRest < 300 ? 1 : 0);         // floor((year - 1900) / 400)
    const std::int32_t downCycles = static_cast<std::int32_t>(liftedCycles) - 106;  // floor((year - 9600) / 400)
    const std::int32_t cycles = (upCycles < 0 ? upCycles : 0) + (downCycles > 0 ? downCycles : 0);  // [-87, 57]
    const auto shiftedYear = static_cast<std::uint32_t>(year - 400 * cycles);                      // [1900, 9999]

    // Offset: exact, as the repeated additions of 146097 are.
    const double offset = SerialZeroJD + static_cast<double>(static_cast<std::int32_t>(DaysPer400Years) * cycles);

    // Julian Day of the shifted date, the other fields as given; an invalid
    // field fails as in RecordToSerial. The serial day is at least 2
    // (1900-01-01), so the time counts forward.
    const std::int32_t serialDay = EncodeDate(shiftedYear, record.wMonth, record.wDay);  // [2, 2958465]
    const double timeOfDay = EncodeTime(record);
    return ToDouble(ToDouble(serialDay + timeOfDay) + offset);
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
