// ReadUtcClock and ReadLocalClock for the test programs: defined here, they
// keep the platform's clock file out of the link.
#include "TestClocks.h"

#include "platform/Platform.h"

ClockReading TestUtcClock = nullptr;
ClockReading TestLocalClock = nullptr;

void ReadUtcClock(SYSTEMTIME *reading) {
    *reading = SYSTEMTIME{};
    if (TestUtcClock != nullptr) TestUtcClock(reading);
}

void ReadLocalClock(SYSTEMTIME *reading) {
    *reading = SYSTEMTIME{};
    if (TestLocalClock != nullptr) TestLocalClock(reading);
}
