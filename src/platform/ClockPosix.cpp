// POSIX side of the clocks: the real-time clock, as UTC and as local time.
#include "platform/Platform.h"

#include <time.h>

namespace {

void FillRecord(const struct tm &fields, long nanoseconds, SYSTEMTIME *reading) {
    reading->wYear = static_cast<WORD>(fields.tm_year + 1900);
    reading->wMonth = static_cast<WORD>(fields.tm_mon + 1);
    reading->wDayOfWeek = static_cast<WORD>(fields.tm_wday);
    reading->wDay = static_cast<WORD>(fields.tm_mday);
    reading->wHour = static_cast<WORD>(fields.tm_hour);
    reading->wMinute = static_cast<WORD>(fields.tm_min);
    // A leap second shows as :59, as the Windows clock never shows :60.
    reading->wSecond = static_cast<WORD>(fields.tm_sec > 59 ? 59 : fields.tm_sec);
    reading->wMilliseconds = static_cast<WORD>(nanoseconds / 1000000);
}

}  // namespace

void ReadUtcClock(SYSTEMTIME *reading) {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm fields {};
    gmtime_r(&now.tv_sec, &fields);
    FillRecord(fields, now.tv_nsec, reading);
}

void ReadLocalClock(SYSTEMTIME *reading) {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm fields {};
    localtime_r(&now.tv_sec, &fields);
    FillRecord(fields, now.tv_nsec, reading);
}
