// The field writers' texts as strings, for tests to compare.
#pragma once

#include <initializer_list>
#include <string>

#include "fields/FieldText.h"

// Room for any text the tests format: far more than a dialog item holds,
// so that nothing is ever cut here.
constexpr std::size_t TestTextCapacity = 1 << 16;

// Returns FormatText's text for format and args.
inline std::string Formatted(const char *format, std::initializer_list<FormatArg> args) {
    std::string text(TestTextCapacity, '\x7f');
    TextBuffer out = TextOver(text.data(), text.size());
    FormatText(out, format, args);
    text.resize(out.length);
    return text;
}

// Returns FormatDate's text.
inline std::string DateText(const SYSTEMTIME &record) {
    char text[64];
    TextBuffer out = TextOver(text);
    FormatDate(out, record);
    return std::string(TextOf(out));
}

// Returns FormatTime's text.
inline std::string TimeText(const SYSTEMTIME &record) {
    char text[64];
    TextBuffer out = TextOver(text);
    FormatTime(out, record);
    return std::string(TextOf(out));
}
