// Checks of the Win32 platform layer, run under wine. GoogleTest is not
// built for mingw, so this is a small table-driven program of its own: it
// prints "want X, got Y" for every failed case and exits non-zero.
//
//   test_win32_platform paths <code page>     LastDirectoryMark in that ANSI code page
//   test_win32_platform separator <char>      LocaleDecimalSeparator of this locale
//   test_win32_platform override              the user's override of the separator
//   test_win32_platform files <scratch dir>   FileIsPresent, open, read, share, close
//   test_win32_platform clocks                the two clock readings
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Platform.h"

namespace {

int Failures = 0;

void Check(bool ok, const char *what) {
    if (ok) return;
    std::printf("FAIL %s\n", what);
    ++Failures;
}

void CheckLong(long want, long got, const std::string &what) {
    if (want == got) return;
    std::printf("FAIL %s: want %ld, got %ld\n", what.c_str(), want, got);
    ++Failures;
}

void CheckChar(char want, char got, const char *what) {
    if (want == got) return;
    std::printf("FAIL %s: want '%c', got '%c'\n", what, want, got);
    ++Failures;
}

// Shows a path with its high bytes as \xNN, for the failure messages.
std::string Printable(const char *bytes, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 32 && byte < 127) {
            text += static_cast<char>(byte);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        }
    }
    return text;
}

// ---- LastDirectoryMark ---------------------------------------------------

struct PathCase {
    const char *path;
    long length;      // bytes looked at; -1: up to the zero
    long singleByte;  // want, in a single-byte code page (1252)
    long shiftJis;    // want, in Shift-JIS (932), where 0x81..0x9F and 0xE0..0xFC lead
};

const PathCase PathCases[] = {
    {"C:\\Plugins\\Calc\\Zentrovel.dll", -1, 15, 15},
    {"C:\\Zentrovel.dll", -1, 2, 2},
    {"C:Zentrovel.dll", -1, 1, 1},  // drive-relative: the colon ends the folder
    {"Zentrovel.dll", -1, -1, -1},
    {"", -1, -1, -1},
    {"\\\\server\\share\\Zentrovel.dll", -1, 14, 14},
    // 0x95 0x5C is one Shift-JIS character: its trail byte is no backslash.
    {"C:\\\x95\\x.dll", -1, 4, 2},
    // The same character, then a real backslash.
    {"C:\\\x95\\\\x.dll", -1, 5, 5},
    // Two such characters and nothing else.
    {"\x95\\\x95\\", -1, 3, -1},
    // A colon as a trail byte position: after a lead byte it is eaten too.
    {"\x95:x.dll", -1, 1, -1},
    // Half-width katakana (0xA1..0xDF) are single bytes in Shift-JIS.
    {"C:\\\xB1\\x.dll", -1, 4, 4},
    // A lead byte at the very end has no trail byte; it is a byte of its own.
    {"C:\\dir\\\x95", -1, 6, 6},
    // The length cuts between a lead and its trail byte.
    {"C:\\\x95\\", 4, 2, 2},
    // Bytes behind the length never count.
    {"C:\\dir\\x", 3, 2, 2},
    // "/" separates folders as "\\" does, alone or mixed with it.
    {"Y:/Plugins/Zentrovel/Zentrovel.dll", -1, 20, 20},
    {"Y:/Zentrovel.dll", -1, 2, 2},
    {"C:\\Plugins/Zentrovel.dll", -1, 10, 10},
    {"C:/dir\\x.dll", -1, 6, 6},
    // After a lead byte it is the character's second byte, as "\\" is.
    {"C:\\\x95/x.dll", -1, 4, 2},
};

void CheckPaths(unsigned wantCodePage) {
    const unsigned codePage = GetACP();
    if (codePage != wantCodePage) {
        std::printf("FAIL ANSI code page: want %u, got %u (check LC_ALL)\n", wantCodePage, codePage);
        ++Failures;
        return;
    }
    for (const PathCase &row : PathCases) {
        const std::size_t length = row.length < 0 ? std::strlen(row.path) : static_cast<std::size_t>(row.length);
        const long want = codePage == 932 ? row.shiftJis : row.singleByte;
        CheckLong(want, LastDirectoryMark(row.path, length),
                  "LastDirectoryMark(\"" + Printable(row.path, length) + "\")");
    }
}

// ---- Decimal separator ---------------------------------------------------

// Sets the user's override of the decimal separator; the thread's locale
// is the user's default here.
bool SetUserDecimal(const char *text) { return SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, text) != 0; }

void CheckOverride() {
    char saved[16] = {};
    Check(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved, sizeof saved) > 0,
          "reading the user's decimal separator");
    struct {
        const char *setting;
        char want;
        // clang-format off
    } const rows[] = {
        {";", ';'},     // the user's own choice counts
        {",", ','},
        {"ab", '.'},    // longer than one character
        {"abc", '.'},
        {".", '.'},
    };
    // clang-format on
    for (const auto &row : rows) {
        if (!SetUserDecimal(row.setting)) {
            std::printf("FAIL SetLocaleInfoA(\"%s\") refused\n", row.setting);
            ++Failures;
            continue;
        }
        const std::string what = std::string("LocaleDecimalSeparator with the override \"") + row.setting + "\"";
        CheckChar(row.want, LocaleDecimalSeparator(), what.c_str());
    }
    SetUserDecimal(saved);
}

// ---- Files ---------------------------------------------------------------

bool WriteWholeFile(const std::string &path, const char *text) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
    CloseHandle(file);
    return ok && written == std::strlen(text);
}

