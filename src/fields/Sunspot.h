// The yearly sunspot numbers read from "yearly.plt" beside the module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int SunspotSlots = 3000;

struct SunspotRecord {
    std::int32_t year;
    std::int32_t value;
};

struct SunspotRecords {
    SunspotRecord slots[SunspotSlots];
    int count;  // records held, in file order, in slots[0, count)
};

extern SunspotRecords SunspotTable;

// Returns the path of "yearly.plt" in the folder of the module at
// modulePath (read up to its first zero, at most 260 characters):
// "/opt/zv/Zentrovel.so" gives "/opt/zv/yearly.plt".
std::string SunspotPathFor(const char *modulePath);

// Where the reader gets its bytes: fills buffer with up to size bytes and
// returns the count, 0 at the end of the data, or -1 on a read error.
using SunspotByteSource = long (*)(void *source, void *buffer, std::size_t size);

// Reads the records of a "yearly.plt" byte stream into table, at most
// SunspotSlots of them, pulling bytes through a small fixed buffer; stops
// at the first record that fails. Never fails itself.
void ReadSunspotRecords(SunspotRecords &table, SunspotByteSource read, void *source);

// Fills SunspotTable from the file beside the module and returns the path
// it looked at. A missing or damaged file leaves fewer records, and so does
// running out of memory (the table then holds what was read, the path may
// be empty); nothing is reported and nothing escapes.
std::string LoadSunspotTable(const char *modulePath) noexcept;

// Returns the value of the last record of year, or -1 when there is none:
// one pass over the records held, from the last one back.
std::int32_t LookupSunspot(std::int32_t year);
