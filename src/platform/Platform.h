// The platform layer: the clocks, the locale's decimal separator and the
// file calls the converter needs. PlatformPosix.cpp and PlatformWin32.cpp
// are the two sides; exactly one of them is built.
#pragma once

#include <cstddef>

#include "platform/SystemTime.h"

// ---- Clocks -------------------------------------------------------------

// Fill reading with the UTC clock (GetSystemTime) and the local clock
// (GetLocalTime), to the millisecond. They live in ClockPosix.cpp and
// ClockWin32.cpp, apart from the rest, so that a test program can link
// clocks of its own in their place.
void ReadUtcClock(SYSTEMTIME *reading);
void ReadLocalClock(SYSTEMTIME *reading);

// ---- Locale -------------------------------------------------------------

// Returns the decimal separator of the user's locale, or '.' when it cannot
// be read or is longer than one character. Changes no process-wide state.
char LocaleDecimalSeparator();

// ---- Paths and files ----------------------------------------------------

// The separator written between a folder and a file name ('\\' or '/').
extern const char PathSeparator;

// Returns true for a character that separates folders in a path: '/' here;
// '\\' and '/' on Windows.
bool IsFolderSeparator(char c);

// Returns the index of the last character of path[0, length) that ends a
// folder name ('/' here; '\\', '/' or ':' on Windows, never the trail byte
// of a double-byte character), or -1 when there is none.
long LastDirectoryMark(const char *path, std::size_t length);

struct PlatformFile;  // an open file, owned by whoever opened it

// Returns true when path names an existing regular file: not a directory,
// nor a pipe, a device or anything else that is no file on a disk.
bool FileIsPresent(const char *path);

// Opens path for reading, letting others read but not write meanwhile.
// Returns null when it cannot be opened, and when what was opened is no
// regular file (checked on the open file itself, so a name that changed
// its kind since FileIsPresent is caught too). The open never waits: a
// pipe without a writer does not hold it.
PlatformFile *OpenFileForReading(const char *path);

// The most bytes read from one opened file, far above any real data file:
// after them the file reads as ended, so a huge file takes a bounded time.
constexpr std::size_t FileReadLimit = std::size_t{4} << 20;  // 4 MiB

// Reads up to size bytes. Returns the count read, 0 at the end of the file
// or once FileReadLimit bytes have been read from it, or -1 on a read error.
long ReadFileBytes(PlatformFile *file, void *buffer, std::size_t size);

// Closes a file opened by OpenFileForReading; null is ignored.
void CloseFile(PlatformFile *file);

// ---- Floating-point state -------------------------------------------------

// x86 and x86-64 with SSE: the x87 unit and MXCSR are handled directly.
#if (defined(__i386__) && defined(__SSE__)) || defined(__x86_64__)
#define ZV_FLOATING_POINT_X86 1
#else
#define ZV_FLOATING_POINT_X86 0
#include <cfenv>
#endif

// The calling thread's floating-point control state, whole: exception masks,
// rounding, precision and the raised exception flags.
struct FloatingPointState {
#if ZV_FLOATING_POINT_X86
    unsigned short x87Control;
    unsigned short x87Status;
    unsigned mxcsr;
    bool x87EnvironmentSaved;          // only when the host had x87 flags raised
    unsigned char x87Environment[28];  // as FNSTENV stores it
#else
    std::fenv_t environment;
#endif
};

// Saves the thread's floating-point state into saved, then loads the
// converter's own: every exception masked, round to nearest, the x87 unit at
// 64-bit precision, subnormals kept, no flag raised. Whatever a host has
// set, the converter's results are then the same.
void EnterConverterFloatingPoint(FloatingPointState &saved);

// Loads a state saved by EnterConverterFloatingPoint, exactly as it was.
void RestoreFloatingPoint(const FloatingPointState &saved);

// ---- Numbers --------------------------------------------------------------

// Writes a positive finite magnitude in exact scientific form with 17 digits
// after the point, correctly rounded with ties to even ("d.ddddddddddddddddde-XX",
// two or three exponent digits, at most 24 characters and a terminator, into
// text of at least 32 bytes). Returns the length written. Each side uses its
// runtime's exact conversion, which does not fail for such a value; were it
// ever to, the result is 0 with text holding only its terminator.
std::size_t WriteExactScientific(double magnitude, char *text);
