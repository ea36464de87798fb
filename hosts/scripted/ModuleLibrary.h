// Loading the module file as a host does: the only operating-system calls of
// the scripted host live behind these four functions (ModuleLibrary.cpp).
#pragma once

#include <string>

struct ModuleLibrary;  // a loaded module, owned by whoever loaded it

// Any exported function, before it is cast to its own pointer type.
using ExportAddress = void (*)();

// Returns the full path of path (symbolic links resolved on POSIX), or an
// empty text when the file cannot be named so.
std::string FullModulePath(const char *path);

// Loads the module file at path. Returns null and sets error on failure.
ModuleLibrary *LoadModuleLibrary(const char *path, std::string &error);

// Returns the address of the export with that undecorated name, or null.
ExportAddress FindModuleExport(ModuleLibrary *library, const char *name);

// Unloads a module loaded by LoadModuleLibrary; null is ignored.
void UnloadModuleLibrary(ModuleLibrary *library);
