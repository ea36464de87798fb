// The texts of the dialog's items: read as views, written in place.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "fields/TextBuffer.h"
#include "plugin/PluginApi.h"

// Returns ItemText(item) for an item whose first ShortItemTextLimit bytes
// hold no terminator.
constexpr std::size_t ShortItemTextLimit = 16;
static_assert(sizeof(FarDialogItem::Data) == DialogDataSize && DialogDataSize >= ShortItemTextLimit);
std::string_view LongItemText(const FarDialogItem &item);

// Returns an item's text, read within its Data field: a Data field that the
// host left without a terminator ends at its last byte.
inline std::string_view ItemText(const FarDialogItem &item) {
#if defined(__SSE2__)
    // Most texts end within their first 16 bytes: the terminator among them
    // is found by one compare (SSE2, which both of our x86 targets have),
    // and only a longer text is measured past them.
    const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i *>(item.Data));
    const unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(head, _mm_setzero_si128())));
    if (zeros != 0) return {item.Data, static_cast<std::size_t>(__builtin_ctz(zeros))};
    return LongItemText(item);
#else
    const void *terminator = std::memchr(item.Data, '\0', ShortItemTextLimit);
    if (terminator != nullptr)
        return {item.Data, static_cast<std::size_t>(static_cast<const char *>(terminator) - item.Data)};
    return LongItemText(item);
#endif
}

// Writes text into an item's Data, cut to 511 characters, with its terminator.
void SetItemText(FarDialogItem &item, std::string_view text);

// Empties an item's text: SetItemText(item, {}) as one store of its
// terminator, for the message line that every good recalculation clears.
inline void ClearItemText(FarDialogItem &item) { item.Data[0] = '\0'; }

// Writes text into a buffer of size bytes, cut to size - 1 characters, with
// its terminator: SetItemText for any fixed text buffer. A size of 0 writes
// nothing.
void SetBufferText(char *buffer, std::size_t size, std::string_view text);

// Empties an item's text and returns a buffer that writes it in place:
// FormatText(ItemTextBuffer(item), ...) leaves the item holding the result.
inline TextBuffer ItemTextBuffer(FarDialogItem &item) { return TextOver(item.Data); }

// Appends label to destination without its first '&' (the hotkey mark).
void StripHotkey(TextBuffer &destination, std::string_view label);
