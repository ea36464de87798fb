// The host's plugins menu: the module's entries in a framed list.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"
#include "KeyTable.h"

struct MenuModel {
    std::wstring title;                 // empty: the host's own title
    std::vector<std::wstring> entries;  // as the module wrote them, '&' marks included
    int selected = 0;
};

// Where the menu box stands, centred on a screen of the given size; false
// when it does not fit (the area's width and height are then the size the
// menu needs).
bool PlaceMenu(const MenuModel &menu, int screenWidth, int screenHeight, Rect &area);

void DrawMenuScreen(Canvas &canvas, const MenuModel &menu, const std::wstring &status);

constexpr int MenuContinue = -3;
constexpr int MenuInterrupted = -2;
constexpr int MenuQuit = -1;

// Applies one key: returns the chosen entry, MenuQuit (Esc, F10),
// MenuInterrupted (a signal) or MenuContinue.
int HandleMenuKey(MenuModel &menu, const Key &key, const Rect &area);

// Shows the menu until the user chooses an entry or leaves. While it does
// not fit, only resizing, Esc, F10 and a signal act.
int RunMenu(MenuModel &menu, std::wstring &status);
