// The serial decoder against a test-only copy of the form it replaced
// (LegacyDecoder.h), bit for bit: every day of its range at its midnight, a
// double either side of it, the half-millisecond tie before it with a
// double either side, and noon; and densely around serial 0, where the
// cycles begin.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "TestSupport.h"
#include "mCalendar/LegacyDecoder.h"
#include "mCalendar/RecordParts.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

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
    const bool oldDecoded = legacy::OldDecodeSerial(serial, oldRecord, oldDay);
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
