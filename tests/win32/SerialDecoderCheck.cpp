// The serial decoder of the 32-bit build against its frozen form
// (tests/mCalendar/LegacyDecoder.h), run under wine: every day of the
// decoder's range at the double below its midnight, at the half-millisecond
// tie before it and at noon, bit for bit (the native test takes more points
// of each day).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "mCalendar/LegacyDecoder.h"
#include "mCalendar/RecordParts.h"

namespace {

constexpr double FirstSerial = -12662226.0;  // a day beyond either end of the supported span
constexpr double EndSerial = 11274308.0;
constexpr double HalfMillisecond = 0.5 / 86400000.0;  // in days
constexpr double Inf = std::numeric_limits<double>::infinity();

int Failures = 0;

void Check(double serial) {
    if (!(serial >= FirstSerial && serial < EndSerial)) return;  // outside the decoder's range
    SYSTEMTIME record{}, oldRecord{};
    std::int32_t day = 0, oldDay = 0;
    const bool decoded = DecodeSerial(serial, record, day);
    const bool oldDecoded = legacy::OldDecodeSerial(serial, oldRecord, oldDay);
    if (decoded == oldDecoded && std::memcmp(&record, &oldRecord, sizeof record) == 0 && day == oldDay) return;
    if (++Failures <= 10) std::fprintf(stderr, "serial %.17g: the decoder differs from its old form\n", serial);
}

}  // namespace

int main() {
    for (auto day = static_cast<std::int32_t>(FirstSerial); day < static_cast<std::int32_t>(EndSerial); ++day) {
        const double midnight = day;
        const double tie = midnight - HalfMillisecond;  // rounds to the midnight
        for (double serial : {std::nextafter(midnight, -Inf), tie, midnight + 0.5}) Check(serial);
    }
    if (Failures != 0) {
        std::fprintf(stderr, "%d serials differ\n", Failures);
        return 1;
    }
    std::printf("every serial decodes as before\n");
    return 0;
}
