// The texts of the dialog's items.
#include "engine/ItemText.h"

#include <cstring>

std::string_view ItemText(const FarDialogItem &item) { return {item.Data, strnlen(item.Data, DialogDataSize)}; }

void SetBufferText(char *buffer, std::size_t size, std::string_view text) {
    if (size == 0) return;
    const std::size_t length = text.size() < size ? text.size() : size - 1;
    // The messages and blanks are a few characters: read whole before
    // writing (text may lie in buffer), without a call.
    constexpr std::size_t ShortText = 32;
    if (length <= ShortText) {
        char copy[ShortText];
        for (std::size_t i = 0; i < length; ++i) copy[i] = text[i];
        for (std::size_t i = 0; i < length; ++i) buffer[i] = copy[i];
    } else {
        std::memmove(buffer, text.data(), length);
    }
    buffer[length] = '\0';
}

void SetItemText(FarDialogItem &item, std::string_view text) { SetBufferText(item.Data, sizeof item.Data, text); }

void StripHotkey(TextBuffer &destination, std::string_view label) {
    std::size_t mark = label.find('&');
    if (mark == std::string_view::npos) {
        AppendText(destination, label);
        return;
    }
    AppendText(destination, label.substr(0, mark));
    AppendText(destination, label.substr(mark + 1));
}
