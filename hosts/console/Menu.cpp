/*
 * Lays out, draws and runs a centred, framed list of entries. Each pass of the loop in RunMenu
 * draws the menu on a fresh canvas, waits for one key and applies it, until an entry is chosen or
 * the user leaves. Drawing and mouse handling both start from the rectangle that PlaceMenu
 * computes, so their row offsets must be changed together. The selection is kept in the model
 * between passes.
 */
#include "Menu.h"

#include <algorithm>

#include "HostText.h"
#include "Hotkey.h"
#include "ScreenParts.h"
#include "Terminal.h"

namespace {

constexpr ConsoleColour ColourMenuSelected = 0x30;

std::wstring Title(const MenuModel &menu) { return menu.title.empty() ? Text(HostText::MenuTitle) : menu.title; }

int MenuWidth(const MenuModel &menu) {
    // The two extra columns are the blanks that DrawMenuScreen puts around the title.
    int widest = static_cast<int>(Title(menu).size()) + 2;
    for (const std::wstring &entry : menu.entries)
        widest = std::max(widest, static_cast<int>(ParseLabel(entry).text.size()));
    // The six columns are, on each side, one outside the frame, one for the frame and one blank
    // beside the label. A widest text of 30 gives 36; one of 10 gives 16, which is raised to 30.
    return std::max(widest + 6, 30);
}

void DrawEntry(Canvas &canvas, int x, int y, int width, const std::wstring &entry, bool selected) {
    ConsoleColour colour = selected ? ColourMenuSelected : ColourDialog;
    std::uint8_t style = selected ? StyleReverse : StylePlain;
    // Fills the whole row first, so that the bar of the selected entry also covers the blanks
    // around its label.
    for (int i = 0; i < width; ++i) canvas.Put(x + i, y, L' ', colour, style);
    LabelText label = ParseLabel(entry);
    canvas.PutText(x + 1, y, label.text, colour, style);
    if (label.hotkeyPosition >= 0)
        canvas.Put(x + 1 + label.hotkeyPosition, y, label.text[static_cast<std::size_t>(label.hotkeyPosition)],
                   HotkeyColour(colour), static_cast<std::uint8_t>(style | StyleUnderline));
}

}  // namespace

bool PlaceMenu(const MenuModel &menu, int screenWidth, int screenHeight, Rect &area) {
    area.width = MenuWidth(menu);
    // Four rows besides the entries: the top and bottom of the frame and a blank row inside each.
    area.height = static_cast<int>(menu.entries.size()) + 4;
    // Width and height are already set here, because the caller reports them as the size needed; x
    // and y stay untouched on failure.
    if (area.width > screenWidth || area.height > screenHeight) return false;
    area.x = (screenWidth - area.width) / 2;
    area.y = (screenHeight - area.height) / 2;
    return true;
}

void DrawMenuScreen(Canvas &canvas, const MenuModel &menu, const std::wstring &status) {
    canvas.Clear();
    Rect area;
    if (!PlaceMenu(menu, canvas.Width(), canvas.Height(), area)) {
        DrawTooSmall(canvas, area.width, area.height);
        return;
    }
    canvas.Fill(area, ColourDialog);
    Rect frame{area.x + 1, area.y, area.width - 2, area.height};
    canvas.DoubleFrame(frame, ColourDialog);
    std::wstring title = L" " + Title(menu) + L" ";
    // Drawn after the frame, since it replaces part of the top border. In a frame 28 wide, a title
    // of 9 characters starts (28 - 9) / 2 = 9 columns in.
    canvas.PutText(frame.x + (frame.width - static_cast<int>(title.size())) / 2, frame.y, title, ColourDialog);
    for (int i = 0; i < static_cast<int>(menu.entries.size()); ++i)
        DrawEntry(canvas, frame.x + 1, frame.y + 2 + i, frame.width - 2, menu.entries[static_cast<std::size_t>(i)],
                  i == menu.selected);

    // The bottom line needs a free row below the box. On 24 rows a box of 23 leaves row 23 free,
    // while a box of 24 covers it and the line is left out.
    if (canvas.Height() - 1 >= area.y + area.height)
        DrawBottomLine(canvas, status, Text(HostText::MenuHints), std::wstring());
}

