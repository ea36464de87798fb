// The texts of the dialog's items.
#include "engine/ItemText.h"

#include <cstdint>
#include <cstring>

std::string_view LongItemText(const FarDialogItem &item) {
    return {item.Data,
            ShortItemTextLimit + strnlen(item.Data + ShortItemTextLimit, DialogDataSize - ShortItemTextLimit)};
}

void SetBufferText(char *buffer, std::size_t size, std::string_view text) {
    if (size == 0) return;
    const std::size_t length = text.size() < size ? text.size() : size - 1;
    // The messages and blanks are a few characters: two loads that cover
    // the text, then two stores, without a call. Both loads come first, so
    // that a text lying in buffer moves whole.
    const char *const from = text.data();
    if (length >= 8 && length <= 16) {
        std::uint64_t head = 0, tail = 0;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + length - 8, 8);
        std::memcpy(buffer, &head, 8);
        std::memcpy(buffer + length - 8, &tail, 8);
    } else if (length >= 4 && length < 8) {
        std::uint32_t head = 0, tail = 0;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + length - 4, 4);
        std::memcpy(buffer, &head, 4);
        std::memcpy(buffer + length - 4, &tail, 4);
    } else if (length > 0 && length < 4) {
        const char first = from[0], middle = from[length / 2], last = from[length - 1];
        buffer[0] = first;
        buffer[length / 2] = middle;
        buffer[length - 1] = last;
    } else if (length > 16) {
        std::memmove(buffer, from, length);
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
