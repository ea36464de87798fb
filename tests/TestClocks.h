// The clocks of the test programs, linked in place of the platform's own
// (src/platform/Clock*.cpp): each reading is what the function a test sets
// here gives, and the zero record, which no conversion accepts, when none
// is set.
#pragma once

#include "platform/SystemTime.h"

using ClockReading = void (*)(SYSTEMTIME *reading);

extern ClockReading TestUtcClock;
extern ClockReading TestLocalClock;
