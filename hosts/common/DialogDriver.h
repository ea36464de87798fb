// The driver: a host whose Dialog callback is a program, not a user. At each
// showing of the converter it hands the items, as the module left them, to
// a handler; the handler names texts to write into edit items and the item
// that closes the dialog, exactly as a user's typing and Enter would. The
// module's recalculation then runs as in the file manager, and the handler
// reads every item's text at the next showing.
//
// One module is driven at a time (the callbacks have no other context than
// the module number the module passes back).
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "ModuleLoader.h"
#include "plugin/ConverterItemMap.h"

constexpr int DialogCancelled = -1;  // Dialog's answer for Esc: the opening ends

// How one showing is closed: at most two texts written into edit items (a
// date and a time), then the index Dialog returns.
struct DialogEdit {
    static constexpr int MaxTexts = 2;
    struct Text {
        int item;
        std::string_view text;  // at most DialogDataSize - 1 bytes, no zero byte
    };
    Text texts[MaxTexts];
    int textCount = 0;
    bool tooManyTexts = false;  // a Write beyond MaxTexts: the driver refuses the edit
    int closeWith = DialogCancelled;

    // Adds a text to write; the handler keeps its bytes alive until it returns.
    void Write(int item, std::string_view text);
};

// One showing as the handler sees it.
struct DialogShowing {
    const FarDialogItem *items;  // ConverterItemCount items
    int number;                  // 1 for the first showing of the opening
    std::string_view copied;     // the text given to CopyToClipboard since the last showing
    bool wasCopied;              // whether CopyToClipboard was called since then

    // Returns the item's text, up to its terminator (within the 512 bytes).
    std::string_view Text(int item) const {
        const char *data = items[item].Data;
        return std::string_view(data, strnlen(data, DialogDataSize));
    }
};

using ShowingHandler = std::function<void(const DialogShowing &showing, DialogEdit &edit)>;

// Returns true when a text fits an item's Data: at most 511 bytes, no zero byte.
bool FitsItem(std::string_view text);

// Fills the startup records with the driver's callbacks and calls the
// module's SetStartupInfo. Returns false with `error` set when the module's
// path does not fit the record.
bool StartDriver(const LoadedModule &module, std::string &error);

// Opens the converter (OpenPlugin) and answers every showing with `handler`
// until the handler closes with DialogCancelled. Returns false with `error`
// set when the module broke the plugin interface's contract, the handler
// failed, or an edit could not be written; the dialog was then closed as by
// Esc.
bool DriveOpening(const LoadedModule &module, const ShowingHandler &handler, std::string &error);
