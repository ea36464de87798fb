// The texts of the dialog's items.
#include "engine/ItemText.h"

#include <cstring>

std::string_view ItemText(const FarDialogItem &item) { return {item.Data, strnlen(item.Data, DialogDataSize)}; }

void SetBufferText(char *buffer, std::size_t size, std::string_view text) {
    if (size == 0) return;
    std::size_t length = text.size() < size ? text.size() : size - 1;
    if (length > 0) std::memmove(buffer, text.data(), length);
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
