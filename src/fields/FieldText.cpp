// The fixed text forms of the dialog (date, time, weekday), the decimal
// separator, and the helpers that cut and trim field texts.
// FormatText lives in FormatText.cpp, the number readers in ParseNumbers.cpp.
#include "fields/FieldText.h"

#include <cstddef>
#include <cstring>

#include "fields/DigitPairs.h"
#include "fields/TextScan.h"
#include "mCalendar/mCalendar.h"
#include "platform/Platform.h"

// Read once while the module is loaded, before the host calls any entry
// point; nothing writes it afterwards (tests set it and restore it).
char DecimalSeparator = LocaleDecimalSeparator();

namespace {

// Weekday names, Sunday first, as RecordWeekday counts.
// A row is a three-letter name in the host's single-byte texts.
constexpr std::string_view WeekdayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr int WeekdayCount = sizeof WeekdayNames / sizeof WeekdayNames[0];
static_assert(WeekdayCount == 7, "one name per day of the week");

constexpr std::size_t DateLength = 11;  // "05.01. 2000"
constexpr std::size_t TimeLength = 5;   // "07:05"

// FormatDate and FormatTime for any record fields, or where out is nearly
// full: by the formats. Kept out of them, so that their usual path needs no
// stack of its own.
[[gnu::noinline]] void AppendAnyDate(TextBuffer &out, std::int32_t day, std::int32_t month, std::int32_t year) {
    // Years below -9999 need a fifth digit beside the sign: mark them instead.
    if (year < -9999) FormatText(out, "%2.2d.%2.2d.?    ", {day, month});
    else FormatText(out, "%2.2d.%2.2d.%5.4d", {day, month, year});
}

[[gnu::noinline]] void AppendAnyTime(TextBuffer &out, std::int32_t hour, std::int32_t minute) {
    FormatText(out, "%2.2d:%2.2d", {hour, minute});
}

}  // namespace

// Appends "dd.mm.yyyyy": the day and month as two digits, the year in five
// columns (a blank or "-" and four digits, five digits from 10000 on, or
// "?    " below -9999). FormatDate(out, 5 January 2000) appends
// "05.01. 2000". Day and month are read unsigned, the year signed; nothing
// fails.
void FormatDate(TextBuffer &out, const SYSTEMTIME &record) {
    const std::int32_t day = record.wDay;                               // [0, 65535]
    const std::int32_t month = record.wMonth;                           // [0, 65535]
    const std::int32_t year = static_cast<std::int16_t>(record.wYear);  // [-32768, 32767]
    // Every real date, in place when it fits (as nearly always): column by
    // column, the text that the formats below give.
    if (day < 100 && month < 100 && year >= -9999 && out.length + DateLength < out.capacity) {
        char *const text = out.data + out.length;
        const std::int32_t magnitude = year < 0 ? -year : year;  // [0, 32767]
        const std::int32_t lastFour = magnitude % 10000;         // [0, 9999]
        WriteTwoDigits(day, text);
        text[2] = '.';
        WriteTwoDigits(month, text + 3);
        text[5] = '.';
        // The fifth column: the sign, or the ten-thousands from 10000 on.
        text[6] = magnitude >= 10000 ? static_cast<char>('0' + magnitude / 10000) : year < 0 ? '-' : ' ';
        WriteTwoDigits(lastFour / 100, text + 7);
        WriteTwoDigits(lastFour % 100, text + 9);
        text[DateLength] = '\0';
        out.length += DateLength;
        return;
    }
    AppendAnyDate(out, day, month, year);
}

// Appends "hh:mm"; seconds and milliseconds are not shown.
// FormatTime(out, 07:05:59) appends "07:05".
void FormatTime(TextBuffer &out, const SYSTEMTIME &record) {
    const std::int32_t hour = record.wHour;      // [0, 65535]
    const std::int32_t minute = record.wMinute;  // [0, 65535]
    // Every real time, in place when it fits: the text that the format
    // below gives.
    if (hour < 100 && minute < 100 && out.length + TimeLength < out.capacity) {
        char *const text = out.data + out.length;
        WriteTwoDigits(hour, text);
        text[2] = ':';
        WriteTwoDigits(minute, text + 3);
        text[TimeLength] = '\0';
        out.length += TimeLength;
        return;
    }
    AppendAnyTime(out, hour, minute);
}

// Returns the three-letter proleptic Gregorian weekday of the record's date,
// for every signed 16-bit year: 1 January 2000 gives "Sat". The time of day
// does not change the result but must be valid. Fails with ConversionError
// on an invalid date or time (month, day within the month, hour, minute,
// second, milliseconds).
std::string_view FormatWeekday(const SYSTEMTIME &record) {
    return WeekdayName(RecordWeekday(record));  // [0, 6], 0 = Sunday
}

std::string_view WeekdayName(int weekday) {
    // A number outside the week names no day; it must not read past the table.
    return weekday >= 0 && weekday < WeekdayCount ? WeekdayNames[weekday] : std::string_view();
}

// Returns the part of text without its leading and trailing characters of code 0 to 32;
// codes 128 and above stay. TrimBlanks(" -44 ") gives "-44".
std::string_view TrimBlanks(std::string_view text) {
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && IsBlankOrControl(text[first])) ++first;
    while (end > first && IsBlankOrControl(text[end - 1])) --end;
    return text.substr(first, end - first);
}

// Returns at most length characters of text from the 1-based position start.
// A start below 1 counts as 1; a start past the end or a negative length
// gives "". SubText("05.01. 2000", 7, 6) gives " 2000".
std::string_view SubText(std::string_view text, int start, int length) {
    if (length <= 0) return {};
    const std::size_t first = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    if (first >= text.size()) return {};
    return text.substr(first, static_cast<std::size_t>(length));
}
