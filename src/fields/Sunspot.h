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
extern std::string SunspotFilePath;

// Returns the path of "yearly.plt" in the folder of the module at
// modulePath (read up to its first zero, at most 260 characters).
std::string SunspotPathFor(const char *modulePath);

// Reads the records of a "yearly.plt" text into table; never fails.
void ParseSunspotText(SunspotRecords &table, const char *bytes, std::size_t size);

// Fills SunspotTable and SunspotFilePath from the file beside the module.
// A missing or damaged file leaves fewer records; nothing is reported.
void LoadSunspotTable(const char *modulePath);

// Returns the value of the last record of year, or -1 when there is none.
std::int32_t LookupSunspot(std::int32_t year);
