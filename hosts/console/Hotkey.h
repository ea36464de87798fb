// The '&' hotkey mark of labels, buttons and menu entries.
#pragma once

#include <string>
#include <string_view>

struct LabelText {
    std::wstring text;        // the label without its first '&'
    int hotkeyPosition = -1;  // index in `text` of the hotkey, or -1
    wchar_t hotkey = 0;       // the character after the first '&', or 0
};

// Returns the label with its first '&' removed and the character after it
// as the hotkey: "Date&Loc" gives "DateLoc" with 'L' at 4. A second '&'
// stays; a trailing '&' marks nothing.
LabelText ParseLabel(std::wstring_view raw);

// Returns true when a typed character selects a hotkey, letters compared
// without regard to case; a Cyrillic letter also selects the Latin hotkey
// on the same key of the Russian layout (Alt+О is Alt+J).
bool HotkeyMatches(wchar_t hotkey, wchar_t typed);
