// The host's own texts (menu title, help lines, status messages, the size
// notice, the keys help), one table per language. The module's texts come
// from its language files instead (Messages.h).
#pragma once

#include <initializer_list>
#include <string>

enum class HostText {
    MenuTitle,
    DialogHints,  // help line items, two blanks between them
    MenuHints,
    InsertMode,
    OverwriteMode,
    TooSmallHead,
    TooSmallSizes,  // %1x%2 needed, %3x%4 there
    KeysTitle,
    KeysHelp,  // lines ended by '\n'
    Copied,    // %1: the tool
    SentToTerminal,
    NoWayToCopy,
    CopyFailed,                // %1: what went wrong
    StillRunning,              // %1: the command
    ToolFailedSentToTerminal,  // %1: what went wrong
    CannotStart,               // %1: the command, %2: the reason
    EndedWithStatus,           // %1: the command, %2: the status
    EndedBySignal,             // %1: the command, %2: the signal
    BadCommand,                // an unclosed quote or a lone backslash at the end
    NotFinished,               // %1: the command; it did not take the whole text
    Count
};

// Chooses the table: Russian when the user's language is Russian (LANG and
// friends, see Messages.h) and the terminal's charset can show it, else
// English. Called once at start; tests call it to switch.
void SelectHostLanguage(bool russian);

// Returns the text in the selected language.
const std::wstring &Text(HostText id);

// Returns the text with %1, %2, ... replaced by the values, in order:
// TextWith(HostText::Copied, {L"xclip"}) gives "Copied to the clipboard (xclip).".
std::wstring TextWith(HostText id, std::initializer_list<std::wstring> values);

// Returns true when the locale's charset can show Cyrillic letters.
bool CharsetShowsCyrillic();
