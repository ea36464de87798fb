// The host's side of the plugin interface: the startup record handed to the
// module, the callbacks it calls back (Dialog, GetMsg, CopyToClipboard),
// and the calls of the three exports.
#pragma once

#include <string>
#include <vector>

#include "ModuleLoader.h"

enum class FrameMode {
    Interactive,       // the dialog runs in the terminal
    SelfTestTerminal,  // the first dialog is drawn on the terminal, then closed
    SelfTestText,      // the first dialog is printed as text, then closed
};

void SetFrameMode(FrameMode mode);

// Calls SetStartupInfo with the module's full path and the host's callbacks.
void StartModule(const LoadedModule &module);

// Calls GetPluginInfo and returns copies of its menu entries (in the
// terminal's charset), at most 64 of them.
std::vector<std::string> ModuleMenuEntries(const LoadedModule &module);

// Calls OpenPlugin from the plugins menu with the entry's number.
void OpenModule(const LoadedModule &module, int entry);

// The host's status line: set by CopyToClipboard, shown by the next screen.
std::wstring &HostStatus();

// Returns true, with `error` set, when a callback failed inside the host;
// the open dialog was then closed as if by Esc.
bool HostFailed(std::string &error);
