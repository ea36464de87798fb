// Recalculation of every converter field from the one the user activated,
// and the clipboard export.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/SystemTime.h"
#include "plugin/ConverterItemMap.h"
#include "plugin/PluginApi.h"

// What a recalculation works on besides the items: the module's state.
struct ConverterContext {
    FarDialogItem *items;                   // the ConverterItemCount items
    double utcOffsetDays;                   // local time minus UTC, days
    const char *savedLocalDate;             // 11 characters, after captureNow
    const char *savedLocalTime;             // 5 characters, after captureNow
    void (*captureNow)();                   // takes the present local moment
    FARSTDCOPYTOCLIPBOARD copyToClipboard;  // the host's clipboard call
};

// Recomputes every field from the item at index and writes the results, or
// one message and blanks, into the items' texts. Never throws.
void Recalculate(const ConverterContext &context, int index);

// Returns the longitude of the central meridian in whole degrees, 0 to 359,
// for a Carrington rotation number: it falls from 360 to 0 while a rotation
// passes. CentralMeridianLongitude(1957.9959005919) gives 1.
int CentralMeridianLongitude(double rotation);

// Appends label to destination without its first '&' (the hotkey mark).
void StripHotkey(std::string &destination, std::string_view label);

// Returns the text "&Copy" puts on the clipboard: items 1 to ItemWolf, one
// line per dialog row, lines joined by CR LF, at most 511 characters.
std::string ClipboardText(const FarDialogItem *items);

// Returns an item's text, read within its Data field: a Data field that the
// host left without a terminator ends at its last byte.
std::string_view ItemText(const FarDialogItem &item);

// Writes text into an item's Data, cut to 511 characters, with its terminator.
void SetItemText(FarDialogItem &item, std::string_view text);

// Writes text into a buffer of size bytes, cut to size - 1 characters, with
// its terminator: SetItemText for any fixed text buffer. A size of 0 writes
// nothing.
void SetBufferText(char *buffer, std::size_t size, std::string_view text);
