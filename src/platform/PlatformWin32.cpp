// Win32 side of the platform layer: the locale of the loading thread and
// the ANSI file calls.
#include "platform/Platform.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>

// ---- Locale -------------------------------------------------------------

// Returns the decimal separator of the thread's locale, the user's own
// override included: "," in a German locale gives ','. Falls back to '.'
// when the setting cannot be read or is not exactly one byte (an empty text,
// several characters, or one double-byte character).
char LocaleDecimalSeparator() {
    // Room for any separator Windows allows (three characters) and then some;
    // a longer override makes the call fail, which also means '.'.
    char text[8] = {};
    const int written = GetLocaleInfoA(GetThreadLocale(), LOCALE_SDECIMAL, text, sizeof text);
    // The count includes the terminator: 2 is one byte and its zero.
    if (written != 2 || text[0] == '\0') return '.';
    return text[0];
}

// ---- Paths and files ----------------------------------------------------

const char PathSeparator = '\\';

// Windows takes "/" for "\\" in a path ("Y:/Plugins/Zentrovel.dll").
bool IsFolderSeparator(char c) { return c == '\\' || c == '/'; }

// Returns the index of the last '\\', '/' or ':' in path[0, length), or -1.
// Walks forward so that a double-byte character of the ANSI code page is
// stepped over whole: its second byte may be 0x5C or 0x3A ("\x95\x5C" is
// one character in Shift-JIS) and never ends a folder name.
long LastDirectoryMark(const char *path, std::size_t length) {
    long last = -1;
    std::size_t at = 0;
    while (at < length) {
        const auto byte = static_cast<unsigned char>(path[at]);
        // A lead byte with its trail byte inside the text: one character.
        if (IsDBCSLeadByteEx(CP_ACP, byte) && at + 1 < length) {
            at += 2;
            continue;
        }
        if (IsFolderSeparator(static_cast<char>(byte)) || byte == ':') last = static_cast<long>(at);
        ++at;
    }
    return last;
}

struct PlatformFile {
    HANDLE handle;
    std::size_t remaining;  // bytes still to be read before FileReadLimit
};

// Returns true when a directory search finds an entry named path that is
// neither a directory nor a device. The search handle is always closed.
bool FileIsPresent(const char *path) {
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA(path, &entry);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

// Opens path for reading; others may read it meanwhile but not write. Fails
// (null) when the file is missing, when another program holds it open for
// writing (a sharing violation), and when the handle is no file on a disk
// (a pipe, a console or another character device).
PlatformFile *OpenFileForReading(const char *path) {
    HANDLE handle =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return nullptr;
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return nullptr;
    }
    // Nothing may throw towards the host: without memory for the record the
    // file counts as not opened.
    PlatformFile *file = new (std::nothrow) PlatformFile{handle, FileReadLimit};
    if (file == nullptr) CloseHandle(handle);
    return file;
}

// Reads up to size bytes; 0 at the end of the file or of FileReadLimit, -1
// on a read error.
long ReadFileBytes(PlatformFile *file, void *buffer, std::size_t size) {
    if (size > file->remaining) size = file->remaining;
    if (size == 0) return 0;
    // One call moves at most what the result can count.
    const DWORD wanted =
        size > static_cast<std::size_t>(LONG_MAX) ? static_cast<DWORD>(LONG_MAX) : static_cast<DWORD>(size);
    DWORD count = 0;
    if (!ReadFile(file->handle, buffer, wanted, &count, nullptr)) return -1;
    file->remaining -= count;
    return static_cast<long>(count);
}

void CloseFile(PlatformFile *file) {
    if (file == nullptr) return;
    CloseHandle(file->handle);
    delete file;
}

// ---- Numbers --------------------------------------------------------------

// mingw's own printf is exact, ties to even, and far smaller in the module
// than the C++ library's floating-point to_chars. The form of a finite
// value fits the 32 bytes; should the call still fail or cut the text, the
// result is the empty text, never bytes the call did not write.
std::size_t WriteExactScientific(double magnitude, char *text) {
    constexpr int room = 32;
    const int length = __mingw_snprintf(text, room, "%.17e", magnitude);
    if (length <= 0 || length >= room) {
        text[0] = '\0';
        return 0;
    }
    return static_cast<std::size_t>(length);
}

// ---- C++ runtime ----------------------------------------------------------
// The runtime's default terminate handler prints the uncaught exception's
// demangled type to stderr, and brings the whole demangler (some 45 KB) into
// the module for it. Inside the host nobody reads that stderr, and the
// converter lets no exception escape, so ours only ends the process. Being
// defined here, ahead of the static C++ runtime, it takes the default's place.
namespace __gnu_cxx {
void __verbose_terminate_handler();
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
