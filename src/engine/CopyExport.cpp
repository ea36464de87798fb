// The clipboard export: the dialog's labels and fields as lines of text.
#include <string>
#include <string_view>

#include "engine/Recalculate.h"

namespace {

// The export's buffer holds 511 characters and the terminator.
constexpr std::size_t ClipboardLimit = DialogDataSize - 1;

}  // namespace

void StripHotkey(std::string &destination, std::string_view label) {
    std::size_t mark = label.find('&');
    if (mark == std::string_view::npos) {
        destination += label;
        return;
    }
    destination += label.substr(0, mark);
    destination += label.substr(mark + 1);
}

// Items 1 to ItemWolf in order: a blank between items of one row, CR LF
// where the row changes, nothing before the first or after the last. The
// title, the buttons and the message line are left out.
std::string ClipboardText(const FarDialogItem *items) {
    std::string text;
    if (items == nullptr) return text;
    text.reserve(DialogDataSize);
    constexpr int first = ItemFrame + 1;
    for (int i = first; i <= ItemWolf && text.size() < ClipboardLimit; ++i) {
        if (i > first) text += items[i].Y1 == items[i - 1].Y1 ? " " : "\r\n";
        StripHotkey(text, ItemText(items[i]));
    }
    if (text.size() > ClipboardLimit) text.resize(ClipboardLimit);
    return text;
}
