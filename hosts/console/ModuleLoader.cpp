/*
 * Finds the module's shared library, loads it and looks up its three exports. FindModule turns a
 * requested or default place into a resolved path, and LoadModule opens such a path and fills the
 * record used for the calls. Both report failure by returning false with an error text. The
 * function pointers are usable only while the library stays loaded, so UnloadModule belongs after
 * the last call into the module.
 */
#include "ModuleLoader.h"

#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

bool IsFolder(const std::string &path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsFile(const std::string &path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

std::string ProgramFolder() {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return "./";
    // readlink writes no terminating null, so the string is built from the returned length.
    std::string path(buffer, static_cast<std::size_t>(length));
    return path.substr(0, path.find_last_of('/') + 1);
}

bool FindModule(const std::string &requested, std::string &path, std::string &error) {
    std::vector<std::string> candidates;
    if (!requested.empty()) {
        // A requested path is the sole candidate: when it fails, the default places are not tried.
        candidates.push_back(IsFolder(requested) ? requested + "/" + ModuleFileName : requested);
    } else {
        std::string folder = ProgramFolder();
        candidates.push_back(folder + ModuleFileName);
        candidates.push_back(folder + ZV_MODULE_DIR_FROM_BIN + "/" + ModuleFileName);
    }
    for (const std::string &candidate : candidates) {
        if (!IsFile(candidate)) continue;
        // Given a null buffer, realpath allocates the result, which is why it is freed once
        // copied.
        char *resolved = realpath(candidate.c_str(), nullptr);
        if (resolved == nullptr) continue;
        path = resolved;
        std::free(resolved);
        // The longest path accepted has ModuleNameSize - 1 bytes, leaving one for a terminating
        // null. A path that is too long ends the search without trying the next candidate.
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
    module = LoadedModule{};
    module.path = path;
    // RTLD_NOW resolves the module's functions at once, so an unresolved one fails here with a
    // message and not in the middle of a later call. RTLD_LOCAL keeps its symbols out of the
    // lookups of libraries loaded afterwards.
    module.library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module.library == nullptr) {
        const char *reason = dlerror();
        error = reason != nullptr ? reason : "cannot load " + path;
        return false;
    }
    module.setStartupInfo = reinterpret_cast<SETSTARTUPINFO>(dlsym(module.library, "SetStartupInfo"));
    module.getPluginInfo = reinterpret_cast<GETPLUGININFO>(dlsym(module.library, "GetPluginInfo"));
    module.openPlugin = reinterpret_cast<OPENPLUGIN>(dlsym(module.library, "OpenPlugin"));
    if (module.setStartupInfo == nullptr || module.getPluginInfo == nullptr || module.openPlugin == nullptr) {
        error = path + " lacks SetStartupInfo, GetPluginInfo or OpenPlugin";
        UnloadModule(module);
        return false;
    }
    return true;
}

void UnloadModule(LoadedModule &module) {
    if (module.library != nullptr) dlclose(module.library);
    // Clearing the handle makes a second call harmless. The function pointers keep their old
    // values and must not be called any more.
    module.library = nullptr;
}
