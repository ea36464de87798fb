// Finding the module and loading it the way the file manager does: the
// library and its three exports.
#pragma once

#include <string>

#include "ModuleLibrary.h"
#include "plugin/PluginApi.h"

// The module's file name, and where an installed host finds it relative to
// its own folder (set by the build).
#ifdef _WIN32
constexpr const char ModuleFileName[] = "Zentrovel.dll";
#else
constexpr const char ModuleFileName[] = "Zentrovel.so";
#endif
#ifndef ZV_MODULE_DIR_FROM_BIN
#define ZV_MODULE_DIR_FROM_BIN "../lib/zentrovel"
#endif

struct LoadedModule {
    ModuleLibrary *library = nullptr;
    std::string path;  // the module's full path, symbolic links resolved
    SETSTARTUPINFO setStartupInfo = nullptr;
    GETPLUGININFO getPluginInfo = nullptr;
    OPENPLUGIN openPlugin = nullptr;
};

// Finds the module: `requested` when given (the module's file, or a folder
// holding it); otherwise beside the program, then in the install folder
// ZV_MODULE_DIR_FROM_BIN relative to the program. The path found is full
// and fits the startup record's ModuleName. Returns false with `error` set
// when there is none.
bool FindModule(const std::string &requested, std::string &path, std::string &error);

// Loads the library at path and looks up SetStartupInfo, GetPluginInfo and
// OpenPlugin. Returns false with `error` set when any is missing.
bool LoadModule(const std::string &path, LoadedModule &module, std::string &error);

void UnloadModule(LoadedModule &module);
