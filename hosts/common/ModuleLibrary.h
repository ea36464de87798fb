// The operating-system side of our hosts: loading the module file, naming
// files, and the standard streams. Every system call of hosts/common lives
// behind these functions (ModuleLibrary.cpp, POSIX and Win32 sides).
#pragma once

#include <cstdio>
#include <string>

struct ModuleLibrary;  // a loaded module, owned by whoever loaded it

// Any exported function, before it is cast to its own pointer type.
using ExportAddress = void (*)();

// Returns the full path of path (symbolic links resolved on POSIX; on
// Windows a path that starts with its drive stays as written), or an empty
// text when the file cannot be named so.
std::string FullModulePath(const char *path);

// Loads the module file at path. Returns null and sets error on failure.
ModuleLibrary *LoadModuleLibrary(const char *path, std::string &error);

// Returns the address of the export with that undecorated name, or null.
ExportAddress FindModuleExport(ModuleLibrary *library, const char *name);

// Unloads a module loaded by LoadModuleLibrary; null is ignored.
void UnloadModuleLibrary(ModuleLibrary *library);

// Returns the folder of the running program, with a trailing separator.
std::string ProgramFolder();

// True when path names an existing regular file, or folder.
bool IsFile(const std::string &path);
bool IsFolder(const std::string &path);

// The folder separator of paths on this system.
extern const char PathSeparator;

// True when the stream is a terminal.
bool IsTerminal(std::FILE *stream);

// Prepares the standard streams for byte-exact data: binary mode on
// Windows; on POSIX a write to a closed pipe fails with EPIPE instead of
// raising SIGPIPE.
void PrepareDataStreams();

// True when the last failed write failed because the reader closed the pipe.
bool WriteFailedOnClosedPipe();
