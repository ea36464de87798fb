/*
 * Translates keys into actions through one constant table that is searched from the top. Its rows
 * cover typed characters and ncurses function codes; the other kinds of key match no row and give
 * None. The check for a too small screen builds on the same lookup, so a new binding for Cancel or
 * Quit works there too.
 */
#include "KeyTable.h"

#include <curses.h>

#include <iterator>

namespace {

// Kind and code must both match because their numbers overlap: KEY_DOWN is 258 in ncurses, which
// is also the code of the letter U+0102.
struct KeyBinding {
    KeyAction action;
    Key::Kind kind;
    wint_t code;
};

constexpr Key::Kind Char = Key::Kind::Character;
constexpr Key::Kind Func = Key::Kind::Function;

// One row a binding; a new key is one more row.
// clang-format off
const KeyBinding KeyBindings[] = {
    {KeyAction::NextItem,     Char, L'\t'},
    {KeyAction::NextItem,     Func, KEY_DOWN},
    {KeyAction::PreviousItem, Func, KEY_BTAB},
    {KeyAction::PreviousItem, Func, KEY_UP},
    {KeyAction::CursorLeft,   Func, KEY_LEFT},
    {KeyAction::CursorRight,  Func, KEY_RIGHT},
    {KeyAction::CursorHome,   Func, KEY_HOME},
    {KeyAction::CursorHome,   Func, KEY_A1},
    {KeyAction::CursorHome,   Char, 0x01},       // Ctrl+A
    {KeyAction::CursorEnd,    Func, KEY_END},
    {KeyAction::CursorEnd,    Func, KEY_C1},
    {KeyAction::CursorEnd,    Char, 0x05},       // Ctrl+E
    {KeyAction::DeleteBefore, Func, KEY_BACKSPACE},
    {KeyAction::DeleteBefore, Char, 0x08},       // Ctrl+H
    {KeyAction::DeleteBefore, Char, 0x7F},       // DEL as most terminals send Backspace
    {KeyAction::DeleteAt,     Func, KEY_DC},
    {KeyAction::ClearField,   Char, 0x19},       // Ctrl+Y
    {KeyAction::ToggleInsert, Func, KEY_IC},
    {KeyAction::Confirm,      Char, L'\n'},
    {KeyAction::Confirm,      Char, L'\r'},
    {KeyAction::Confirm,      Func, KEY_ENTER},
    {KeyAction::Cancel,       Char, 0x1B},       // a lone Esc
    {KeyAction::Quit,         Func, KEY_F(10)},
    {KeyAction::Redraw,       Char, 0x0C},       // Ctrl+L
    {KeyAction::Help,         Func, KEY_F(1)},
};
// clang-format on

}  // namespace

KeyAction LookUpKey(const Key &key) {
    // The first matching row wins, so a second row with the same kind and code would have no
    // effect.
    for (const KeyBinding &binding : KeyBindings)
        if (binding.kind == key.kind && binding.code == key.code) return binding.action;
    return KeyAction::None;
}

bool ActsWhileTooSmall(const Key &key) {
    // Tested apart from the table, since an Interrupt has no row there and would come back as
    // None.
    if (key.kind == Key::Kind::Interrupt) return true;
    KeyAction action = LookUpKey(key);
    return action == KeyAction::Cancel || action == KeyAction::Quit;
}