int HandleMenuKey(MenuModel &menu, const Key &key, const Rect &area) {
    int count = static_cast<int>(menu.entries.size());
    if (key.kind == Key::Kind::Interrupt) return MenuInterrupted;
    if (key.kind == Key::Kind::Mouse) {
        // Entry i is drawn at row area.y + 2 + i, so with area.y = 9 a click on row 12 gives entry
        // 1. A click returns the entry at once and leaves menu.selected as it was.
        int row = key.y - (area.y + 2);
        if (key.x > area.x && key.x < area.x + area.width - 1 && row >= 0 && row < count) return row;
        return MenuContinue;
    }
    // Unbound printable characters work as hotkeys even without Alt. When two entries share a
    // hotkey the first one wins, so the second can't be reached by its letter.
    if (key.kind == Key::Kind::Alt || (key.kind == Key::Kind::Character && key.code > 0x20 && key.code != 0x7F &&
                                       LookUpKey(key) == KeyAction::None)) {
        for (int i = 0; i < count; ++i)
            if (HotkeyMatches(ParseLabel(menu.entries[static_cast<std::size_t>(i)]).hotkey,
                              static_cast<wchar_t>(key.code)))
                return i;
        return MenuContinue;
    }
    switch (LookUpKey(key)) {
    case KeyAction::NextItem:
    case KeyAction::CursorRight:
        // The count test also prevents a remainder by zero when the menu is empty.
        if (count > 0) menu.selected = (menu.selected + 1) % count;
        break;
    case KeyAction::PreviousItem:
    case KeyAction::CursorLeft:
        // Adding count keeps the left side from going negative: with 3 entries, going up from 0
        // gives (0 + 3 - 1) % 3 = 2, the last one.
        if (count > 0) menu.selected = (menu.selected + count - 1) % count;
        break;
    case KeyAction::CursorHome: menu.selected = 0; break;
    case KeyAction::CursorEnd: menu.selected = std::max(count - 1, 0); break;
    case KeyAction::Confirm: return count > 0 ? menu.selected : MenuContinue;
    case KeyAction::Cancel:
    case KeyAction::Quit: return MenuQuit;
    case KeyAction::Redraw: TerminalRepaintAll(); break;
    default: break;
    }
    return MenuContinue;
}

int RunMenu(MenuModel &menu, std::wstring &status) {
    // Brings a selection that no longer fits the list back into range. The inner max keeps the
    // upper bound at 0 for an empty list, as std::clamp needs a lower bound no greater than the
    // upper.
    menu.selected = std::clamp(menu.selected, 0, std::max(static_cast<int>(menu.entries.size()) - 1, 0));
    bool showKeys = false;  // F1: the keys help over the menu until a key
    for (;;) {
        int width = 0;
        int height = 0;
        // Read again on each pass, so a change of size needs nothing more than another turn of the
        // loop.
        TerminalSize(width, height);
        Canvas canvas(width, height);
        DrawMenuScreen(canvas, menu, status);
        Rect area;
        bool fits = PlaceMenu(menu, width, height, area);
        if (showKeys && fits) DrawKeysHelp(canvas);
        TerminalShow(canvas, -1, -1, CursorShape::Hidden);
        Key key = TerminalReadKey();
        // True means that the key has been dealt with and only a redraw is due; such a key must
        // not reach HandleMenuKey as well.
        if (TakeScreenKey(key, fits, showKeys, status)) continue;
        int choice = HandleMenuKey(menu, key, area);
        if (choice != MenuContinue) return choice;
    }
}
