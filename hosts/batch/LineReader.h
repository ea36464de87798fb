// Reading input one line at a time in large blocks, for lines of any length:
// a line longer than the kept prefix is counted, not stored, so no line can
// make the reader grow without bound.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

struct LineReader {
    std::FILE *stream = nullptr;
    std::string buffer;       // the block read last
    std::size_t at = 0;       // the next unread byte of buffer
    bool atEnd = false;       // the stream has no more bytes
    bool failed = false;      // a read error ended the input
    std::string line;         // the current line, at most KeptBytes of it
    std::size_t length = 0;   // the current line's full length in bytes

    static constexpr std::size_t BlockSize = 1 << 16;
    static constexpr std::size_t KeptBytes = 4096;
};

// Reads the next line, without its LF, into reader.line (its first
// KeptBytes bytes) and reader.length. Returns false at the end of input.
bool ReadLine(LineReader &reader);
