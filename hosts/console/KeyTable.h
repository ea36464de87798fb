// What each key does in the dialog and the menu: one table of bindings.
#pragma once

#include <cwchar>

struct Key {
    enum class Kind {
        None,
        Character,  // a typed character, or a control character such as Tab
        Function,   // an ncurses KEY_* code
        Alt,        // Alt+character, also ESC followed by the character
        Mouse,      // a press of the first button at (x, y)
        Resize,     // the terminal changed its size
        Interrupt,  // SIGINT/SIGTERM/SIGHUP asked the program to stop
    };
    Kind kind = Kind::None;
    wint_t code = 0;
    int x = 0, y = 0;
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
};

// Returns the action bound to a Character or Function key, or None.
KeyAction LookUpKey(const Key &key);
