/*
 * Text layout and drawing shared by several screens, plus a first filter for their keys. FitWords
 * is the base: it cuts text at a break, and the bottom line and the too-small notice both build on
 * it, the notice by calling it repeatedly through WrapWords. The drawing functions keep no state
 * and take the size from the canvas on each call. TakeScreenKey changes only the caller's help
 * flag and status, which the caller then draws from.
 */
#include "ScreenParts.h"

#include <algorithm>
#include <vector>

#include "HostText.h"
#include "KeyTable.h"

namespace {

// Splits a notice into lines of at most `width` characters at blanks.
std::vector<std::wstring> WrapWords(const std::wstring &text, int width) {
    std::vector<std::wstring> lines;
    std::wstring rest = text;
    while (!rest.empty()) {
        std::wstring line = FitWords(rest, width, L" ");
        // At least one character is taken even at width 0, so each pass shortens the rest and the
        // loop ends.
        if (line.empty()) line = rest.substr(0, static_cast<std::size_t>(std::max(width, 1)));  // one long word
        lines.push_back(line);
        rest.erase(0, line.size());
        // When only blanks remain, the search gives npos and the erase empties the rest, so no
        // blank line follows.
        rest.erase(0, rest.find_first_not_of(L' '));
    }
    return lines;
}

// An empty line in the middle is kept, but a final newline adds none: "a\n\nb\n" gives "a", "" and
// "b".
std::vector<std::wstring> SplitLines(const std::wstring &text) {
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

ConsoleColour HotkeyColour(ConsoleColour colour) {
    // The high four bits are the background; the old foreground is dropped, so 0x1F becomes 0x1E
    // and 0x60 becomes 0x6F.
    int background = colour & 0xF0;
    bool yellowish = (background >> 4) == 6 || (background >> 4) == 14;
    return static_cast<ConsoleColour>(background | (yellowish ? 0x0F : 0x0E));
}

std::wstring FitWords(const std::wstring &text, int width, const std::wstring &separator) {
    if (width <= 0) return std::wstring();
    if (static_cast<int>(text.size()) <= width) return text;
    // The last break whose start still fits.
    std::size_t cut = text.rfind(separator, static_cast<std::size_t>(width));
    while (cut != std::wstring::npos && cut > 0 && text[cut - 1] == L' ') --cut;
    // A cut at 0 would be an empty start too, so text that begins with the separator can also give
    // "". With "one two three" and width 7, the blank at index 7 still counts, giving "one two".
    if (cut == std::wstring::npos || cut == 0) return std::wstring();
    return text.substr(0, cut);
}

void DrawBottomLine(Canvas &canvas, const std::wstring &status, const std::wstring &hints,
                    const std::wstring &indicator) {
    int bottom = canvas.Height() - 1;
    int room = canvas.Width();
    // The indicator is dropped unless a gap and one column of text remain beside it. Five
    // characters on 80 columns take 75 to 79, leaving 74 for the text and column 74 blank.
    if (!indicator.empty() && static_cast<int>(indicator.size()) + 2 <= room) {
        room -= static_cast<int>(indicator.size()) + 1;
        canvas.PutText(room + 1, bottom, indicator, ColourScreen, StyleTerminalDefault);
    }
    std::wstring line = status.empty() ? FitWords(hints, room, L"  ") : FitWords(status, room, L" ");
    canvas.PutText(0, bottom, line, ColourScreen, StyleTerminalDefault);
}

namespace {

std::wstring TooSmallSizes(int needWidth, int needHeight, int haveWidth, int haveHeight) {
    return TextWith(HostText::TooSmallSizes, {std::to_wstring(needWidth), std::to_wstring(needHeight),
                                              std::to_wstring(haveWidth), std::to_wstring(haveHeight)});
}

}  // namespace

std::wstring TooSmallText(int needWidth, int needHeight, int haveWidth, int haveHeight) {
    return Text(HostText::TooSmallHead) + L" " + TooSmallSizes(needWidth, needHeight, haveWidth, haveHeight);
}

void DrawTooSmall(Canvas &canvas, int needWidth, int needHeight) {
    canvas.Clear();
    // One line where it fits, else the sizes on a line of their own.
    int width = std::max(canvas.Width(), 1);
    std::vector<std::wstring> lines =
        WrapWords(TooSmallText(needWidth, needHeight, canvas.Width(), canvas.Height()), width);
    if (lines.size() > 1) {
        lines = WrapWords(Text(HostText::TooSmallHead), width);
        for (const std::wstring &line :
             WrapWords(TooSmallSizes(needWidth, needHeight, canvas.Width(), canvas.Height()), width))
            lines.push_back(line);
    }
    // Clamped at 0, so that a notice taller than the screen still starts with its first line.
    int y = std::max((canvas.Height() - static_cast<int>(lines.size())) / 2, 0);
    for (const std::wstring &line : lines) {
        int x = std::max((canvas.Width() - static_cast<int>(line.size())) / 2, 0);
        canvas.PutText(x, y++, line, ColourScreen, StyleTerminalDefault);
    }
}

void DrawKeysHelp(Canvas &canvas) {
    std::vector<std::wstring> lines = SplitLines(Text(HostText::KeysHelp));
    int widest = static_cast<int>(Text(HostText::KeysTitle).size()) + 4;
    for (const std::wstring &line : lines) widest = std::max(widest, static_cast<int>(line.size()));
    // Two columns on each side hold the frame and a blank, and the extra two rows hold the frame:
    // 10 lines of at most 40 characters need 44 by 12.
    Rect box{0, 0, widest + 4, static_cast<int>(lines.size()) + 2};
    box.x = std::max((canvas.Width() - box.width) / 2, 0);
    box.y = std::max((canvas.Height() - box.height) / 2, 0);
    canvas.Fill(box, ColourDialog);
    canvas.DoubleFrame(box, ColourDialog);
    std::wstring title = L" " + Text(HostText::KeysTitle) + L" ";
    canvas.PutText(box.x + (box.width - static_cast<int>(title.size())) / 2, box.y, title, ColourDialog);
    for (std::size_t i = 0; i < lines.size(); ++i)
        canvas.PutText(box.x + 2, box.y + 1 + static_cast<int>(i), lines[i], ColourDialog);
}

bool TakeScreenKey(const Key &key, bool fits, bool &showKeys, std::wstring &status) {
    // Tested before the status is cleared, so a resize keeps the message on screen.
    if (key.kind == Key::Kind::Resize) return true;
    status.clear();
    // The closing key goes no further, so F1 closes the help instead of opening it again. An
    // interrupt passes on with the help flag unchanged.
    if (showKeys && key.kind != Key::Kind::Interrupt) {
        showKeys = false;
        return true;
    }
    if (!fits && !ActsWhileTooSmall(key)) return true;
    if (LookUpKey(key) == KeyAction::Help) {
        showKeys = true;
        return true;
    }
    return false;
}
