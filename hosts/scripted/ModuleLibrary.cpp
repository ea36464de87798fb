// The operating-system side of the scripted host: dlopen on POSIX,
// LoadLibraryA on Windows. Nothing else in the host depends on the system.
#include "ModuleLibrary.h"

#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

std::string FullModulePath(const char *path)
{
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(path, MAX_PATH, full, nullptr);
    // On success the returned length leaves out the terminator, but when the buffer is too small
    // it is the size needed. A value of MAX_PATH or more therefore means that full holds no usable
    // path.
    if (length == 0 || length >= MAX_PATH)
        return {};
    return std::string(full, length);
}

ModuleLibrary *LoadModuleLibrary(const char *path, std::string &error)
{
    HMODULE module = LoadLibraryA(path);
    if (module == nullptr)
        error = "LoadLibraryA failed with error " + std::to_string(GetLastError());
    return reinterpret_cast<ModuleLibrary *>(module);
}

ExportAddress FindModuleExport(ModuleLibrary *library, const char *name)
{
    // void (*)() converts to and from any function pointer type without a cast warning.
    FARPROC address = GetProcAddress(reinterpret_cast<HMODULE>(library), name);
    return reinterpret_cast<ExportAddress>(reinterpret_cast<void (*)()>(address));
}

void UnloadModuleLibrary(ModuleLibrary *library)
{
    if (library != nullptr)
        FreeLibrary(reinterpret_cast<HMODULE>(library));
}

#else
#include <dlfcn.h>

std::string FullModulePath(const char *path)
{
    // With a null second argument realpath allocates the result itself, so it has to be copied
    // into a string and then released with free. It fails for a file that does not exist.
    char *full = realpath(path, nullptr);
    if (full == nullptr)
        return {};
    std::string result(full);
    std::free(full);
    return result;
}

ModuleLibrary *LoadModuleLibrary(const char *path, std::string &error)
{
    // RTLD_NOW makes an unresolved function symbol fail here, where it can be reported, and not at
    // a later call. RTLD_LOCAL keeps the module's symbols from resolving those of libraries loaded
    // afterwards.
    void *module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        // dlerror clears its message as it returns it, so it is called once and the pointer kept
        // for both the test and the copy.
        const char *reason = dlerror();
        error = reason != nullptr ? reason : "dlopen failed";
    }
    return static_cast<ModuleLibrary *>(module);
}

ExportAddress FindModuleExport(ModuleLibrary *library, const char *name)
{
    void *address = dlsym(library, name);
    ExportAddress function = nullptr;
    static_assert(sizeof function == sizeof address);
    // The bits are copied because C++ does not guarantee a cast from an object pointer to a
    // function pointer; the assertion above keeps the two sizes equal.
    std::memcpy(&function, &address, sizeof function);
    return function;
}

void UnloadModuleLibrary(ModuleLibrary *library)
{
    if (library != nullptr)
        dlclose(library);
}
#endif
