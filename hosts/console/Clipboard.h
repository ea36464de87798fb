// CopyToClipboard: the text goes to the system clipboard.
//
// With a clipboard command set (--clipboard-command or the environment
// variable ZENTROVEL_CLIPBOARD_COMMAND) the text goes to that command's
// standard input. The command is split at blanks and started without a
// shell, so nothing in the text can reach a command line. Otherwise wl-copy
// is used under Wayland, xclip or xsel under X, whichever is installed, and
// the terminal's OSC 52 sequence where none of them is.
#pragma once

#include <string>
#include <vector>

struct ClipboardOutcome {
    bool copied = false;
    std::string description;  // for the status line: "Copied to the clipboard (xclip)."
};

// Sets the command from the option; an empty text means "not given".
void SetClipboardCommand(const std::string &command);

// Splits a command at blanks (spaces and tabs) into its arguments.
std::vector<std::string> SplitCommand(const std::string &command);

// Returns the base64 form of bytes (RFC 4648, with padding).
std::string Base64(const std::string &bytes);

// Copies text, already in the terminal's charset.
ClipboardOutcome CopyText(const std::string &text);
