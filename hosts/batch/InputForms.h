// The inputs of `zentrovel convert` and the dialog texts they become. The
// host only reshapes an input into the texts a user would type (the date
// and time in the dialog's columns, a number with the dialog's decimal
// separator); whether the value is a valid instant is the converter's to
// say, through its message line.
#pragma once

#include <string>
#include <string_view>

#include "plugin/ConverterItemMap.h"
#include "plugin/PluginApi.h"

enum class InputKind { JD, UTC, Local, Julian, CarRot, Year };

// Returns true and sets kind for "jd", "utc", "local", "julian", "carrot"
// or "year".
bool ParseInputKind(std::string_view name, InputKind &kind);

// The texts one input puts into the dialog: a date and a time (dateItem,
// timeItem), or one number (numberItem), and the item confirmed with Enter.
// The items not given are -1, and then their texts mean nothing.
// MakeFieldInput sets it member by member: a member added here is set
// there too. `number` may point into numberText, so a FieldInput is not
// copied.
struct FieldInput {
    int dateItem = -1;
    int timeItem = -1;
    char date[12] = {};  // "dd.mm.yyyyy": day, month and the year's five columns
    char time[6] = {};   // "hh:mm"
    int numberItem = -1;
    std::string_view number;              // the input itself, or numberText when its separator changed
    char numberText[DialogDataSize - 1];  // the number with the dialog's separator
    int closeWith = -1;

    FieldInput() = default;
    FieldInput(const FieldInput &) = delete;
    FieldInput &operator=(const FieldInput &) = delete;
};

// Turns one input (already trimmed of surrounding blanks) into the dialog's
// texts. Dates: "dd.mm.yyyy" or "dd.mm. yyyy" as the dialog shows them, or
// ISO 8601 "yyyy-mm-dd" with an optional sign and a fifth year digit, each
// with an optional time "hh:mm" (after a blank, or after "T" in ISO), UTC
// and Julian-calendar times with an optional trailing "Z". Numbers: written
// with "." (or the dialog's own separator), given to the dialog with its
// separator; `number` points into `text` when it needs no change, so it
// lasts as long as `text` does. Returns false with `error` set when the
// input cannot be put into the fields, e.g. for "2000-01-01T12:00:30"
// (seconds do not fit the minute field) or a number longer than a field.
inline bool MakeFieldInput(InputKind kind, std::string_view text, char separator, FieldInput &input,
                           std::string &error);

// Returns the input quoted for a message: at most 40 characters, bytes
// outside printable ASCII as \xNN.
std::string QuoteInput(std::string_view text);

// Returns the message for a value of `length` bytes, too long for a field.
std::string TooLongMessage(std::size_t length);

// ---- MakeFieldInput --------------------------------------------------------
// A number, the input of most batches, is put in place inline; the rest
// goes out of line.

// The date and time kinds: UTC, Local and Julian.
bool MakeDateTimeInput(InputKind kind, std::string_view text, FieldInput &input, std::string &error);

// A number that is empty or longer than a field: no item, and its message.
bool RefuseNumber(std::string_view text, FieldInput &input, std::string &error);

// Returns the number with the dialog's separator for its ".": itself when
// it holds none, else its copy in `out`, which holds a field's text.
std::string_view WithSeparator(std::string_view text, char separator, char *out);

inline bool MakeFieldInput(InputKind kind, std::string_view text, char separator, FieldInput &input,
                           std::string &error) {
    const int item = kind == InputKind::JD       ? ItemJD
                     : kind == InputKind::CarRot ? ItemCarRot
                     : kind == InputKind::Year   ? ItemYear
                                                 : -1;
    if (item < 0) return MakeDateTimeInput(kind, text, input, error);
    if (text.empty() || text.size() > sizeof input.numberText) return RefuseNumber(text, input, error);
    input.dateItem = -1;
    input.timeItem = -1;
    input.numberItem = item;
    input.number = separator == '.' ? text : WithSeparator(text, separator, input.numberText);
    input.closeWith = item;
    error.clear();
    return true;
}
