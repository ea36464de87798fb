// Reading a "yearly.plt" text held in memory: for the tests and the fuzz
// targets, which feed the reader texts without a file. The module itself
// reads only the file (LoadSunspotTable).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "fields/Sunspot.h"

// Reads the records of a "yearly.plt" text in memory into table, as
// ReadSunspotRecords reads a file; never fails.
inline void ParseSunspotText(SunspotRecords &table, const char *bytes, std::size_t size) {
    struct Rest {
        const char *bytes;
        std::size_t size;
    } rest{bytes, bytes != nullptr ? size : 0};
    // clang-format off
    const SunspotByteSource readRest = [](void *source, void *buffer, std::size_t wanted) -> long {
        auto &text = *static_cast<Rest *>(source);
        const std::size_t count = std::min(wanted, text.size);
        if (count > 0) std::memcpy(buffer, text.bytes, count);
        text.bytes += count;
        text.size -= count;
        return static_cast<long>(count);
    };
    // clang-format on
    ReadSunspotRecords(table, readRest, &rest);
}
