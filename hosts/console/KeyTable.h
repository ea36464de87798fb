// What each key does in the dialog and the menu: one table of bindings.
#pragma once

#include <cwchar>
#include <string>

struct Key {
    enum class Kind {
        None,
        Character,  // a typed character, or a control character such as Tab
        Function,   // an ncurses KEY_* code
        Alt,        // Alt+character, also ESC followed by the character
        Mouse,      // a press of the first button at (x, y)
        Resize,     // the terminal changed its size
        Interrupt,  // SIGINT/SIGTERM/SIGHUP/SIGQUIT asked the program to stop
        Paste,      // text pasted at once (bracketed paste), in `text`
    };
    Kind kind = Kind::None;
    wint_t code = 0;
    int x = 0, y = 0;
    std::wstring text;
};

enum class KeyAction {
    None,
    NextItem,
    PreviousItem,
    CursorLeft,
    CursorRight,
    CursorHome,
    CursorEnd,
    DeleteBefore,
    DeleteAt,
    ClearField,
    ToggleInsert,
    Confirm,
    Cancel,
    Quit,
    Redraw,
    Help,
};

// Returns the action bound to a Character or Function key, or None.
KeyAction LookUpKey(const Key &key);

// Returns true for the keys that act while the screen is too small for the
// dialog or the menu: Esc, F10 and a signal (Ctrl+C). Resizing is handled
// before any key.
bool ActsWhileTooSmall(const Key &key);
