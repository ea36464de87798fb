// zv-hold-open <file> <program> [arguments...]
//
// Plays another program that has <file> open for writing (it lets others
// read, as an editor does) while <program> runs, and exits with the
// program's exit status; 3 when the file cannot be held or the program not
// started. The module, started meanwhile, must find its data file locked.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Appends one argument to a command line, quoted so that the C runtime of
// the started program splits it back out unchanged.
void AppendArgument(std::string &line, const char *argument) {
    if (!line.empty()) line += ' ';
    line += '"';
    std::size_t backslashes = 0;
    for (const char *c = argument; *c != '\0'; ++c) {
        if (*c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        line.append(*c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        line += *c;
    }
    line.append(backslashes * 2, '\\');  // before the closing quote
    line += '"';
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: zv-hold-open <file> <program> [arguments...]\n");
        return 3;
    }
    HANDLE held =
        CreateFileA(argv[1], GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "%s: cannot open for writing (error %lu)\n", argv[1], GetLastError());
        return 3;
    }
    // The hold must keep out a reader that forbids writing, as the module's
    // reader does; otherwise the test would prove nothing.
    HANDLE reader =
        CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (reader != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION) {
        std::fprintf(stderr, "%s: holding it open for writing does not keep readers out\n", argv[1]);
        if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
        CloseHandle(held);
        return 3;
    }

    std::string line;
    for (int i = 2; i < argc; ++i) AppendArgument(line, argv[i]);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "cannot start %s (error %lu)\n", line.c_str(), GetLastError());
        CloseHandle(held);
        return 3;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 3;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(held);
    return static_cast<int>(status);
}
