#include "LineReader.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads the next block; false at the end of the stream or on an error.
bool Refill(LineReader &reader) {
    if (reader.atEnd) return false;
    reader.buffer.resize(LineReader::BlockSize);
    std::size_t count = std::fread(reader.buffer.data(), 1, LineReader::BlockSize, reader.stream);
    reader.buffer.resize(count);
    reader.at = 0;
    if (count == 0) {
        reader.atEnd = true;
        reader.failed = std::ferror(reader.stream) != 0;
        return false;
    }
    return true;
}

// Keeps what still fits of the line.
void Keep(LineReader &reader, const char *bytes, std::size_t count) {
    if (reader.line.size() < LineReader::KeptBytes)
        reader.line.append(bytes, std::min(count, LineReader::KeptBytes - reader.line.size()));
    reader.length += count;
}

}  // namespace

bool ReadLine(LineReader &reader) {
    reader.line.clear();
    reader.length = 0;
    bool any = false;
    for (;;) {
        if (reader.at == reader.buffer.size() && !Refill(reader)) return any;
        any = true;
        const char *start = reader.buffer.data() + reader.at;
        std::size_t available = reader.buffer.size() - reader.at;
        const void *newline = std::memchr(start, '\n', available);
        if (newline != nullptr) {
            std::size_t count = static_cast<std::size_t>(static_cast<const char *>(newline) - start);
            Keep(reader, start, count);
            reader.at += count + 1;
            return true;
        }
        Keep(reader, start, available);
        reader.at = reader.buffer.size();
    }
}
