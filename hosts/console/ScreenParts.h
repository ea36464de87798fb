// What the dialog's and the menu's screens share: the hotkey colour, the
// bottom line (status or help), the notice that the terminal is too small,
// and the keys help that F1 shows.
#pragma once

#include <string>

#include "Canvas.h"
#include "KeyTable.h"

// The colour of a hotkey letter on a background: yellow, or white where the
// background itself is yellowish.
ConsoleColour HotkeyColour(ConsoleColour colour);

// Returns the longest start of `text` that fits `width` columns and ends at
// a break: before a `separator` (two blanks between help items, one
// between words). A first word longer than the width gives "".
std::wstring FitWords(const std::wstring &text, int width, const std::wstring &separator);

// Draws the bottom row: the status when there is one, else the help items
// that fit whole; `indicator` (may be empty) at the right end.
void DrawBottomLine(Canvas &canvas, const std::wstring &status, const std::wstring &hints,
                    const std::wstring &indicator);

// Fills the screen with the notice that it is too small: the size needed and
// the size there is, broken at blanks where the screen is narrow.
void DrawTooSmall(Canvas &canvas, int needWidth, int needHeight);

// Returns the notice's text for a screen of the given size.
std::wstring TooSmallText(int needWidth, int needHeight, int haveWidth, int haveHeight);

// Draws the keys help box over the canvas (centred, cut to the screen).
void DrawKeysHelp(Canvas &canvas);

// What the dialog's and the menu's screens do with a key before their own
// keys: a resize redraws, the status goes, the keys help is shown (F1) or
// closed (any key but Ctrl+C), and while the screen does not fit only the
// keys that leave act. Returns true when the key is used up here.
bool TakeScreenKey(const Key &key, bool fits, bool &showKeys, std::wstring &status);
