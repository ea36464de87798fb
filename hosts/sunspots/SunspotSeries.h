// Reading a published sunspot series into yearly numbers: the data centre's
// yearly and monthly files (";"-separated or blank-separated columns) and a
// plain "year value" text such as a yearly.plt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class SeriesLayout {
    YearValue,    // year value
    YearlyCsv,    // mid-year;mean;deviation;observations;marker
    YearlyText,   // the same, blank-separated; the marker may be "*" or absent
    MonthlyCsv,   // year;month;fractional date;mean;deviation;observations;marker
    MonthlyText,  // the same, blank-separated
};

// Returns the layout's name for messages and notes: "yearly CSV".
const char *SeriesLayoutName(SeriesLayout layout);

struct SeriesYear {
    std::int32_t year;
    std::int64_t tenths;  // the yearly mean in tenths, rounded half up
    int months;           // months averaged (monthly layouts), else 12
    bool provisional;     // a value of the year is marked provisional
};

struct SeriesReading {
    SeriesLayout layout = SeriesLayout::YearValue;
    std::vector<SeriesYear> years;           // the years to write, ascending
    std::vector<std::int32_t> missingYears;  // years with a missing mean (-1)
    std::vector<SeriesYear> partialYears;    // fewer than twelve months, ascending
    int records = 0;                         // record lines read
};

struct SeriesError {
    int line = 0;  // 1-based; 0 when the fault is the file's as a whole
    std::string reason;
    std::string text;  // the line, made printable and cut to a readable length
};

// The module keeps at most this many records of its file, and its dialog
// shows the years FirstShownYear to LastShownYear.
constexpr std::size_t ModuleRecordLimit = 3000;
constexpr std::int32_t FirstShownYear = -9999;
constexpr std::int32_t LastShownYear = 32767;

// Returns a line as a message shows it: control and non-ASCII bytes as
// \xNN, cut after 80 characters ("..." then follows).
std::string PrintableLine(std::string_view line);

// Reads a series. Years with a missing mean are left out; years of fewer
// than twelve months are kept in `years` only when keepPartial is set, and
// are listed in partialYears either way. Returns false, with error set, on
// the first line that does not read, on a year (or month) given two
// different values, and when no year is left to write; reading is then
// unset.
bool ReadSeries(std::string_view content, bool keepPartial, SeriesReading &reading, SeriesError &error);

// Returns the records of a yearly.plt: "year value" with the value to one
// decimal, CR LF after each: {1700, 83} gives "1700 8.3\r\n".
std::string YearlyPltText(const std::vector<SeriesYear> &years);
