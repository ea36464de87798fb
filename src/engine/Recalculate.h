// Recalculation of every converter field from the one the user activated,
// and the clipboard export.
#pragma once

#include <string>

#include "plugin/PluginApi.h"

// Item indices of the converter dialog, in the order the items are built.
enum ConverterItem : int {
    ItemFrame = 0,
    ItemDateUTC = 2,
    ItemTimeUTC = 3,
    ItemDowUTC = 4,
    ItemDateLoc = 6,
    ItemTimeLoc = 7,
    ItemDowLoc = 8,
    ItemDateJul = 10,
    ItemJD = 12,
    ItemCarRot = 14,
    ItemCMLong = 16,
    ItemYear = 18,
    ItemWolf = 20,
    ItemNow = 21,
    ItemCopy = 22,
    ItemMessage = 23,
    ConverterItemCount = 24,
};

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

// Appends label to destination without its first '&' (the hotkey mark).
void StripHotkey(std::string &destination, const char *label);

// Returns the text "&Copy" puts on the clipboard: items 1 to ItemWolf, one
// line per dialog row, lines joined by CR LF, at most 511 characters.
std::string ClipboardText(const FarDialogItem *items);
