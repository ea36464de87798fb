// Reading input one line at a time in large blocks, for lines of any length:
// a line longer than the kept prefix is counted, not stored, so no line can
// make the reader grow without bound. Blanks, tabs and CRs around a line's
// text are no part of it, however many there are.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

struct LineReader {
    std::FILE *stream = nullptr;
    std::string buffer;      // the block read last
    std::size_t at = 0;      // the next unread byte of buffer
    bool atEnd = false;      // the stream has no more bytes
    bool failed = false;     // a read error ended the input
    int error = 0;           // its errno
    std::string kept;        // the text of a line that did not lie whole in one block
    std::string_view line;   // the current line's text, at most KeptBytes of it (may end in blanks),
                             // in buffer or in kept; valid until the next read
    std::size_t length = 0;  // the full length of the line's text: first to last byte that is no blank
    bool plain = false;      // the line holds no byte below 0x20 (false: it may)

    static constexpr std::size_t BlockSize = 1 << 16;
    static constexpr std::size_t KeptBytes = 4096;
};

// Reads the next line, without its LF, into reader.line and reader.length.
// Returns false at the end of input. The text is line.substr(0, length)
// when length fits the kept bytes.
bool ReadLine(LineReader &reader);
