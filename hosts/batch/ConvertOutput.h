// The output of `zentrovel convert`: the columns, the values of one row as
// read from the dialog's items, and the writers of the four formats into a
// block buffer that goes out in large writes.
//
// To add columns: append them to the list of ConverterColumns' caller
// (ConvertCommand.cpp, OutputColumnsFor) and fill their cells after the
// converter's, in the same order; the writers need nothing else.
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "DialogDriver.h"

enum class OutputFormat { Text, Tsv, Csv, Json };

// Returns true and sets format for "text", "tsv", "csv" or "json".
bool ParseOutputFormat(std::string_view name, OutputFormat &format);

enum class ValueKind { Text, Number };  // a JSON string, or a JSON number

struct OutputColumn {
    std::string name;
    ValueKind kind;
};

// One value of a row: its text, or missing (empty in TSV and CSV, null in JSON).
struct Cell {
    std::string_view text;
    bool missing = true;

    static Cell Of(std::string_view value) { return {value, false}; }
};

// The converter's columns, in order: input, utc_date, utc_time, utc_weekday,
// local_date, local_time, local_weekday, julian_date, jd,
// carrington_rotation, cm_longitude, year, sunspot_number.
const std::vector<OutputColumn> &ConverterColumns();

// The number of the converter's columns, the first cells of every row.
constexpr std::size_t ConverterColumnCount = 13;

// The texts of one instant's cells that are not the items' own: the dates
// in ISO form, the numbers with ".".
struct ConverterValues {
    char utcDate[16], localDate[16], julianDate[16];
    char jd[DialogDataSize], rotation[DialogDataSize], year[DialogDataSize];
};

// Fills the converter's ConverterColumnCount cells from the items of a
// showing after a successful recalculation: padding trimmed, dates as ISO
// 8601 ("2000-01-01", "-0044-03-15", "+12000-01-01"; missing for the years
// the dialog shows as "?"), weekdays without their brackets, numbers with
// "." for the dialog's separator, the sunspot number missing for
// " NO DATA". `input` becomes the first cell. The cells point into the
// items and into `values`, so they stay valid until the next showing.
void ReadConverterValues(const DialogShowing &showing, char separator, std::string_view input, ConverterValues &values,
                         Cell *cells);

// Returns the dialog's decimal separator as the Julian Day field shows it
// ("%13.4f": the fifth character from the end), '.' when it cannot tell.
char SeparatorShown(const DialogShowing &showing);

// Output in blocks of about 64 KiB: whole records are appended, and the
// block goes out once a record ends beyond that size. A closed pipe or a
// failed write stops all further writing and is remembered.
struct BlockWriter {
    static constexpr std::size_t BlockSize = 1 << 16;
    static constexpr std::size_t Capacity = 2 * BlockSize;  // room for the record that fills a block

    std::FILE *stream = nullptr;
    std::unique_ptr<char[]> block = std::make_unique<char[]>(Capacity);
    std::size_t used = 0;
    bool closedPipe = false;  // the reader went away: end quietly
    bool failed = false;      // any other write error
    int error = 0;            // errno of the failure

    void Append(std::string_view text) {
        if (text.size() > Capacity - used) {
            Flush();
            if (text.size() > Capacity) {
                Write(text.data(), text.size());
                return;
            }
        }
        std::memcpy(block.get() + used, text.data(), text.size());
        used += text.size();
    }
    void Append(char c) {
        if (used == Capacity) Flush();
        block[used++] = c;
    }
    // Ends a record: writes the block out when it is full.
    void EndRecord() {
        if (used >= BlockSize) Flush();
    }
    bool Stopped() const { return closedPipe || failed; }
    void Flush() {
        Write(block.get(), used);
        used = 0;
    }

private:
    void Write(const char *bytes, std::size_t count);
};

// The header line of tsv and csv; nothing for json and text.
void WriteHeader(OutputFormat format, const std::vector<OutputColumn> &columns, BlockWriter &out);

// One row in tsv, csv or json: cells in the order of columns.
void WriteRow(OutputFormat format, const std::vector<OutputColumn> &columns, const Cell *cells, BlockWriter &out);

// Writes one TSV row straight from the items of a showing after a
// successful recalculation: the converter's columns, `input` first, then
// `emptyColumns` empty ones. The same bytes as ReadConverterValues and
// WriteRow give, without the cells between. `inputPlain` tells that the
// input holds no byte below 0x20 (false: it may). Returns false, having
// written nothing, for an input too long for a block.
bool WriteTsvConverterRow(const DialogShowing &showing, char separator, std::string_view input, bool inputPlain,
                          std::size_t emptyColumns, BlockWriter &out);

// One instant in text: the copy export's lines, LF line ends, a blank line
// before every instant but the first.
void WriteTextBlock(std::string_view copied, bool first, BlockWriter &out);
