// The serial-date layer: encoding, splitting and decoding serials, the
// weekday, and the present moment read through the clock seam.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "mCalendar/mCalendar.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(SerialDate, MonthDaysRows) {
    const std::uint16_t common[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 0; month < 12; ++month) {
        EXPECT_EQ(common[month], MonthDays[0][month]) << "month " << month + 1;
        EXPECT_EQ(month == 1 ? 29 : common[month], MonthDays[1][month]) << "month " << month + 1;
    }
}

TEST(SerialDate, RecordToSerialOfTable) {
    struct Case {
        SYSTEMTIME record;
        double serial;
    };
    // clang-format off
    const Case cases[] = {
        {Record(1899, 12, 30), 0.0},
        {Record(1899, 12, 29, 18), -1.75},  // before serial 0 the time counts away from zero
        {Record(1899, 12, 29), -1.0},
        {Record(1900, 1, 1), 2.0},
        {Record(2000, 1, 1), 36526.0},
        {Record(2000, 1, 1, 12), 36526.5},
        {Record(1, 1, 1), -693593.0},
        {Record(1, 1, 1, 6), -693593.25},
        {Record(9999, 12, 31), 2958465.0},
        {Record(9999, 12, 31, 23, 59, 59, 999), 2958465.0 + 86399999.0 / 86400000.0},
        {Record(2000, 1, 1, 0, 0, 0, 0, 77), 36526.0},  // weekday ignored
    };
    // clang-format on
    for (const Case &c : cases) {
        EXPECT_EQ(c.serial, RecordToSerial(c.record)) << Show(c.record);
    }
}

TEST(SerialDate, RecordToSerialRefusesInvalidFields) {
    // clang-format off
    const SYSTEMTIME cases[] = {
        Record(0, 1, 1),          // the serial layer alone takes years 1 to 9999
        Record(10000, 1, 1),
        Record(-1, 1, 1),         // read unsigned: 65535
        Record(2000, 0, 1),
        Record(2000, 13, 1),
        Record(2000, -1, 1),      // 65535
        Record(2000, 1, 0),
        Record(2000, 1, 32),
        Record(2000, 4, 31),
        Record(1900, 2, 29),
        Record(2000, 1, 1, 24),
        Record(2000, 1, 1, 0, 60),
        Record(2000, 1, 1, 0, 0, 60),
        Record(2000, 1, 1, 0, 0, 0, 1000),
        Record(2000, 1, 1, -1),   // 65535
    };
    // clang-format on
    for (const SYSTEMTIME &r : cases) {
        EXPECT_THROW(RecordToSerial(r), ConversionError) << Show(r);
    }
}

TEST(SerialDate, SplitSerialOfTable) {
    struct Case {
        double serial;
        std::int32_t dayNumber;
        std::int32_t millisecond;
    };
    // clang-format off
    const Case cases[] = {
        {-1.75, 693593, 64800000},
        {0.0, 693594, 0},
        {-0.0, 693594, 0},
        {2.0, 693596, 0},
        {36526.5, 730120, 43200000},
        {-693593.0, 1, 0},                   // 1 January of year 1
        {1.0 - 0.4e-3 / 86400.0, 693595, 0},  // 0.4 ms before midnight: the next day
        {1.0 - 0.6e-3 / 86400.0, 693594, 86399999},
        {-1.0 - 0.4e-3 / 86400.0, 693593, 0},  // negative: the magnitude rounds the same way
        {-1e9, 693594 - 1000000000, 0},
    };
    // clang-format on
    for (const Case &c : cases) {
        std::int32_t day = -1;
        std::int32_t ms = -1;
        SplitSerial(c.serial, day, ms);
        EXPECT_EQ(c.dayNumber, day) << "serial " << c.serial;
        EXPECT_EQ(c.millisecond, ms) << "serial " << c.serial;
    }
}

TEST(SerialDate, SplitSerialRefusesWhatDoesNotFit) {
    const double cases[] = {NaN, Inf, -Inf, 1e300, -1e300, 2e9, -2e9};
    for (double serial : cases) {
        std::int32_t day = 0;
        std::int32_t ms = 0;
        EXPECT_THROW(SplitSerial(serial, day, ms), ConversionError) << "serial " << serial;
        EXPECT_THROW(SerialWeekday(serial), ConversionError) << "serial " << serial;
    }
}

