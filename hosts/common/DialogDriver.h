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
#include <cstdint>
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
    void Write(int item, std::string_view text) {
        if (textCount < MaxTexts) texts[textCount++] = {item, text};
        else tooManyTexts = true;
    }
};

// One showing as the handler sees it.
struct DialogShowing {
    const FarDialogItem *items;  // ConverterItemCount items
    int number;                  // 1 for the first showing of the opening
    std::string_view copied;     // the text given to CopyToClipboard since the last showing
    bool wasCopied;              // whether CopyToClipboard was called since then

    // Returns the item's text, up to its terminator (within the 512 bytes).
    std::string_view Text(int item) const { return Text(items[item].Data); }
    // Returns true when the item's text is empty: its first byte ends it.
    bool IsEmpty(int item) const { return items[item].Data[0] == '\0'; }
    static std::string_view Text(const char *data) { return std::string_view(data, DataLength(data)); }

    // Returns the length of the text in an item's Data: the bytes before its
    // first zero byte, all 512 when there is none. The texts are short, so
    // Data is read a word at a time inline rather than through strnlen.
    static std::size_t DataLength(const char *data) {
        static_assert(DialogDataSize % 8 == 0, "Data is read in whole words");
        static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the first byte of a word is its lowest");
        constexpr std::uint64_t EveryByte = ~std::uint64_t{0} / 255;
        for (std::size_t at = 0; at < DialogDataSize; at += 8) {
            std::uint64_t word;
            std::memcpy(&word, data + at, sizeof word);
            // The lowest marked byte is the first zero byte (a borrow marks only bytes above it).
            std::uint64_t zeros = (word - EveryByte) & ~word & (EveryByte * 0x80);
            if (zeros != 0) return at + static_cast<std::size_t>(__builtin_ctzll(zeros)) / 8;
        }
        return DialogDataSize;
    }
};

using ShowingHandler = std::function<void(const DialogShowing &showing, DialogEdit &edit)>;

// A handler as a plain function and its context, for a host that answers
// a showing per line of its input and needs no std::function between.
struct ShowingCallback {
    void (*answer)(void *context, const DialogShowing &showing, DialogEdit &edit);
    void *context;
};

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
bool DriveOpening(const LoadedModule &module, ShowingCallback callback, std::string &error);
