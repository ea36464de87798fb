// The operating-system side of our hosts: dlopen and POSIX files on Linux,
// LoadLibraryA and the Win32 file calls on Windows.
#include "ModuleLibrary.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>

std::string FullModulePath(const char *path) {
    // A path that starts with its drive is handed over as written, "/"
    // included ("Y:/Plugins/Zentrovel.dll"), as a host may hold it.
    const bool driveLetter = ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':';
    // An empty path stops at the drive test, since 0 | 0x20 is 0x20, below 'a', so no byte past
    // its terminator is read. "C:name", without a separator, is relative to the drive's current
    // folder and still goes through GetFullPathNameA.
    if (driveLetter && (path[2] == '\\' || path[2] == '/'))
        return std::strlen(path) < MAX_PATH ? std::string(path) : std::string();
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(path, MAX_PATH, full, nullptr);
    // On a buffer that is too small the call returns the size it needs, so a length of MAX_PATH or
    // more means that full holds no usable path.
    if (length == 0 || length >= MAX_PATH) return {};
    return std::string(full, length);
}

ModuleLibrary *LoadModuleLibrary(const char *path, std::string &error) {
    HMODULE module = LoadLibraryA(path);
    if (module == nullptr) error = "LoadLibraryA failed with error " + std::to_string(GetLastError());
    return reinterpret_cast<ModuleLibrary *>(module);
}

ExportAddress FindModuleExport(ModuleLibrary *library, const char *name) {
    // void (*)() converts to and from any function pointer type without a cast warning.
    FARPROC address = GetProcAddress(reinterpret_cast<HMODULE>(library), name);
    return reinterpret_cast<ExportAddress>(reinterpret_cast<void (*)()>(address));
}

void UnloadModuleLibrary(ModuleLibrary *library) {
    if (library != nullptr) FreeLibrary(reinterpret_cast<HMODULE>(library));
}

std::string ProgramFolder() {
    char buffer[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    // A path that does not fit is cut and the returned length equals the buffer's size, so that
    // case falls back to the current folder too.
    if (length == 0 || length >= MAX_PATH) return ".\\";
    std::string path(buffer, length);
    // The + 1 keeps the separator, because FindModule appends file names directly to this text.
    return path.substr(0, path.find_last_of("\\/") + 1);
}

bool IsFile(const std::string &path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsFolder(const std::string &path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all its bits set, the directory bit too, so without the first
    // test a missing path would count as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

const char PathSeparator = '\\';

bool IsTerminal(std::FILE *stream) { return _isatty(_fileno(stream)) != 0; }

void PrepareDataStreams() {
    // In text mode the C runtime would write each "\n" as "\r\n" and drop "\r" on input, which
    // changes the bytes.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

bool WriteFailedOnClosedPipe() { return errno == EPIPE || errno == EINVAL; }

#else
#include <dlfcn.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

std::string FullModulePath(const char *path) {
    // With a null buffer realpath allocates the result, which must be freed here. It fails when
    // the path does not exist.
    char *full = realpath(path, nullptr);
    if (full == nullptr) return {};
    std::string result(full);
    std::free(full);
    return result;
}

ModuleLibrary *LoadModuleLibrary(const char *path, std::string &error) {
    // RTLD_NOW makes an unresolved function fail here, with a message, instead of at its first
    // call. RTLD_LOCAL keeps the module's symbols from being used to resolve libraries loaded
    // later.
    void *module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char *reason = dlerror();
        // dlerror clears its message once read, so it is called once, and a null must not reach
        // the std::string.
        error = reason != nullptr ? reason : "dlopen failed";
    }
    return static_cast<ModuleLibrary *>(module);
}

ExportAddress FindModuleExport(ModuleLibrary *library, const char *name) {
    void *address = dlsym(library, name);
    ExportAddress function = nullptr;
    static_assert(sizeof function == sizeof address);
    // dlsym returns an object pointer; copying its bytes gives the function pointer without a cast
    // between the two kinds. The sizes must match for that.
    std::memcpy(&function, &address, sizeof function);
    return function;
}

void UnloadModuleLibrary(ModuleLibrary *library) {
    if (library != nullptr) dlclose(library);
}

std::string ProgramFolder() {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // readlink writes no terminator, so the string below is built from the returned length.
    if (length <= 0) return "./";
    std::string path(buffer, static_cast<std::size_t>(length));
    return path.substr(0, path.find_last_of('/') + 1);
}

bool IsFile(const std::string &path) {
    struct stat status;
    // stat follows symbolic links, so a link to a regular file counts as a file.
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool IsFolder(const std::string &path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

const char PathSeparator = '/';

bool IsTerminal(std::FILE *stream) { return isatty(fileno(stream)) != 0; }

// The setting holds for the whole process and is inherited by programs it starts, unless they are
// started with the default restored.
void PrepareDataStreams() { signal(SIGPIPE, SIG_IGN); }

bool WriteFailedOnClosedPipe() { return errno == EPIPE; }
#endif
