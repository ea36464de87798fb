/*
 * Turns one command-line or batch input into the texts and item numbers that DialogDriver types
 * into the converter's dialog. A date input runs through a cursor that tries the dialog's own
 * form, then ISO, then an optional time and suffix, and both forms end in the same fixed columns.
 * Only layout is checked here, so "99.99.2000" passes and the converter judges it. The readers
 * rely on MakeDateTimeInput having cleared the input and the error first. Numbers are mostly
 * handled inline in the header, which calls in here for refusals and separator changes.
 */
#include "InputForms.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct NamedKind {
    const char *name;
    InputKind kind;
};

// One row per --from value.
const NamedKind InputKinds[] = {
    {"jd", InputKind::JD},         {"utc", InputKind::UTC},       {"local", InputKind::Local},
    {"julian", InputKind::Julian}, {"carrot", InputKind::CarRot}, {"year", InputKind::Year},
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A cursor over the input text: each reader advances it on success only.
struct Cursor {
    std::string_view text;
    // Never passes text.size(), so the subtraction in Digits cannot wrap.
    std::size_t at = 0;

    bool AtEnd() const { return at == text.size(); }
    bool Take(char c) {
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    // Exactly `count` digits, copied to `out`.
    bool Digits(std::size_t count, char *out) {
        if (text.size() - at < count) return false;
        for (std::size_t i = 0; i < count; ++i) {
            // All digits are checked before one is copied, so a failed call leaves both `out` and
            // the cursor as they were.
            if (!IsDigit(text[at + i])) return false;
        }
        for (std::size_t i = 0; i < count; ++i) out[i] = text[at + i];
        at += count;
        return true;
    }
    // The longest run of digits, at most `most` of them.
    std::size_t DigitRun(std::size_t most) const {
        std::size_t count = 0;
        while (at + count < text.size() && count <= most && IsDigit(text[at + count])) ++count;
        return count;
    }
};

// A year of 4 or 5 digits with an optional sign, written into the five year
// columns as the dialog shows years: " 2000", "-0044", "12000". Sets error
// when the digits are there but do not fit the columns.
bool ReadYear(Cursor &cursor, char *columns, std::string &error) {
    Cursor start = cursor;
    char sign = cursor.Take('-') ? '-' : cursor.Take('+') ? '+' : ' ';
    std::size_t count = cursor.DigitRun(6);
    if (count < 4) {
        cursor = start;
        return false;
    }
    // A minus sign takes the first of the five columns, so "-12000" would need six; "+12000" fits
    // because the plus is not written.
    if (count > 5 || (count == 5 && sign == '-')) {
        // Only a year that stands where a year stands is too wide; other digit runs are no date.
        std::size_t after = cursor.at + count;
        // "123456-01-01" gets the width message, while "1234567.5" leaves error empty and is later
        // reported as no date at all.
        if (after == cursor.text.size() || cursor.text[after] == '-' || cursor.text[after] == ' ' ||
            cursor.text[after] == 'T')
            error = "the year does not fit the dialog's five year columns (-9999 to 99999)";
        cursor = start;
        return false;
    }
    if (count == 5) {
        cursor.Digits(5, columns);
    } else {
        // A plus is dropped here: "+2000" becomes " 2000", the same columns as "2000".
        columns[0] = sign == '-' ? '-' : ' ';
        cursor.Digits(4, columns + 1);
    }
    return true;
}

// "hh:mm", the time field's text.
bool ReadTime(Cursor &cursor, char *time) {
    // Writes five characters and no terminator; the sixth byte is still zero from ClearFieldInput.
    Cursor start = cursor;
    if (cursor.Digits(2, time) && cursor.Take(':') && cursor.Digits(2, time + 3)) {
        time[2] = ':';
        return true;
    }
    cursor = start;
    return false;
}

// "dd.mm.yyyy" or "dd.mm. yyyy", the dialog's own form.
bool ReadDialogDate(Cursor &cursor, char *date, std::string &error) {
    // A failed attempt may leave digits in `date`, as "20" from "2000-01-01"; ReadIsoDate then
    // overwrites all eleven columns when it succeeds.
    Cursor start = cursor;
    if (cursor.Digits(2, date) && cursor.Take('.') && cursor.Digits(2, date + 3) && cursor.Take('.')) {
        date[2] = '.';
        date[5] = '.';
        cursor.Take(' ');
        if (ReadYear(cursor, date + 6, error)) return true;
    }
    cursor = start;
    return false;
}

// "yyyy-mm-dd", with an optional sign and a fifth year digit.
bool ReadIsoDate(Cursor &cursor, char *date, std::string &error) {
    Cursor start = cursor;
    // Parts are read in ISO order but stored in the dialog's: "2000-01-02" gives "02.01. 2000".
    if (ReadYear(cursor, date + 6, error) && cursor.Take('-') && cursor.Digits(2, date + 3) && cursor.Take('-') &&
        cursor.Digits(2, date)) {
        date[2] = '.';
        date[5] = '.';
        return true;
    }
    cursor = start;
    return false;
}

constexpr const char *DateForms = "want dd.mm.yyyy [hh:mm] or yyyy-mm-dd[Thh:mm]";

bool ReadDateTime(InputKind kind, std::string_view text, FieldInput &input, std::string &error) {
    Cursor cursor{text};
    bool iso = false;
    if (!ReadDialogDate(cursor, input.date, error)) {
        // An error set at this point means a date was recognised but its year is too wide, so the
        // ISO form is not tried and the message stays.
        if (!error.empty()) return false;
        if (!ReadIsoDate(cursor, input.date, error)) {
            if (error.empty()) error = "not a date: " + QuoteInput(text) + " (" + DateForms + ")";
            return false;
        }
        iso = true;
    }
    bool timeGiven = false;
    // Once the blank or T is taken a time must follow. T counts only after an ISO date, so
    // "01.01.2000T12:00" ends as unexpected text.
    if (cursor.Take(' ') || (iso && cursor.Take('T'))) {
        if (!ReadTime(cursor, input.time)) {
            error = "not a time after the date: " + QuoteInput(text) + " (want hh:mm)";
            return false;
        }
        timeGiven = true;
    } else {
        // A date alone means midnight.
        std::snprintf(input.time, sizeof input.time, "00:00");
    }
    // Tested before the general check for leftover text so that "12:00:30" gets a message naming
    // the seconds.
    if (timeGiven && cursor.Take(':')) {
        error = "seconds do not fit the dialog's minute field: " + QuoteInput(text);
        return false;
    }
    // Z changes none of the texts and is accepted without a time too, as in "2000-01-01Z".
    if (cursor.Take('Z')) {
        if (kind == InputKind::Local) {
            error = "a local time cannot end in Z (UTC): " + QuoteInput(text) + "; use --from utc";
            return false;
        }
    } else if (timeGiven && (cursor.Take('+') || cursor.Take('-'))) {
        error = "time-zone offsets are not read: " + QuoteInput(text) + "; give UTC with --from utc";
        return false;
    }
    if (!cursor.AtEnd()) {
        error = "unexpected text after the date: " + QuoteInput(text) + " (" + DateForms + ")";
        return false;
    }
    return true;
}

// No texts to give: every item -1, as a refused input leaves it.
void ClearFieldInput(FieldInput &input) {
    input.dateItem = -1;
    input.timeItem = -1;
    // Zeroing supplies the terminators that the date and time readers do not write.
    std::memset(input.date, 0, sizeof input.date);
    std::memset(input.time, 0, sizeof input.time);
    input.numberItem = -1;
    input.number = {};
    input.closeWith = -1;
}

}  // namespace

bool ParseInputKind(std::string_view name, InputKind &kind) {
    for (const NamedKind &row : InputKinds) {
        if (name == row.name) {
            kind = row.kind;
            return true;
        }
    }
    return false;
}

bool MakeDateTimeInput(InputKind kind, std::string_view text, FieldInput &input, std::string &error) {
    ClearFieldInput(input);
    error.clear();
    if (text.empty()) {
        error = "empty input";
        return false;
    }
    if (!ReadDateTime(kind, text, input, error)) return false;
    // Items are set only after the whole text was read, so a refused input keeps them at -1. A
    // Julian date is paired with the UTC time item.
    input.dateItem = kind == InputKind::UTC ? ItemDateUTC : kind == InputKind::Local ? ItemDateLoc : ItemDateJul;
    input.timeItem = kind == InputKind::Local ? ItemTimeLoc : ItemTimeUTC;
    input.closeWith = input.dateItem;
    return true;
}

bool RefuseNumber(std::string_view text, FieldInput &input, std::string &error) {
    ClearFieldInput(input);
    error = text.empty() ? "empty input" : TooLongMessage(text.size());
    return false;
}

// `out` needs room for text.size() bytes and gets no terminator. With a comma, "2451545.0" becomes
// "2451545,0"; the result points into `text` or `out` and lasts only as long as that does.
std::string_view WithSeparator(std::string_view text, char separator, char *out) {
    if (text.find('.') == std::string_view::npos) return text;
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = text[i] == '.' ? separator : text[i];
    return std::string_view(out, text.size());
}

std::string TooLongMessage(std::size_t length) {
    // One byte of the field is kept for the terminating zero.
    return "the value is " + std::to_string(length) + " bytes long; a field holds at most " +
           std::to_string(DialogDataSize - 1);
}

std::string QuoteInput(std::string_view text) {
    constexpr std::size_t Shown = 40;
    std::string quoted = "\"";
    for (std::size_t i = 0; i < text.size() && i < Shown; ++i) {
        // Without the cast, a byte from 0x80 up could be negative and print as more than two hex
        // digits.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            quoted += escape;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    // The dots stand outside the closing quote, so they cannot be taken for input.
    quoted += text.size() > Shown ? "\"..." : "\"";
    return quoted;
}
