// The recalculation with its calendar conversions replaceable: internal to
// the engine and its tests.
#pragma once

#include "engine/Recalculate.h"
#include "platform/SystemTime.h"

// The calendar conversions that a recalculation may see fail. Recalculate
// uses StandardCalendarCalls; a test hands RecalculateWith a table with one
// entry replaced to drive a step into its failure, which no typed text can
// do once the range guards hold.
struct CalendarCalls {
    double (*dateToJD)(const SYSTEMTIME &record);
    SYSTEMTIME (*jdToDate)(double jd);
    double (*yearToJD)(double year);
    double (*jdToYear)(double jd);
    double (*julianDateToJD)(const SYSTEMTIME &julianRecord);
    SYSTEMTIME (*toJulianCalendar)(const SYSTEMTIME &record);
};
extern const CalendarCalls StandardCalendarCalls;

// Recalculate with the given conversions. Never throws.
void RecalculateWith(const ConverterContext &context, int index, const CalendarCalls &calls);
