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

// The widest span of years that the index holds as one table by year;
// wider spans fall back to the years sorted, searched by bisection.
constexpr int SunspotSpanLimit = 4096;

// The value of every year held, for a lookup in constant time: built from
// the records by IndexSunspotRecords, the last record of a year winning.
struct SunspotYearIndex {
    std::int32_t firstYear;
    int span;                               // [0, SunspotSpanLimit]: years in byYear; 0 when sorted
    std::int32_t byYear[SunspotSpanLimit];  // the value of year firstYear + i; -1 for none
    int sortedCount;                        // [0, SunspotSlots]: years in sorted, when span is 0
    SunspotRecord sorted[SunspotSlots];     // one record per year, ascending
};

struct SunspotRecords {
    SunspotRecord slots[SunspotSlots];
    int count;  // records held, in file order, in slots[0, count)
    SunspotYearIndex index;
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
// SunspotSlots of them, pulling bytes through a small fixed buffer, and
// indexes them; stops at the first record that fails. Never fails itself.
void ReadSunspotRecords(SunspotRecords &table, SunspotByteSource read, void *source);

// Builds table's index from its records, which it leaves as they are. The
// readers call it; whoever changes the records by hand calls it again.
void IndexSunspotRecords(SunspotRecords &table);

// Fills SunspotTable from the file beside the module and returns the path
// it looked at. A missing or damaged file leaves fewer records, and so does
// running out of memory (the table then holds what was read, the path may
// be empty); nothing is reported and nothing escapes.
std::string LoadSunspotTable(const char *modulePath) noexcept;

// Returns the value of the last record of year in SunspotTable, or -1 when
// there is none, from the table's index: one look in the table by year, or
// a bisection of at most 12 steps when the years span more than 4096.
std::int32_t LookupSunspot(std::int32_t year);
