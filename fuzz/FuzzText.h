// The field writers' texts as strings, for the fuzz targets to compare.
#pragma once

#include <initializer_list>
#include <string>

#include "fields/FieldText.h"

// Returns FormatText's text for format and args, written into capacity
// bytes; cut tells whether anything had to be left out.
inline std::string Formatted(const char *format, std::initializer_list<FormatArg> args, std::size_t capacity,
                             bool &cut) {
    std::string text(capacity, '\x7f');
    TextBuffer out = TextOver(text.data(), text.size());
    FormatText(out, format, args);
    cut = out.cut;
    text.resize(out.length);
    return text;
}

// The same in room for any of the dialog's fields.
inline std::string Formatted(const char *format, std::initializer_list<FormatArg> args) {
    bool cut = false;
    return Formatted(format, args, 1024, cut);
}

inline std::string DateText(const SYSTEMTIME &record) {
    char text[64];
    TextBuffer out = TextOver(text);
    FormatDate(out, record);
    return std::string(TextOf(out));
}

inline std::string TimeText(const SYSTEMTIME &record) {
    char text[64];
    TextBuffer out = TextOver(text);
    FormatTime(out, record);
    return std::string(TextOf(out));
}
