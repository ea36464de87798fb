// Win32 side of the clocks: the system time and the local time.
#include "platform/Platform.h"

void ReadUtcClock(SYSTEMTIME *reading) { GetSystemTime(reading); }

void ReadLocalClock(SYSTEMTIME *reading) { GetLocalTime(reading); }
