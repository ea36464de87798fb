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

namespace {

// The Russian keyboard layout (ЙЦУКЕН): each Cyrillic letter and the Latin
// letter on the same key. A new key is one more pair.
const wchar_t RussianLayout[][2] = {
    {L'й', L'q'}, {L'ц', L'w'}, {L'у', L'e'}, {L'к', L'r'}, {L'е', L't'}, {L'н', L'y'}, {L'г', L'u'},
    {L'ш', L'i'}, {L'щ', L'o'}, {L'з', L'p'}, {L'ф', L'a'}, {L'ы', L's'}, {L'в', L'd'}, {L'а', L'f'},
    {L'п', L'g'}, {L'р', L'h'}, {L'о', L'j'}, {L'л', L'k'}, {L'д', L'l'}, {L'я', L'z'}, {L'ч', L'x'},
    {L'с', L'c'}, {L'м', L'v'}, {L'и', L'b'}, {L'т', L'n'}, {L'ь', L'm'},
};

// Small letters whatever the locale: Cyrillic capitals А..Я (U+0410 to
// U+042F) stand 0x20 below their small letters.
wint_t Lower(wchar_t character) {
    if (character >= L'\u0410' && character <= L'\u042F') return static_cast<wint_t>(character + 0x20);
    return std::towlower(static_cast<wint_t>(character));
}

// Returns the Latin letter on the key of a Cyrillic letter, either case,
// or 0: LatinOnSameKey(L'О') gives L'j'.
wchar_t LatinOnSameKey(wchar_t letter) {
    for (const auto &pair : RussianLayout)
        if (static_cast<wint_t>(pair[0]) == Lower(letter)) return pair[1];
    return 0;
}

}  // namespace

bool HotkeyMatches(wchar_t hotkey, wchar_t typed) {
    if (hotkey == 0 || typed == 0) return false;
    if (Lower(hotkey) == Lower(typed)) return true;
    wchar_t latin = LatinOnSameKey(typed);
    return latin != 0 && Lower(hotkey) == static_cast<wint_t>(latin);
}
