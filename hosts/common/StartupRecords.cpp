/*
 * Builds the two records that SetStartupInfo receives, linked through FSF, from a path, a number
 * and the host's callbacks.
 */
#include "StartupRecords.h"

#include <cstring>

bool FillStartupRecords(StartupRecords &records, const std::string &modulePath, std::intptr_t moduleNumber,
                        const HostCallbacks &callbacks) {
    std::memset(&records.startup, 0, sizeof records.startup);
    std::memset(&records.functions, 0, sizeof records.functions);
    // The records are zeroed before this test, so a refusal leaves them zero. A zero byte inside
    // the path would make the module read a shortened one.
    if (modulePath.size() >= ModuleNameSize || modulePath.find('\0') != std::string::npos) return false;

    FarStandardFunctions &functions = records.functions;
    functions.StructSize = static_cast<int>(sizeof functions);
    functions.CopyToClipboard = callbacks.copyToClipboard;

    PluginStartupInfo &startup = records.startup;
    startup.StructSize = static_cast<int>(sizeof startup);
    std::memcpy(startup.ModuleName, modulePath.c_str(), modulePath.size() + 1);
    startup.ModuleNumber = moduleNumber;
    startup.Dialog = callbacks.dialog;
    startup.GetMsg = callbacks.getMsg;
    // This stores an address inside records itself, so a copied or moved StartupRecords would
    // still point at the old table.
    startup.FSF = &functions;
    return true;
}
