// CopyToClipboard: the text goes to the system clipboard.
//
// With a clipboard command set (--clipboard-command or the environment
// variable ZENTROVEL_CLIPBOARD_COMMAND) the text goes to that command's
// standard input. The command is split into words by the shell's quoting
// rules (blanks separate words; '...' keeps everything, "..." keeps all but
// \" \\ \$ \`; a backslash keeps the next character) and started without a
// shell: nothing is expanded, and nothing in the text can reach a command
// line. Otherwise wl-copy is used under Wayland, xclip or xsel under X,
// whichever is installed, and else the terminal's OSC 52 sequence, of which
// the host cannot know whether the terminal took it.
//
// The module's text has CR LF line ends, as Windows wants; the Linux
// clipboard gets LF. A command that has not finished after a short while is
// left running on its own (clipboard tools may stay to serve the text).
#pragma once

#include <string>
#include <vector>

struct ClipboardOutcome {
    bool copied = false;       // a tool or command took the text and ended well
    std::wstring description;  // for the status line: "Copied to the clipboard (xclip)."
};

// Sets the command from the option; an empty text means "not given".
void SetClipboardCommand(const std::string &command);

// Splits a command into words by the shell's quoting rules, without any
// expansion: SplitCommand("tee 'my file'", words) gives "tee", "my file".
// Returns false on an unclosed quote or a backslash at the very end.
bool SplitCommand(const std::string &command, std::vector<std::string> &words);

// Returns the base64 form of bytes (RFC 4648, with padding).
std::string Base64(const std::string &bytes);

// Returns the text with every CR LF turned into LF.
std::string UnixLineEnds(const std::string &text);

// Copies text, already in the terminal's charset.
ClipboardOutcome CopyText(const std::string &text);
