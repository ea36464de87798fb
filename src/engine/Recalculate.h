// Recalculation of every converter field from the one the user activated,
// and the clipboard export.
#pragma once

#include <cstddef>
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

// The clipboard export's buffer: 511 characters and the terminator.
constexpr std::size_t ClipboardBufferSize = DialogDataSize;

// Writes the text "&Copy" puts on the clipboard into text and returns it:
// items 1 to ItemWolf, one line per dialog row, lines joined by CR LF, at
// most 511 characters.
std::string_view ClipboardText(const FarDialogItem *items, char (&text)[ClipboardBufferSize]);
