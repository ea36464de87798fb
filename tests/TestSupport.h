// The record builder of every test program: a record from its fields, and
// its text for messages that show want and got.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/SystemTime.h"

inline SYSTEMTIME Record(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0,
                         int weekday = 0) {
    SYSTEMTIME r{};
    r.wYear = static_cast<WORD>(static_cast<std::int16_t>(year));
    r.wMonth = static_cast<WORD>(month);
    r.wDayOfWeek = static_cast<WORD>(weekday);
    r.wDay = static_cast<WORD>(day);
    r.wHour = static_cast<WORD>(hour);
    r.wMinute = static_cast<WORD>(minute);
    r.wSecond = static_cast<WORD>(second);
    r.wMilliseconds = static_cast<WORD>(ms);
    return r;
}

// "2000-01-01 12:00:00.000 w6".
inline std::string Show(const SYSTEMTIME &r) {
    char text[64];
    std::snprintf(text, sizeof text, "%d-%02u-%02u %02u:%02u:%02u.%03u w%u", static_cast<std::int16_t>(r.wYear),
                  r.wMonth, r.wDay, r.wHour, r.wMinute, r.wSecond, r.wMilliseconds, r.wDayOfWeek);
    return text;
}

// A double with the 17 significant digits that tell it apart: "0.10000000000000001".
inline std::string ShowReal(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

// True when every field, the weekday included, is the same (eight 16-bit
// fields, no padding).
inline bool SameRecord(const SYSTEMTIME &a, const SYSTEMTIME &b) { return std::memcmp(&a, &b, sizeof a) == 0; }
static_assert(sizeof(SYSTEMTIME) == 16, "eight 16-bit fields");
