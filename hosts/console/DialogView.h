// The host's Dialog: the module's items drawn as a dialog in the terminal,
// edited there, and written back when the user closes it.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"
#include "EditField.h"
#include "Hotkey.h"
#include "KeyTable.h"
#include "Terminal.h"
#include "plugin/PluginApi.h"

struct DialogWidget {
    int item = 0;  // index in the module's array
    int type = DI_TEXT;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // relative to the dialog's top-left corner
    bool ownColour = false;              // DIF_SETCOLOR
    ConsoleColour colour = ColourDialog;
    bool isDefault = false;  // DefaultButton of a button
    LabelText label;         // texts, frames and buttons
    EditField edit;          // DI_FIXEDIT
};

struct DialogModel {
    std::vector<DialogWidget> widgets;
    bool centreX = true, centreY = true;
    int left = 0, top = 0;  // when not centred
    int width = 1, height = 1;
    int focus = -1;  // index into widgets, or -1
};

// Builds one showing from the module's items and the Dialog call's
// coordinates: X1 = Y1 = -1 centres a dialog X2 wide and Y2 high, other
// values place it at (X1, Y1) to (X2, Y2). Texts are read up to their
// terminator or 512 bytes. Focus starts on the first item whose Focus is
// set, or the first item that can take it.
DialogModel BuildDialog(const FarDialogItem *items, int count, int x1, int y1, int x2, int y2);

// Finds where the dialog stands on a screen of the given size. Returns false
// when the screen is too small for it.
bool PlaceDialog(const DialogModel &dialog, int screenWidth, int screenHeight, Rect &area);

// Returns the size the screen needs for the dialog: "need WxH".
void DialogNeeds(const DialogModel &dialog, int &width, int &height);

struct FrameCursor {
    int x = -1, y = -1;
    CursorShape shape = CursorShape::Hidden;
};

// Draws the whole screen: the dialog centred (or the notice that the
// terminal is too small) and, on the bottom row when it is free, the host's
// status text or else a line of key hints.
FrameCursor DrawDialogScreen(Canvas &canvas, const DialogModel &dialog, const std::wstring &status, bool overwrite);

struct DialogStep {
    bool close = false;      // the dialog ends with `result`
    int result = -1;         // an item index, or -1 for Esc
    bool writeBack = false;  // edit texts go back into the items
    bool refused = false;    // the key did nothing (beep)
    bool repaint = false;    // repaint every cell (Ctrl+L)
};

// What lasts from one showing of a dialog to the next: the insert or
// overwrite mode (Ins, for the whole session), and the item that closed the
// last showing, which keeps the focus when the module shows the same items
// again without moving the focus itself.
struct DialogSession {
    bool overwrite = false;
    const FarDialogItem *items = nullptr;  // the last showing's items
    std::vector<int> focusFlags;           // their Focus fields
    int closedBy = -1;                     // the item that closed it, or -1
};

// Forgets the last showing (a new opening starts where the module says).
void ForgetShowing(DialogSession &session);

// Puts the focus on the item that closed the last showing, when `items` are
// that showing's, with the same Focus fields.
void KeepFocus(DialogModel &dialog, const DialogSession &session, const FarDialogItem *items);

// Pastes text into the focused field: a date into a masked date field (and
// its time into the time field beside it), else typed byte by byte.
// Returns false when nothing was taken.
bool PasteIntoDialog(DialogModel &dialog, const std::wstring &text, bool overwrite);

// Applies one key to the dialog placed at `area` on the screen.
DialogStep HandleDialogKey(DialogModel &dialog, const Key &key, const Rect &area, bool &overwrite);

// Writes every edit field's text, zero-terminated, into its item's Data.
void WriteBack(const DialogModel &dialog, FarDialogItem *items);

// Shows the dialog until the user closes it; returns the item index or -1.
// `status` is shown until the first key. While the dialog does not fit,
// only resizing, Esc, F10 and a signal act.
int RunDialog(DialogModel &dialog, FarDialogItem *items, std::wstring &status, DialogSession &session);
