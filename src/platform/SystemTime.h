// The date record of the whole converter: Win32's SYSTEMTIME, declared here
// with the same layout where the platform does not provide it.
#pragma once

#include <cstdint>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
using WORD = std::uint16_t;

// Eight 16-bit fields. wYear is read and written as a signed astronomical
// year (year 0 precedes year 1); wDayOfWeek counts 0 = Sunday .. 6 = Saturday.
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
#endif

static_assert(sizeof(SYSTEMTIME) == 16, "SYSTEMTIME is eight 16-bit fields");
