/*
 * Recognises a pasted date in one of two forms, year first with '-' or day first with '.', and
 * hands back its numbers as the digits that were typed. ReadPastedMoment trims the text and tries
 * ReadIso, then ReadDotted; both are built from small readers that advance a shared cursor and
 * report failure at the first mismatch. Only the shape and the number of digits are checked, not
 * whether the day or hour exists.
 */
#include "DatePaste.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads 1 to `most` digits at the cursor into `digits`.
bool ReadDigits(const char *&cursor, const char *end, std::size_t least, std::size_t most, std::string &digits) {
    const char *start = cursor;
    while (cursor < end && IsDigit(*cursor) && static_cast<std::size_t>(cursor - start) < most) ++cursor;
    // A run longer than `most` fails as a whole instead of being split: with most = 2, "123" is
    // refused, not read as "12" with "3" left over.
    if (static_cast<std::size_t>(cursor - start) < least || (cursor < end && IsDigit(*cursor))) {
        cursor = start;
        return false;
    }
    digits.assign(start, cursor);
    return true;
}

bool ReadChar(const char *&cursor, const char *end, char wanted) {
    if (cursor >= end || *cursor != wanted) return false;
    ++cursor;
    return true;
}

void SkipBlanks(const char *&cursor, const char *end) {
    while (cursor < end && (*cursor == ' ' || *cursor == '\t')) ++cursor;
}

// "12:00", "12:00:30", "12:00:30.5": hours and minutes kept.
bool ReadTime(const char *&cursor, const char *end, PastedMoment &moment) {
    std::string seconds;
    if (!ReadDigits(cursor, end, 1, 2, moment.hour) || !ReadChar(cursor, end, ':') ||
        !ReadDigits(cursor, end, 2, 2, moment.minute))
        return false;
    if (ReadChar(cursor, end, ':')) {
        if (!ReadDigits(cursor, end, 2, 2, seconds)) return false;
        // The fraction overwrites the seconds in the same string, as neither is kept; they are
        // read only to check their form and move past them.
        if (ReadChar(cursor, end, '.') && !ReadDigits(cursor, end, 1, 9, seconds)) return false;
    }
    moment.hasTime = true;
    return true;
}

bool ReadSignedYear(const char *&cursor, const char *end, std::string &year) {
    std::string sign;
    if (cursor < end && (*cursor == '-' || *cursor == '+')) sign = *cursor++;
    if (!ReadDigits(cursor, end, 1, 5, year)) return false;
    // The sign goes back in front of the digits, so "-44" stays "-44" and a typed '+' is kept too.
    year.insert(0, sign);
    return true;
}

// Year-month-day, then optionally "T" or blanks and the time.
bool ReadIso(const char *cursor, const char *end, PastedMoment &moment) {
    if (!ReadSignedYear(cursor, end, moment.year) || !ReadChar(cursor, end, '-') ||
        !ReadDigits(cursor, end, 1, 2, moment.month) || !ReadChar(cursor, end, '-') ||
        !ReadDigits(cursor, end, 1, 2, moment.day))
        return false;
    if (cursor < end && (*cursor == 'T' || *cursor == ' ')) {
        ++cursor;
        SkipBlanks(cursor, end);
        if (!ReadTime(cursor, end, moment)) return false;
    }
    // Anything left over makes the whole text fail, so a date inside a sentence is not picked out.
    return cursor == end;
}

// Day.month.year as the dialog shows it, the year perhaps after a blank,
// then optionally blanks and the time.
bool ReadDotted(const char *cursor, const char *end, PastedMoment &moment) {
    if (!ReadDigits(cursor, end, 1, 2, moment.day) || !ReadChar(cursor, end, '.') ||
        !ReadDigits(cursor, end, 1, 2, moment.month) || !ReadChar(cursor, end, '.'))
        return false;
    SkipBlanks(cursor, end);
    if (!ReadSignedYear(cursor, end, moment.year)) return false;
    // ReadDigits has taken the whole run of year digits, so a time can only follow after a blank.
    if (cursor < end) {
        SkipBlanks(cursor, end);
        if (!ReadTime(cursor, end, moment)) return false;
    }
    return cursor == end;
}

}  // namespace

bool ReadPastedMoment(std::string_view text, PastedMoment &moment) {
    std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return false;
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    PastedMoment read;
    if (!ReadIso(text.data(), text.data() + text.size(), read)) {
        // ReadIso may have filled some fields before it failed: for "1.1.2000" it has already
        // stored "1" as the year.
        read = PastedMoment{};
        if (!ReadDotted(text.data(), text.data() + text.size(), read)) return false;
    }
    moment = read;
    return true;
}
