// POSIX side of the platform layer.
#include "platform/Platform.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <new>

char LocaleDecimalSeparator() {
    // A locale object of our own: setlocale would change the host's whole
    // process.
    locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0)) return '.';
    const char *radix = nl_langinfo_l(RADIXCHAR, user);
    char separator = '.';
    if (radix != nullptr && radix[0] != '\0' && radix[1] == '\0') separator = radix[0];
    freelocale(user);
    return separator;
}

const char PathSeparator = '/';

bool IsFolderSeparator(char c) { return c == '/'; }

long LastDirectoryMark(const char *path, std::size_t length) {
    for (std::size_t i = length; i > 0; --i)
        if (IsFolderSeparator(path[i - 1])) return static_cast<long>(i - 1);
    return -1;
}

struct PlatformFile {
    int descriptor;
    std::size_t remaining;  // bytes still to be read before FileReadLimit
};

bool FileIsPresent(const char *path) {
    struct stat entry {};
    return stat(path, &entry) == 0 && S_ISREG(entry.st_mode);
}

PlatformFile *OpenFileForReading(const char *path) {
    // O_NONBLOCK: a FIFO without a writer would block open for ever; a
    // regular file reads as ever with it.
    int descriptor = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) return nullptr;
    // Only a regular file, as the open descriptor shows it: no FIFO, no
    // device such as /dev/zero behind a link, no socket.
    struct stat entry {};
    if (fstat(descriptor, &entry) != 0 || !S_ISREG(entry.st_mode)) {
        close(descriptor);
        return nullptr;
    }
    // Advisory only: writers that take the lock wait until we are done.
    flock(descriptor, LOCK_SH | LOCK_NB);
    // Nothing may throw towards the host: without memory for the record the
    // file counts as not opened.
    PlatformFile *file = new (std::nothrow) PlatformFile{descriptor, FileReadLimit};
    if (file == nullptr) close(descriptor);
    return file;
}

long ReadFileBytes(PlatformFile *file, void *buffer, std::size_t size) {
    if (size > file->remaining) size = file->remaining;
    if (size == 0) return 0;
    for (;;) {
        ssize_t count = read(file->descriptor, buffer, size);
        if (count >= 0) {
            file->remaining -= static_cast<std::size_t>(count);
            return static_cast<long>(count);
        }
        if (errno != EINTR) return -1;
    }
}

void CloseFile(PlatformFile *file) {
    if (file == nullptr) return;
    close(file->descriptor);
    delete file;
}

// The longest form, "d.ddddddddddddddddde-XXX", has 24 characters: 31 is
// ample room, so to_chars does not fail for a finite value.
std::size_t WriteExactScientific(double magnitude, char *text) {
    std::to_chars_result written = std::to_chars(text, text + 31, magnitude, std::chars_format::scientific, 17);
    if (written.ec != std::errc()) {
        text[0] = '\0';
        return 0;
    }
    *written.ptr = '\0';
    return static_cast<std::size_t>(written.ptr - text);
}
