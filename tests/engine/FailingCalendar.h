// Calendar conversions that fail where a test wants them to, for the steps
// no typed text reaches once the range guards hold. The engine's test
// program is linked with --wrap for these four conversions, so that every
// call from another file, the recalculation's included, comes here first:
// a conversion fails while armed and is the real one otherwise.
#pragma once

#include <cmath>

struct CalendarFailures {
    double jdToDateAt = NAN;        // the decoding of a Julian Day fails for exactly this argument
    bool toJulianCalendar = false;  // the Julian-calendar date of a decoded instant
    bool yearToJD = false;
    bool jdToYear = false;  // the fractional year of a decoded instant
};

// What fails now; the engine fixture disarms it before every test.
extern CalendarFailures FailingCalendar;