TEST(SerialDate, SerialWeekdayOfTable) {
    struct Case {
        double serial;
        int weekday;  // 1 = Sunday .. 7 = Saturday
    };
    // clang-format off
    const Case cases[] = {
        {36526.0, 7},     // 2000-01-01, Saturday
        {-1.75, 6},       // 1899-12-29 18:00, Friday
        {0.0, 7},         // 1899-12-30, Saturday
        {2.0, 2},         // 1900-01-01, Monday
        {-693593.0, 2},   // 0001-01-01, Monday
        {-693594.0, 1},   // day 0, a Sunday: the remainder stays non-negative
        {-693600.5, 2},
    };
    // clang-format on
    for (const Case &c : cases) {
        EXPECT_EQ(c.weekday, SerialWeekday(c.serial)) << "serial " << c.serial;
    }
}

TEST(SerialDate, SerialToRecordOfTable) {
    struct Case {
        double serial;
        SYSTEMTIME record;
    };
    // clang-format off
    const Case cases[] = {
        {0.0, Record(1899, 12, 30, 0, 0, 0, 0, 6)},
        {2.0, Record(1900, 1, 1, 0, 0, 0, 0, 1)},
        {36526.5, Record(2000, 1, 1, 12, 0, 0, 0, 6)},
        {36585.0, Record(2000, 2, 29, 0, 0, 0, 0, 2)},
        {36891.0, Record(2000, 12, 31, 0, 0, 0, 0, 0)},   // last day of a leap year
        {36890.0, Record(2000, 12, 30, 0, 0, 0, 0, 6)},
        {36525.0 + 1.0 - 0.4e-3 / 86400.0, Record(2000, 1, 1, 0, 0, 0, 0, 6)},
        {2958465.0 + 86399999.0 / 86400000.0, Record(9999, 12, 31, 23, 59, 59, 999, 5)},
        {11274306.0, Record(32767, 12, 31, 0, 0, 0, 0, 0)},  // decoded directly, no shift
        {-0.0, Record(1899, 12, 30, 0, 0, 0, 0, 6)},
    };
    // clang-format on
    for (const Case &c : cases) {
        EXPECT_EQ(Show(c.record), Show(SerialToRecord(c.serial))) << "serial " << c.serial;
    }
}

TEST(SerialDate, SerialToRecordRefusesNegativeAndBeyondYear32767) {
    const double cases[] = {-1.75, -1e-9, NaN, Inf, -Inf, 1e300, 11274307.0, 11274307.0 - 0.4e-3 / 86400.0};
    for (double serial : cases) {
        EXPECT_THROW(SerialToRecord(serial), ConversionError) << "serial " << serial;
    }
}

// The weekday of a record, as the module gives a clock reading its weekday:
// the fields as they are, wDayOfWeek ignored, every year.
TEST(RecordWeekday, OfEveryYearAndIgnoringTheOldWeekday) {
    struct Case {
        SYSTEMTIME record;
        int weekday;
    };
    // clang-format off
    const Case cases[] = {
        {Record(2024, 2, 29, 6, 30, 15, 250, 0), 4},  // wDayOfWeek 0 is not read
        {Record(1899, 12, 30, 0, 0, 0, 0, 3), 6},
        {Record(9999, 12, 31, 23, 59, 59, 999), 5},
        {Record(1601, 1, 1, 1, 2, 3, 4), 1},          // before the serial span
        {Record(30000, 6, 1, 12), 4},                 // beyond it
        {Record(-32768, 1, 1), 4},
        {Record(32767, 12, 31, 23, 59, 59, 999), 0},
    };
    // clang-format on
    for (const Case &c : cases) EXPECT_EQ(c.weekday, RecordWeekday(c.record)) << Show(c.record);
}

TEST(RecordWeekday, InvalidFieldFails) {
    for (const SYSTEMTIME &record : {Record(2024, 2, 30, 6, 30), Record(2024, 2, 28, 25, 30), Record(1900, 2, 29),
                                     Record(2024, 13, 1), Record(2024, 1, 1, 0, 0, 0, 1000)}) {
        EXPECT_THROW(RecordWeekday(record), ConversionError) << Show(record);
    }
}

}  // namespace
