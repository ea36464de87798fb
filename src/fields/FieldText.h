// The text forms of the dialog's fields and the rules that read them back.
// The writers append to a TextBuffer over the caller's storage and the
// readers take views: nothing here allocates.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "fields/TextBuffer.h"
#include "platform/SystemTime.h"

// The decimal separator of the user's locale, read once when the module is
// loaded ('.' when it cannot be read). Printing and reading reals use it.
extern char DecimalSeparator;

void FormatDate(TextBuffer &out, const SYSTEMTIME &record);  // appends "05.01. 2000"
void FormatTime(TextBuffer &out, const SYSTEMTIME &record);  // appends "07:05"
// Returns "Sat", a name in static storage; ConversionError on an invalid date.
std::string_view FormatWeekday(const SYSTEMTIME &record);
// Returns the name of a weekday 0 (Sunday) to 6, as JDToDate fills in
// wDayOfWeek: WeekdayName(6) is "Sat"; any other number gives "".
std::string_view WeekdayName(int weekday);

// One argument of FormatText: a 32-bit integer for %d, a real for %f.
struct FormatArg {
    FormatArg(std::int32_t value) : isReal(false), integer(value), real(0) {}
    FormatArg(double value) : isReal(true), integer(0), real(value) {}
    bool isReal;
    std::int32_t integer;
    double real;
};

// Appends format with each "%[width][.precision]d|f" replaced by the next
// argument: FormatText(out, "%13.4f", {2451545.0}) appends " 2451545.0000".
// f rounds to 18 significant digits, then half away from zero. Never fails:
// a missing argument prints nothing, an integer for f prints as a real, a
// real for d is cut toward zero and saturated, a non-finite f prints only
// the padding; widths are capped at 511, f precisions at 18; what does not
// fit out is cut (FormatText.cpp).
void FormatText(TextBuffer &out, const char *format, std::initializer_list<FormatArg> args);

// One conversion of FormatText without the format text: FormatInteger(out,
// v, 3, -1) appends what FormatText(out, "%3d", {v}) does, FormatReal(out,
// x, 13, 4) what "%13.4f" does. A width or precision below 0 is none (f
// then has 6 decimals, as FormatText's "%f").
void FormatInteger(TextBuffer &out, std::int32_t value, int width, int precision);
void FormatReal(TextBuffer &out, double value, int width, int precision);

std::int32_t ParseInteger(std::string_view text);  // ConversionError on failure
// Extended precision; may lie beyond the double range ("1e600"), so callers
// that keep a double round it and check the range. ConversionError on failure.
long double ParseReal(std::string_view text);
// ParseReal's value rounded to double, an infinity beyond the double range;
// false, value untouched, where ParseReal fails (ParseNumbers.cpp).
bool ParseRealAsDouble(std::string_view text, double &value);
// Both return a view into text.
std::string_view TrimBlanks(std::string_view text);
std::string_view SubText(std::string_view text, int start, int length);
