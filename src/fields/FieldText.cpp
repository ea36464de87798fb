// The fixed text forms of the dialog (date, time, weekday), the decimal
// separator, and the helpers that cut and trim field texts.
// FormatText lives in FormatText.cpp, the number readers in ParseNumbers.cpp.
#include "fields/FieldText.h"

#include <cstddef>

#include "fields/TextScan.h"
#include "mCalendar/mCalendar.h"
#include "platform/Platform.h"

// Read once while the module is loaded, before the host calls any entry
// point; nothing writes it afterwards (tests set it and restore it).
char DecimalSeparator = LocaleDecimalSeparator();

namespace {

// Weekday names, Sunday first, as RecordWeekday counts.
// A row is a three-letter name in the host's single-byte texts.
const char *const WeekdayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr int WeekdayCount = sizeof WeekdayNames / sizeof WeekdayNames[0];
static_assert(WeekdayCount == 7, "one name per day of the week");

}  // namespace

// Returns "dd.mm.yyyyy": the day and month as two digits, the year in five
// columns (a blank or "-" and four digits, five digits from 10000 on, or
// "?    " below -9999). FormatDate(5 January 2000) gives "05.01. 2000".
// Day and month are read unsigned, the year signed; nothing fails.
std::string FormatDate(const SYSTEMTIME &record) {
    const std::int32_t day = record.wDay;      // [0, 65535]
    const std::int32_t month = record.wMonth;  // [0, 65535]
    const std::int32_t year = static_cast<std::int16_t>(record.wYear);  // [-32768, 32767]
    // Years below -9999 need a fifth digit beside the sign: mark them instead.
    if (year < -9999) return FormatText("%2.2d.%2.2d.?    ", {day, month});
    return FormatText("%2.2d.%2.2d.%5.4d", {day, month, year});
}

// Returns "hh:mm"; seconds and milliseconds are not shown.
// FormatTime(07:05:59) gives "07:05".
std::string FormatTime(const SYSTEMTIME &record) {
    const std::int32_t hour = record.wHour;
    const std::int32_t minute = record.wMinute;
    return FormatText("%2.2d:%2.2d", {hour, minute});
}

// Returns the three-letter proleptic Gregorian weekday of the record's date,
// for every signed 16-bit year: 1 January 2000 gives "Sat". The time of day
// does not change the result but must be valid. Fails with ConversionError
// on an invalid date or time (month, day within the month, hour, minute,
// second, milliseconds).
std::string FormatWeekday(const SYSTEMTIME &record) {
    return WeekdayNames[RecordWeekday(record)];  // [0, 6], 0 = Sunday
}

// Returns text without its leading and trailing characters of code 0 to 32;
// codes 128 and above stay. TrimBlanks(" -44 ") gives "-44".
std::string TrimBlanks(std::string_view text) {
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && IsBlankOrControl(text[first])) ++first;
    while (end > first && IsBlankOrControl(text[end - 1])) --end;
    return std::string(text.substr(first, end - first));
}

// Returns at most length characters of text from the 1-based position start.
// A start below 1 counts as 1; a start past the end or a negative length
// gives "". SubText("05.01. 2000", 7, 6) gives " 2000".
std::string SubText(std::string_view text, int start, int length) {
    if (length <= 0) return std::string();
    const std::size_t first = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    if (first >= text.size()) return std::string();
    return std::string(text.substr(first, static_cast<std::size_t>(length)));
}
