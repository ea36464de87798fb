#include "LineReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "ControlBytes.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Reads the next block; false at the end of the stream or on an error.
bool Refill(LineReader &reader) {
    if (reader.atEnd) return false;
    reader.buffer.resize(LineReader::BlockSize);
    errno = 0;
    std::size_t count = std::fread(reader.buffer.data(), 1, LineReader::BlockSize, reader.stream);
    reader.buffer.resize(count);
    reader.at = 0;
    if (count == 0) {
        reader.atEnd = true;
        reader.failed = std::ferror(reader.stream) != 0;
        reader.error = errno;
        return false;
    }
    return true;
}

// Takes the next piece of a line that spans blocks: blanks before its text
// are dropped, the text kept while it fits, and its length counted to its
// last non-blank.
void Keep(LineReader &reader, std::size_t &seen, const char *bytes, std::size_t count) {
    if (seen == 0) {
        while (count > 0 && IsBlank(*bytes)) {
            ++bytes;
            --count;
        }
    }
    if (count == 0) return;
    if (reader.kept.size() < LineReader::KeptBytes)
        reader.kept.append(bytes, std::min(count, LineReader::KeptBytes - reader.kept.size()));
    std::size_t last = count;
    while (last > 0 && IsBlank(bytes[last - 1])) --last;
    if (last > 0) reader.length = seen + last;
    seen += count;
}

// A line that lies whole in the block, read where it is.
[[gnu::always_inline]] inline void TakeInPlace(LineReader &reader, const char *bytes, std::size_t count) {
    std::size_t first = 0;
    while (first < count && IsBlank(bytes[first])) ++first;
    std::size_t last = count;
    while (last > first && IsBlank(bytes[last - 1])) --last;
    reader.length = last - first;
    reader.line = std::string_view(bytes + first, std::min(reader.length, LineReader::KeptBytes));
}

// A line that does not lie whole in the block read last: it goes on into
// the next block, or is the last one.
[[gnu::noinline]] bool ReadSpanningLine(LineReader &reader) {
    reader.kept.clear();
    std::size_t seen = 0;  // bytes of the line's text so far, from its first non-blank
    bool any = false;
    for (;;) {
        if (reader.at == reader.buffer.size() && !Refill(reader)) break;
        any = true;
        const char *start = reader.buffer.data() + reader.at;
        std::size_t available = reader.buffer.size() - reader.at;
        const void *newline = std::memchr(start, '\n', available);
        if (newline != nullptr) {
            std::size_t count = static_cast<std::size_t>(static_cast<const char *>(newline) - start);
            Keep(reader, seen, start, count);
            reader.at += count + 1;
            break;
        }
        Keep(reader, seen, start, available);
        reader.at = reader.buffer.size();
    }
    reader.line = reader.kept;
    return any;
}

// A line that holds a control byte, or lies near the end of the block or
// beyond it: found by its LF alone. (A plain line sets all of the line's
// members in ReadLine.)
[[gnu::noinline]] bool ReadLineSlowly(LineReader &reader) {
    reader.length = 0;
    reader.line = {};
    reader.plain = false;
    const char *start = reader.buffer.data() + reader.at;
    std::size_t available = reader.buffer.size() - reader.at;
    if (const void *newline = std::memchr(start, '\n', available); newline != nullptr) {
        std::size_t count = static_cast<std::size_t>(static_cast<const char *>(newline) - start);
        TakeInPlace(reader, start, count);
        reader.at += count + 1;
        return true;
    }
    return ReadSpanningLine(reader);
}

}  // namespace

bool ReadLine(LineReader &reader) {
    const char *start = reader.buffer.data() + reader.at;
    std::size_t available = reader.buffer.size() - reader.at;

    // Most lines hold no byte below 0x20 but their LF, and most are short:
    // one block of 16 bytes shows such a line, its LF among them or just
    // after them, and its text without the blanks around it.
    if (available > 16) {
        const ShortText text = ShortTextAt(start);
        if (start[text.stop] == '\n') {
            reader.length = text.size;
            reader.line = std::string_view(start + text.first, text.size);
            reader.plain = true;
            reader.at += text.stop + 1;
            return true;
        }
    }
    // Longer lines in words, which find the LF and show the line plain.
    for (std::size_t at = 0; at + 8 <= available; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, start + at, sizeof word);
        if (std::uint64_t marks = FirstControlMark(word); marks != 0) {
            std::size_t count = at + static_cast<std::size_t>(__builtin_ctzll(marks)) / 8;
            if (start[count] != '\n') break;
            TakeInPlace(reader, start, count);
            reader.plain = true;
            reader.at += count + 1;
            return true;
        }
    }
    return ReadLineSlowly(reader);
}
