#include "Hotkey.h"

#include <cwctype>

LabelText ParseLabel(std::wstring_view raw) {
    LabelText label;
    std::size_t mark = raw.find(L'&');
    if (mark == std::wstring_view::npos) {
        label.text = raw;
        return label;
    }
    label.text = raw.substr(0, mark);
    label.text += raw.substr(mark + 1);
    if (mark + 1 < raw.size() && raw[mark + 1] != L' ') {
        label.hotkeyPosition = static_cast<int>(mark);
        label.hotkey = raw[mark + 1];
    }
    return label;
}

bool HotkeyMatches(wchar_t hotkey, wchar_t typed) {
    if (hotkey == 0 || typed == 0) return false;
    return std::towlower(static_cast<wint_t>(hotkey)) == std::towlower(static_cast<wint_t>(typed));
}
