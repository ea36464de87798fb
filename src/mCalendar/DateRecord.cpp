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
constexpr std::int32_t DaysPer400Years = 146097;
constexpr double DaysPer400YearsReal = 146097.0;
constexpr double SerialZeroJD = 2415018.5;  // Julian Day of serial 0
// |serial × 86 400 000| up to this keeps the day number well inside 32 bits.
constexpr double SplitLimit = 1e17;
// The end of the serials that the decoders take: that of the Julian Day a
// day after EndSupportedJD, 11274308 (the arithmetic covers a day beyond
// either end of the supported span).
constexpr double EndDecodedSerial = EndSupportedJD + 1.0 - SerialZeroJD;

// The calendar arithmetic counts years and days from 1 March of a year
// 82 cycles (32800 years) before year 0, so that every count of the signed
// 16-bit range and a day beyond either end is positive: the "lifted" year
// is year + 32800, with the same leap status. Day 0 of the count, 1 March of
// lifted year 0, lies this many days before serial 0 (1899-12-30).
constexpr std::int32_t LiftCycles = 82;
constexpr std::int32_t LiftYears = 400 * LiftCycles;                         // 32800
constexpr std::int32_t MarchDaysBeforeSerialZero = 693899 + 146097 * LiftCycles;  // 12673853

// The common-year month lengths, and the days from 1 March to the first of
// each month (January and February counted at the end of the March year,
// after December, where the leap day falls), by the month's number itself:
// 1 to 12, the other slots up to 15 holding 0, which no day passes. Summed
// from MonthDays once at compile time: the same sums as walking the months.
struct MonthTable {
    std::uint16_t commonLength[16];
    std::uint16_t daysFromMarch[16];
};

constexpr MonthTable SumMonths() {
    MonthTable table{};
    std::uint16_t sum = 0;
    for (int step = 0; step < 12; ++step) {
        const int month = (step + 2) % 12 + 1;  // 3, 4, .. 12, 1, 2
        table.commonLength[month] = MonthDays[0][month - 1];
        table.daysFromMarch[month] = sum;
        sum = static_cast<std::uint16_t>(sum + MonthDays[1][month - 1]);
    }
    return table;
}

constexpr MonthTable Months = SumMonths();

// The move of DateToJD by whole cycles, by the century of the lifted year
// (0 to 655; the move changes only at century years): the days by which it
// moves the serial day, and the offset that makes the moved serial a Julian
// Day again (2415018.5 plus those days). The cycles are those of the
// step-by-step rule: up by 400 years until the year is 1900 or more, or down
// until it is 9999 or less.
struct CycleShiftTable {
    std::int32_t days[656];
    double offset[656];
};

constexpr CycleShiftTable SumCycleShifts() {
    CycleShiftTable table{};
    for (int century = 0; century < 656; ++century) {
        // Any year of the century will do; the first one.
        int year = 100 * century - LiftYears;
        int cycles = 0;
        while (year > 9999) year -= 400, ++cycles;
        while (year < 1900) year += 400, --cycles;
        table.days[century] = DaysPer400Years * cycles;
        table.offset[century] = SerialZeroJD + DaysPer400YearsReal * cycles;
    }
    return table;
}

constexpr CycleShiftTable CycleShifts = SumCycleShifts();