HANDLE OpenOther(const std::string &path, DWORD access, DWORD share) {
    return CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

void CheckFiles(const std::string &scratch) {
    const std::string file = scratch + "\\yearly.plt";
    const std::string folder = scratch + "\\folder.plt";
    const char *const content = "1700 5.0\r\n1701 11.0\r\n";
    Check(WriteWholeFile(file, content), "writing the scratch file");
    CreateDirectoryA(folder.c_str(), nullptr);

    // Presence: a file, a directory of that kind of name, nothing, a root
    // path with two backslashes in a row, and a wildcard that matches.
    Check(FileIsPresent(file.c_str()), "FileIsPresent(file)");
    Check(!FileIsPresent(folder.c_str()), "!FileIsPresent(directory)");
    Check(!FileIsPresent((scratch + "\\missing.plt").c_str()), "!FileIsPresent(missing)");
    Check(FileIsPresent((scratch + "\\\\yearly.plt").c_str()), "FileIsPresent(folder\\\\yearly.plt)");
    Check(!FileIsPresent((scratch + "\\nowhere\\yearly.plt").c_str()), "!FileIsPresent(missing folder)");

    // Reading: the whole text, then 0 at the end.
    PlatformFile *reader = OpenFileForReading(file.c_str());
    Check(reader != nullptr, "OpenFileForReading(file)");
    if (reader != nullptr) {
        char buffer[64] = {};
        CheckLong(static_cast<long>(std::strlen(content)), ReadFileBytes(reader, buffer, sizeof buffer), "first read");
        Check(std::strcmp(buffer, content) == 0, "read text equals written text");
        CheckLong(0, ReadFileBytes(reader, buffer, sizeof buffer), "read at the end");

        // While we hold it, others may read but not write.
        HANDLE otherReader = OpenOther(file, GENERIC_READ, FILE_SHARE_READ);
        Check(otherReader != INVALID_HANDLE_VALUE, "another reader is let in");
        if (otherReader != INVALID_HANDLE_VALUE) CloseHandle(otherReader);
        HANDLE writer = OpenOther(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        Check(writer == INVALID_HANDLE_VALUE, "a writer is kept out while we read");
        if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
        CloseFile(reader);
    }
    // Closed: a writer gets in again.
    HANDLE writerAfter = OpenOther(file, GENERIC_WRITE, 0);
    Check(writerAfter != INVALID_HANDLE_VALUE, "a writer gets in after CloseFile");

    // Held open for writing by another: the open fails, with or without
    // that writer letting readers in.
    Check(OpenFileForReading(file.c_str()) == nullptr, "no open while a writer holds the file unshared");
    if (writerAfter != INVALID_HANDLE_VALUE) CloseHandle(writerAfter);
    HANDLE sharingWriter = OpenOther(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    PlatformFile *despite = OpenFileForReading(file.c_str());
    Check(despite == nullptr, "no open while a writer holds the file, even sharing it");
    CloseFile(despite);
    if (sharingWriter != INVALID_HANDLE_VALUE) CloseHandle(sharingWriter);

    Check(OpenFileForReading((scratch + "\\missing.plt").c_str()) == nullptr, "no open of a missing file");
    Check(OpenFileForReading(folder.c_str()) == nullptr, "no open of a directory");
    CloseFile(nullptr);  // ignored

    DeleteFileA(file.c_str());
    RemoveDirectoryA(folder.c_str());
}

// ---- Clocks --------------------------------------------------------------

// 100-nanosecond ticks of a reading, to compare two readings.
long long Ticks(const SYSTEMTIME &reading) {
    FILETIME ticks{};
    if (!SystemTimeToFileTime(&reading, &ticks)) return 0;
    return static_cast<long long>((static_cast<unsigned long long>(ticks.dwHighDateTime) << 32) | ticks.dwLowDateTime);
}

void CheckClocks() {
    SYSTEMTIME before{}, utc{}, local{};
    GetSystemTime(&before);
    ReadUtcClock(&utc);
    ReadLocalClock(&local);
    Check(utc.wYear >= 2024 && utc.wDayOfWeek <= 6 && utc.wMilliseconds <= 999, "a complete UTC reading");
    Check(local.wYear >= 2024 && local.wDayOfWeek <= 6 && local.wMilliseconds <= 999, "a complete local reading");
    // ReadUtcClock is GetSystemTime: a moment later, never earlier.
    const long long sinceBefore = Ticks(utc) - Ticks(before);
    Check(Ticks(utc) != 0 && sinceBefore >= 0 && sinceBefore < 50000000LL, "ReadUtcClock reads GetSystemTime");
    // ReadLocalClock is the local clock: UTC moved by at most 14 hours.
    const long long offsetMinutes = (Ticks(local) - Ticks(utc)) / 600000000LL;
    Check(Ticks(local) != 0 && offsetMinutes >= -14 * 60 && offsetMinutes <= 14 * 60,
          "ReadLocalClock is within 14 hours of UTC");
}

}  // namespace

int main(int argc, char **argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "paths" && argc > 2) {
        CheckPaths(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
    } else if (mode == "separator" && argc > 2) {
        CheckChar(argv[2][0], LocaleDecimalSeparator(), "LocaleDecimalSeparator");
    } else if (mode == "override") {
        CheckOverride();
    } else if (mode == "files" && argc > 2) {
        CheckFiles(argv[2]);
    } else if (mode == "clocks") {
        CheckClocks();
    } else {
        std::printf("usage: %s paths CP | separator C | override | files DIR | clocks\n", argv[0]);
        return 2;
    }
    if (Failures != 0) {
        std::printf("%d check(s) failed\n", Failures);
        return 1;
    }
    std::printf("all checks passed\n");
    return 0;
}
