// The serial decoder as it was before the floor and the cycles below zero
// shared one truncation of the serial: a frozen copy for the differential
// checks (tests/mCalendar/SerialDecoderTest.cpp, and under wine
// tests/win32/SerialDecoderCheck.cpp). Takes and gives what DecodeSerial does.
#pragma once

#include <cstdint>

#include "mCalendar/RecordParts.h"

namespace legacy {

inline bool OldDecodeSerial(double serial, SYSTEMTIME &record, std::int32_t &recordDay) {
    const std::int32_t cyclesBelowZero = static_cast<std::int32_t>(-serial) / DaysPer400Years + 1;  // [-76, 87]
    const std::int32_t atOrBelowZero = !(serial > 0.0);                                             // [0, 1]
    const std::int32_t cycles = cyclesBelowZero & -atOrBelowZero;                                   // [0, 87]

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

}  // namespace legacy
