// The serial decoder against a test-only copy of the form it replaced (the
// floor through Floor and the cycles from a second truncation), bit for bit:
// every day of its range at its midnight, a double either side of it, the
// half-millisecond tie before it with a double either side, and noon; and
// densely around serial 0, where the cycles begin.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "TestSupport.h"
#include "mCalendar/RecordParts.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

// ---- The decoder as it was -------------------------------------------------

// DecodeSerial before the floor and the cycles shared one truncation.
bool OldDecodeSerial(double serial, SYSTEMTIME &record, std::int32_t &recordDay) {
    const std::int32_t cyclesBelowZero = static_cast<std::int32_t>(-serial) / DaysPer400Years + 1;  // [-76, 87]
    const std::int32_t atOrBelowZero = !(serial > 0.0);                                            // [0, 1]
    const std::int32_t cycles = cyclesBelowZero & -atOrBelowZero;                                  // [0, 87]

    const std::int32_t serialDay = Floor(serial);                                 // [-12662226, 11274307]
    const double moved = serial + static_cast<double>(DaysPer400Years) * cycles;  // (0, 11274308)
    const std::int32_t movedDay = serialDay + DaysPer400Years * cycles;           // [0, 11274307]

    std::uint32_t millisecond = RoundedPast(moved * MillisecondsPerDayReal, movedDay);  // [0, 86400000]
    std::int32_t day = serialDay;
    if (millisecond >= MillisecondsPerDay) {
        millisecond -= MillisecondsPerDay;
        ++day;
    }

    const CivilDate date = CivilFromDays(day);  // years [-32769, 32768]
    if (date.year < -32768 || date.year > 32767) return false;

    const std::uint32_t hour = millisecond / 3600000;       // [0, 23]
    const std::uint32_t minuteOfDay = millisecond / 60000;  // [0, 1439]
    const std::uint32_t secondOfDay = millisecond / 1000;   // [0, 86399]
    const SYSTEMTIME decoded = {
        static_cast<WORD>(date.year),
        static_cast<WORD>(date.month),
        static_cast<WORD>(WeekdayOfDays(day)),
        static_cast<WORD>(date.day),
        static_cast<WORD>(hour),
        static_cast<WORD>(minuteOfDay - 60 * hour),
        static_cast<WORD>(secondOfDay - 60 * minuteOfDay),
        static_cast<WORD>(millisecond - 1000 * secondOfDay),
    };
    record = decoded;
    recordDay = day;
    return true;
}

// ---- The comparison ----------------------------------------------------------

// The decoder's range: a day beyond either end of the supported span.
constexpr double FirstSerial = -12662226.0;
constexpr double EndSerial = 11274308.0;

// Both decoders agree on serial: the result, and the record and day where
// it succeeds. False after reporting.
bool Agrees(double serial) {
    if (!(serial >= FirstSerial && serial < EndSerial)) return true;  // outside the decoder's range
    SYSTEMTIME record{}, oldRecord{};
    std::int32_t day = 0, oldDay = 0;
    const bool decoded = DecodeSerial(serial, record, day);
    const bool oldDecoded = OldDecodeSerial(serial, oldRecord, oldDay);
    if (decoded == oldDecoded && (!decoded || (SameRecord(record, oldRecord) && day == oldDay))) return true;
    ADD_FAILURE() << "serial " << ShowReal(serial) << ": " << decoded << " " << Show(record) << " day " << day
                  << ", old " << oldDecoded << " " << Show(oldRecord) << " day " << oldDay;
    return false;
}

constexpr double HalfMillisecond = 0.5 / 86400000.0;  // in days
constexpr int Slices = 8;

class SerialDecoderDays : public testing::TestWithParam<int> {};

TEST_P(SerialDecoderDays, AgreesAroundEveryMidnightAndAtNoon) {
    const auto first = static_cast<std::int32_t>(FirstSerial);
    const std::int64_t span = static_cast<std::int64_t>(EndSerial) - first;
    const auto begin = static_cast<std::int32_t>(first + span * GetParam() / Slices);
    const auto end = static_cast<std::int32_t>(first + span * (GetParam() + 1) / Slices);
    int failures = 0;
    for (std::int32_t day = begin; day < end && failures < 5; ++day) {
        const double midnight = day;
        const double tie = midnight - HalfMillisecond;
        for (double serial : {midnight, std::nextafter(midnight, -Inf), std::nextafter(midnight, Inf), tie,
                              std::nextafter(tie, -Inf), std::nextafter(tie, Inf), midnight + 0.5}) {
            if (!Agrees(serial)) ++failures;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Slices, SerialDecoderDays, testing::Range(0, Slices));

// Around serial 0 the serial changes sign and the cycles start: the
// smallest doubles of either sign, and every 997th millisecond of the two
// days either side with the tie before it and a double above that.
TEST(SerialDecoder, AgreesAroundSerialZero) {
    int failures = 0;
    for (int steps = 0; steps < 1000; ++steps) {
        const double tiny = steps * std::numeric_limits<double>::denorm_min();
        if (!Agrees(tiny) || !Agrees(-tiny)) ++failures;
    }
    for (int ms = -2 * 86400000; ms <= 2 * 86400000; ms += 997) {
        const double serial = ms / 86400000.0;
        const double tie = serial - HalfMillisecond;
        for (double at : {serial, tie, std::nextafter(tie, Inf)}) {
            if (!Agrees(at)) ++failures;
        }
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
