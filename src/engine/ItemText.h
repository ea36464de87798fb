// The texts of the dialog's items: read as views, written in place.
#pragma once

#include <cstddef>
#include <string_view>

#include "fields/TextBuffer.h"
#include "plugin/PluginApi.h"

// Returns an item's text, read within its Data field: a Data field that the
// host left without a terminator ends at its last byte.
std::string_view ItemText(const FarDialogItem &item);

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
