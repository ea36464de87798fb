// The clipboard export: the dialog's labels and fields as lines of text.
#include <string_view>

#include "engine/ItemText.h"
#include "engine/Recalculate.h"

// Items 1 to ItemWolf in order: a blank between items of one row, CR LF
// where the row changes, nothing before the first or after the last. The
// title, the buttons and the message line are left out. The buffer's 512
// bytes cut the text at 511 characters.
std::string_view ClipboardText(const FarDialogItem *items, char (&text)[ClipboardBufferSize]) {
    TextBuffer buffer = TextOver(text);
    if (items == nullptr) return TextOf(buffer);
    constexpr int first = ItemFrame + 1;
    for (int i = first; i <= ItemWolf && !buffer.cut; ++i) {
        if (i > first) AppendText(buffer, items[i].Y1 == items[i - 1].Y1 ? " " : "\r\n");
        StripHotkey(buffer, ItemText(items[i]));
    }
    return TextOf(buffer);
}
