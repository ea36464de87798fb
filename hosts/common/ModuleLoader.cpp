/*
 * Locates the module's file and turns it into a LoadedModule with its three exports resolved.
 * FindModule yields a path short enough for the startup record, and LoadModule takes such a path
 * and either fills the whole record or reports an error with the library unloaded again. Whoever
 * loaded a module ends with UnloadModule, after which the exports must not be called.
 */
#include "ModuleLoader.h"

#include <vector>

namespace {

template <typename Function>
Function ModuleExport(ModuleLibrary *library, const char *name) {
    return reinterpret_cast<Function>(FindModuleExport(library, name));
}

}  // namespace

bool FindModule(const std::string &requested, std::string &path, std::string &error) {
    std::vector<std::string> candidates;
    if (!requested.empty()) {
        // A folder gets the module's file name appended; anything else is taken as the file
        // itself, and the program's own folder is then not searched.
        candidates.push_back(IsFolder(requested) ? requested + PathSeparator + ModuleFileName : requested);
    } else {
        std::string folder = ProgramFolder();
        candidates.push_back(folder + ModuleFileName);
        candidates.push_back(folder + ZV_MODULE_DIR_FROM_BIN + PathSeparator + ModuleFileName);
    }
    for (const std::string &candidate : candidates) {
        if (!IsFile(candidate)) continue;
        std::string full = FullModulePath(candidate.c_str());
        if (full.empty()) continue;
        path = full;
        // ModuleNameSize counts the terminator, so the longest path accepted is one byte shorter.
        // A path that is too long ends the search instead of trying the next candidate.
        if (path.size() >= ModuleNameSize) {
            error = "the module's path is longer than " + std::to_string(ModuleNameSize - 1) + " bytes: " + path;
            return false;
        }
        return true;
    }
    error = "module not found: " + candidates.front();
    for (std::size_t i = 1; i < candidates.size(); ++i) error += " nor " + candidates[i];
    return false;
}

bool LoadModule(const std::string &path, LoadedModule &module, std::string &error) {
    // Resetting the record first keeps exports of an earlier module from surviving a failed load.
    module = LoadedModule{};
    module.path = path;
    std::string reason;
    module.library = LoadModuleLibrary(path.c_str(), reason);
    if (module.library == nullptr) {
        error = path + ": " + (reason.empty() ? "cannot load the module" : reason);
        return false;
    }
    module.setStartupInfo = ModuleExport<SETSTARTUPINFO>(module.library, "SetStartupInfo");
    module.getPluginInfo = ModuleExport<GETPLUGININFO>(module.library, "GetPluginInfo");
    module.openPlugin = ModuleExport<OPENPLUGIN>(module.library, "OpenPlugin");
    if (module.setStartupInfo == nullptr || module.getPluginInfo == nullptr || module.openPlugin == nullptr) {
        error = path + " lacks SetStartupInfo, GetPluginInfo or OpenPlugin";
        UnloadModule(module);
        return false;
    }
    return true;
}

void UnloadModule(LoadedModule &module) {
    UnloadModuleLibrary(module.library);
    // Clearing the handle makes a second UnloadModule harmless, since a null library is ignored.
    module.library = nullptr;
}
