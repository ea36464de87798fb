// A text written in place into storage that the caller owns: a dialog
// item's Data, the clipboard buffer, an array on the stack. The field
// writers append to it, so that no text of the dialog needs the heap.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

// data[0, length) and a terminating zero, at most capacity - 1 characters.
// Whatever does not fit is left out and sets cut; a capacity of 0 holds
// nothing, not even the terminator.
struct TextBuffer {
    char *data;
    std::size_t capacity;  // bytes at data, the terminator's included
    std::size_t length;    // [0, capacity - 1]
    bool cut;              // something was left out
};

// Returns an empty buffer over data[0, capacity), its terminator written:
// TextOver(item.Data, sizeof item.Data).
inline TextBuffer TextOver(char *data, std::size_t capacity) {
    if (capacity > 0) data[0] = '\0';
    return TextBuffer{data, capacity, 0, false};
}

template <std::size_t Capacity>
TextBuffer TextOver(char (&data)[Capacity]) {
    return TextOver(data, Capacity);
}

// Returns the text written so far: TextOf(buffer) after AppendText(buffer,
// "ab") is "ab".
inline std::string_view TextOf(const TextBuffer &buffer) { return {buffer.data, buffer.length}; }

// Returns how many of count more characters fit, and notes a cut.
inline std::size_t RoomFor(TextBuffer &buffer, std::size_t count) {
    const std::size_t room = buffer.capacity > buffer.length ? buffer.capacity - 1 - buffer.length : 0;
    if (count <= room) return count;
    buffer.cut = true;
    return room;
}

// Appends text, cut at the capacity. text must not lie in the buffer.
inline void AppendText(TextBuffer &buffer, std::string_view text) {
    const std::size_t count = RoomFor(buffer, text.size());
    char *const end = buffer.data + buffer.length;
    // The field texts are a few characters: a loop beats a call there.
    if (count <= 16) {
        for (std::size_t i = 0; i < count; ++i) end[i] = text[i];
    } else {
        std::memcpy(end, text.data(), count);
    }
    buffer.length += count;
    if (buffer.capacity > 0) buffer.data[buffer.length] = '\0';
}

// Appends count copies of c, cut at the capacity.
inline void AppendRepeated(TextBuffer &buffer, char c, std::size_t count) {
    count = RoomFor(buffer, count);
    if (count > 0) std::memset(buffer.data + buffer.length, c, count);
    buffer.length += count;
    if (buffer.capacity > 0) buffer.data[buffer.length] = '\0';
}