// The Gregorian rule for a positive year: divisible by 4, and not by 100
// unless by 400.
inline int LeapRow(std::uint32_t year) { return (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 1 : 0; }

// Returns a non-negative x below 2^31, not NaN (the caller has checked),
// rounded to the nearest integer, ties to even: Round for that range, in 32
// bits. The fraction is compared with the half rather than rounded away by
// adding 2^52, which would follow the FPU's rounding mode: a host that set
// it toward zero would then see times a minute early.
inline std::uint32_t RoundSmall(double x) {
    const auto lower = static_cast<std::int32_t>(x);                // floor, as x >= 0
    const double rest = x - static_cast<double>(lower);             // [0, 1), exact
    const bool up = (rest > 0.5) | ((rest == 0.5) & ((lower & 1) != 0));
    return static_cast<std::uint32_t>(lower) + static_cast<std::uint32_t>(up);
}

// Returns the milliseconds by which a serial passes its whole days, rounded:
// the one rounding of a time of day, M = round(serial × 86 400 000) ties to
// even, without forming the 64-bit integer M. scaled is serial × 86 400 000
// as a double (|serial| up to 1.2e9 days), wholeDays an integer from 0 with
// wholeDays <= serial <= wholeDays + 1. Rounding is monotonic, so scaled lies
// from W = wholeDays × 86 400 000 to W + 86 400 000, both whole doubles
// (86 400 000 is 2^8 × 337 500, and the products stay below 2^53 for up to
// 2.6e10 days). Both W and scaled are multiples of the spacing of the
// doubles at scaled, and what scaled exceeds W by is less than 2^27, fewer
// than 2^53 such steps for any scaled of a day or more: the difference is
// exact. W is even, so rounding the difference rounds M, ties included. A
// result of a full day means M is the next midnight.
inline std::uint32_t RoundedPast(double scaled, std::int32_t wholeDays) {
    const double wholeDaysScaled = static_cast<double>(wholeDays) * MillisecondsPerDayReal;  // exact
    return RoundSmall(scaled - wholeDaysScaled);                                             // [0, 86400000]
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
ZV_ALWAYS_INLINE bool SplitChecked(double serial, std::int32_t &dayNumber, std::int32_t &millisecondOfDay) {
    // Whole milliseconds, ties to even: the one rounding of a time of day.
    // Rounding is symmetric, so the magnitude is rounded and the sign kept.
    const double scaled = ToDouble(serial * MillisecondsPerDayReal);
    const double scaledMagnitude = std::fabs(scaled);
    if (!(scaledMagnitude <= SplitLimit)) return false;  // NaN fails here too

    // Whole days of the magnitude and the rounded rest; a full day carries
    // into the next.
    const auto wholeDays = static_cast<std::int32_t>(std::fabs(serial));  // [0, 1157407407]
    const std::uint32_t past = RoundedPast(scaledMagnitude, wholeDays);   // [0, 86400000]
    const std::uint32_t carry = past >= MillisecondsPerDay ? 1 : 0;       // [0, 1]
    const std::int32_t days = wholeDays + static_cast<std::int32_t>(carry);  // [0, 1157407408]

    // Day toward zero, time of day from the magnitude (the negative-serial
    // convention); M = 0 counts as positive.
    dayNumber = scaled < 0.0 ? DayNumberOfSerialZero - days : DayNumberOfSerialZero + days;
    millisecondOfDay = static_cast<std::int32_t>(past - carry * MillisecondsPerDay);  // [0, 86399999]
    return true;
}

// The date of a day: year, month, day of the month and weekday.
struct CivilDate {
    std::int32_t year;
    std::uint32_t month, day, weekday;
};

// Returns the date of a serial day from -12662226 to 11274308 (the day
// before -32768-01-01 to the day after 32767-12-31).
ZV_ALWAYS_INLINE CivilDate DateOfSerialDay(std::int32_t serialDay) {
    // Days from 1 March of lifted year 0.
    const auto fromMarch = static_cast<std::uint32_t>(serialDay + MarchDaysBeforeSerialZero);  // [11627, 23948161]

    // Weekday: serial 0 was a Saturday.
    const std::uint32_t weekday = (fromMarch + 3) % 7;  // [0, 6], 0 = Sunday

    // Centuries of 36524¼ days, in quarter days: the century is
    // (4 × day + 3) div 146097, the remainder 4 × day of the century + 0..3.
    // The last day of a 400-year cycle falls into its fourth century.
    const std::uint32_t quarterDays = 4 * fromMarch + 3;                                      // [46511, 95792647]
    const std::uint32_t century = quarterDays / DaysPer400Years;                             // [0, 655]
    const std::uint32_t centuryRest = quarterDays - century * DaysPer400Years;               // [0, 146096]

    // Years of 365¼ days within the century the same way; setting the two
    // low bits of the remainder makes it 4 × day of the century + 3. The
    // last day of a leap year stays in that year.
    const std::uint32_t quarterYearDays = centuryRest | 3;                                   // [3, 146099]
    const std::uint32_t yearOfCentury = quarterYearDays / 1461;                              // [0, 99]
    const std::uint32_t dayOfYear = (quarterYearDays - yearOfCentury * 1461) / 4;            // [0, 365] from 1 March

    // Month and day from the day of the March year: 153 days per five months
    // (31, 30, 31, 30, 31), in 16-bit fixed point. The high half is the month
    // counted from March as 3, the low half over 2141 the day of the month.
    const std::uint32_t monthFixed = 2141 * dayOfYear + 197913;                              // [197913, 981378]
    const std::uint32_t marchMonth = monthFixed >> 16;                                       // [3, 14]
    const std::uint32_t dayOfMonth = (monthFixed & 0xFFFF) / 2141;                           // [0, 30]

    // January and February (months 13 and 14) belong to the next calendar
    // year.
    const std::uint32_t nextYear = dayOfYear >= 306 ? 1 : 0;                                 // [0, 1]
    const auto liftedYear = static_cast<std::int32_t>(100 * century + yearOfCentury + nextYear);  // [31, 65568]
    return {liftedYear - LiftYears, marchMonth - 12 * nextYear, dayOfMonth + 1, weekday};  // [-32769, 32768]
}

// The decoder behind JDToDate and SerialToRecord, for a serial from
// -12662226 up to 11274308, not NaN: moves the serial up by whole cycles
// until it is above 0, decodes it to the millisecond and moves the year back;
// writes the record and returns true exactly where the rounded instant lies
// in the years -32768 to 32767, returns false otherwise, record untouched.
//
// The moved serial is needed only for the rounding to whole milliseconds:
// its date, the year moved back, is that of the serial itself (cycles and
// years cancel), so the date is counted from the serial's own whole days,
// and the rounding carries into the next day only in the last half
// millisecond before a midnight, rarely enough to take a branch for it.
ZV_ALWAYS_INLINE bool DecodeMovedSerial(double serial, SYSTEMTIME &record) {
    // Cycles to add: the least k >= 0 with serial + 146097 k > 0 (a serial of
    // exactly 0 is moved too). The sum is a double sum, but rounding keeps
    // the sign of an exact sum that is not 0, so this is the least k above
    // -serial / 146097: floor(-serial / 146097) + 1, which is the whole days
    // of -serial divided by 146097, plus 1. The choice is a mask rather than
    // a branch: the sign of a random instant's serial is a coin toss.
    const auto daysBack = static_cast<std::int32_t>(-serial);  // [-11274307, 12662226], trunc
    const std::int32_t cyclesBack =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(daysBack) / DaysPer400Years) + 1;  // [1, 87] when used
    const std::int32_t cycles = cyclesBack & -static_cast<std::int32_t>(!(serial > 0.0));         // [0, 87]

    // Whole days of the serial, floor(serial), from the same truncation.
    const std::int32_t serialDay = -daysBack - (static_cast<double>(daysBack) < -serial ? 1 : 0);  // [-12662226, 11274307]

    // Moved serial: one rounding, the same value as adding cycle by cycle,
    // since every partial sum but the last is exact; with no cycle, the
    // serial itself. It lies from its whole days movedDay to movedDay + 1.
    const double moved = ToDouble(serial + DaysPer400YearsReal * cycles);  // (0, 146097] when moved
    const std::int32_t movedDay = serialDay + DaysPer400Years * cycles;     // [0, 11274307]

    // Time of day to the millisecond; at a full day, the next midnight.
    const double scaled = ToDouble(moved * MillisecondsPerDayReal);
    std::uint32_t millisecond = RoundedPast(scaled, movedDay);  // [0, 86400000]
    std::int32_t day = serialDay;
    if (millisecond >= MillisecondsPerDay) [[unlikely]] {
        millisecond -= MillisecondsPerDay;
        ++day;
    }

    // Date, moved back; the weekday needs no correction. The last half
    // millisecond before year 32768 and instants rounded to before -32768
    // fail here.
    const CivilDate date = DateOfSerialDay(day);
    if (static_cast<std::uint32_t>(date.year + 32768) > 65535) return false;

    // Time of day.
    const std::uint32_t hour = millisecond / 3600000;                              // [0, 23]
    const std::uint32_t minuteOfDay = millisecond / 60000;                         // [0, 1439]
    const std::uint32_t secondOfDay = millisecond / 1000;                          // [0, 86399]
    record = MakeRecord(static_cast<std::uint32_t>(date.year), date.month, date.weekday, date.day, hour,
                        minuteOfDay - 60 * hour, secondOfDay - 60 * minuteOfDay, millisecond - 1000 * secondOfDay);
    return true;
}

// SerialToRecord without the failure: writes the record of a serial from 0
// up to the end of year 32767 and returns true; or returns false, record
// untouched, for any other serial. A serial of 0 is moved by a cycle as
// JDToDate moves it, which decodes to the same record.
ZV_ALWAYS_INLINE bool DecodeSerial(double serial, SYSTEMTIME &record) {
    if (!(serial >= 0.0 && serial < EndDecodedSerial)) return false;  // NaN fails here too
    return DecodeMovedSerial(serial, record);
}

// JDToDate without the failure: writes the record of a Julian Day and
// returns true exactly where the rounded instant lies in the years -32768 to
// 32767; returns false otherwise.
ZV_ALWAYS_INLINE bool DecodeJD(double jd, SYSTEMTIME &record) {
    // Far outside the span, NaN and infinities end here, before any count.
    if (!(jd >= FirstSupportedJD - 1.0 && jd < EndSupportedJD + 1.0)) return false;

    // Serial of the instant, then decoded as JDToDate moves it.
    const double serial = ToDouble(jd - SerialZeroJD);  // [-12662226, 11274308)
    return DecodeMovedSerial(serial, record);
}

// The serial day of a date of a lifted year (year + 32800) from 32 to
// 65567, month and day given; throws ConversionError for a month or day out
// of range (the year the caller has checked). Counted in years from March:
// 365 days each, a leap day every fourth, none every hundredth, again one
// every four hundredth.
ZV_ALWAYS_INLINE std::int32_t EncodeDate(std::uint32_t liftedYear, std::uint32_t month, std::uint32_t day) {
    // Check the date. A day within the common-year length of its month is
    // valid in every year; only the rest (a month out of range, the 29th of
    // February, a day too large) needs the year's leap status.
    const std::uint32_t slot = month < 16 ? month : 0;  // [0, 15]
    if (day - 1 >= Months.commonLength[slot]) [[unlikely]] {
        if (month - 1 > 11 || day - 1 >= MonthDays[LeapRow(liftedYear)][month - 1]) throw ConversionError();
    }

    // Days from 1 March of lifted year 0 to 1 March of the date's March year:
    // 1461 days per four years, less the century years, plus every fourth.
    const std::uint32_t marchYear = liftedYear - (month <= 2 ? 1 : 0);                   // [31, 65567]
    const std::uint32_t centuries = marchYear / 100;                                     // [0, 655]
    const std::uint32_t yearDays = (marchYear * 1461) / 4 - centuries + centuries / 4;  // [11322, 23947854]

    // Serial day.
    const std::uint32_t fromMarch = yearDays + Months.daysFromMarch[slot] + day - 1;  // [11628, 23948159]
    return static_cast<std::int32_t>(fromMarch) - MarchDaysBeforeSerialZero;        // [-12662225, 11274306]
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
    const std::int32_t serialDay = EncodeDate(year + LiftYears, record.wMonth, record.wDay);  // [-693593, 2958465]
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
bool TrySerialToRecord(double serial, SYSTEMTIME &record) { return DecodeSerial(serial, record); }

// Returns the record of a serial from 0 up to the end of year 32767, to the
// millisecond, weekday filled in: SerialToRecord(36526.5) is 2000-01-01
// 12:00:00.000, Saturday. Fails with ConversionError elsewhere (negative,
// non-finite or beyond year 32767).
SYSTEMTIME SerialToRecord(double serial) {
    SYSTEMTIME record{};
    if (!DecodeSerial(serial, record)) throw ConversionError();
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
    const std::int32_t year = static_cast<std::int16_t>(record.wYear);   // [-32768, 32767]
    const auto liftedYear = static_cast<std::uint32_t>(year + LiftYears);  // [32, 65567]

    // Serial day of the date itself and the time of day; an invalid field
    // fails as in RecordToSerial.
    const std::int32_t serialDay = EncodeDate(liftedYear, record.wMonth, record.wDay);  // [-12662225, 11274306]
    const double timeOfDay = EncodeTime(record);

    // Whole cycles to move by (a table for the step-by-step loops): the
    // serial day of the year moved into 1900..2299 or 9600..9999, and the
    // offset, exact, as the repeated additions of 146097 are.
    const std::uint32_t century = liftedYear / 100;                    // [0, 655]
    const std::int32_t shiftedDay = serialDay - CycleShifts.days[century];  // [2, 2958465]
    const double offset = CycleShifts.offset[century];

    // Julian Day: the serial of the shifted record, whose serial day is at
    // least 2 (1900-01-01), so the time counts forward, plus the offset.
    return ToDouble(ToDouble(shiftedDay + timeOfDay) + offset);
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
