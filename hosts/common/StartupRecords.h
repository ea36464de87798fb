// The records a host hands the module in SetStartupInfo: the startup record
// with the module's full path and the host's callbacks, and the table of
// standard functions it points at. Shared by every host of ours.
#pragma once

#include <cstdint>
#include <string>

#include "plugin/PluginApi.h"

struct HostCallbacks {
    FARAPIDIALOG dialog = nullptr;
    FARAPIGETMSG getMsg = nullptr;
    FARSTDCOPYTOCLIPBOARD copyToClipboard = nullptr;
};

// Both records in one place, so that FSF can point at the table; they must
// stay where they are while the module is loaded.
struct StartupRecords {
    PluginStartupInfo startup;
    FarStandardFunctions functions;
};

// Fills both records: zero, then the sizes, the module's full path, the
// number the module passes back with every call, the callbacks and FSF.
// Returns false, leaving the records zero, when the path does not fit the
// 260-byte ModuleName with its terminator.
bool FillStartupRecords(StartupRecords &records, const std::string &modulePath, std::intptr_t moduleNumber,
                        const HostCallbacks &callbacks);
