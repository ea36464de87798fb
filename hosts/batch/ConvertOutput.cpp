#include "ConvertOutput.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "ModuleLibrary.h"

namespace {

struct NamedFormat {
    const char *name;
    OutputFormat format;
};

// One row per --format value.
const NamedFormat OutputFormats[] = {
    {"text", OutputFormat::Text},
    {"tsv", OutputFormat::Tsv},
    {"csv", OutputFormat::Csv},
    {"json", OutputFormat::Json},
};

// Blanks and control characters, as the dialog pads its texts.
bool IsPadding(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsPadding(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsPadding(text.back())) text.remove_suffix(1);
    return text;
}

// The readers below set their cell in place rather than return it: a Cell
// comes back through memory, and copying it reads the returned bytes
// before their stores have settled (a store-forwarding stall), which took
// most of the reading's time.

// Sets cell to text, missing when it is empty.
void SetCell(Cell &cell, std::string_view text) {
    cell.text = text;
    cell.missing = text.empty();
}

// "dd.mm.yyyyy" (the year in five columns) as ISO 8601 into out: missing
// for a text of another shape, and for the years below -9999, whose columns
// the dialog fills with "?".
void ReadDate(std::string_view date, char *out, Cell &cell) {
    cell = Cell{};
    if (date.size() != 11 || date[2] != '.' || date[5] != '.') return;
    const char *year = date.data() + 6;  // " 2000", "-0044" or "12000"
    char *to = out;
    std::size_t firstDigit = 1;
    if (year[0] == '-') {
        *to++ = '-';
    } else if (year[0] != ' ') {
        *to++ = '+';  // five digits: ISO 8601's expanded form carries a sign
        firstDigit = 0;
    }
    for (std::size_t i = firstDigit; i < 5; ++i) {
        if (year[i] < '0' || year[i] > '9') return;
        *to++ = year[i];
    }
    const char monthDay[] = {'-', date[3], date[4], '-', date[0], date[1]};
    std::memcpy(to, monthDay, sizeof monthDay);
    to += sizeof monthDay;
    SetCell(cell, std::string_view(out, static_cast<std::size_t>(to - out)));
}

// A number shown by the dialog, with "." for its separator.
void ReadNumber(std::string_view shown, char separator, char *out, Cell &cell) {
    std::string_view text = Trimmed(shown);
    if (separator == '.' || text.empty()) {
        SetCell(cell, text);
        return;
    }
    std::memcpy(out, text.data(), text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (out[i] == separator) out[i] = '.';
    }
    SetCell(cell, std::string_view(out, text.size()));
}

void ReadText(std::string_view shown, Cell &cell) { SetCell(cell, Trimmed(shown)); }

// "(Sat)" as "Sat".
void ReadWeekday(std::string_view shown, Cell &cell) {
    std::string_view text = Trimmed(shown);
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') text = Trimmed(text.substr(1, text.size() - 2));
    SetCell(cell, text);
}

// ---- Formats -------------------------------------------------------------

// The bytes that TSV cannot hold (1) and that make CSV quote (2), looked up
// once per byte of a value.
struct SpecialBytes {
    unsigned char kind[256] = {};
    SpecialBytes() {
        kind[static_cast<unsigned char>('\t')] = 1;
        kind[static_cast<unsigned char>('\r')] = 1 | 2;
        kind[static_cast<unsigned char>('\n')] = 1 | 2;
        kind[static_cast<unsigned char>(',')] = 2;
        kind[static_cast<unsigned char>('"')] = 2;
    }
};
const SpecialBytes Special;

bool Holds(std::string_view text, unsigned char kind) {
    for (char c : text) {
        if ((Special.kind[static_cast<unsigned char>(c)] & kind) != 0) return true;
    }
    return false;
}

// TSV has no quoting: a tab or line break inside a value becomes a blank.
void WriteTsvValue(std::string_view text, BlockWriter &out) {
    if (!Holds(text, 1)) {
        out.Append(text);
        return;
    }
    for (char c : text) out.Append(c == '\t' || c == '\r' || c == '\n' ? ' ' : c);
}

// RFC 4180: a value holding a comma, a quote or a line break is quoted, its
// quotes doubled.
void WriteCsvValue(std::string_view text, BlockWriter &out) {
    if (!Holds(text, 2)) {
        out.Append(text);
        return;
    }
    out.Append('"');
    for (char c : text) {
        if (c == '"') out.Append('"');
        out.Append(c);
    }
    out.Append('"');
}

// The length of the UTF-8 sequence at text[at], or 0 when it is not one.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    unsigned char lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 0;
    if (lead >= 0xF5 || length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    }
    return length;
}

// A JSON string: quotes, backslashes and control characters escaped; bytes
// that are not UTF-8 are read as Latin-1, so that any input gives valid JSON.
void WriteJsonString(std::string_view text, BlockWriter &out) {
    static const char Hex[] = "0123456789abcdef";
    out.Append('"');
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out.Append('\\');
            out.Append(static_cast<char>(c));
        } else if (c < 0x20 || c == 0x7F) {
            const char escape[] = {'\\', 'u', '0', '0', Hex[c >> 4], Hex[c & 15]};
            out.Append(std::string_view(escape, sizeof escape));
        } else if (c < 0x80) {
            out.Append(static_cast<char>(c));
        } else if (std::size_t length = Utf8Length(text, i); length > 0) {
            out.Append(text.substr(i, length));
            i += length - 1;
        } else {
            out.Append(static_cast<char>(0xC0 | (c >> 6)));
            out.Append(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    out.Append('"');
}

// True when text is a JSON number: -?digits(.digits)?, no leading zeros.
bool IsJsonNumber(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == digits || (text[digits] == '0' && i - digits > 1)) return false;
    if (i < text.size() && text[i] == '.') {
        std::size_t fraction = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i == fraction) return false;
    }
    return i == text.size();
}

}  // namespace

bool ParseOutputFormat(std::string_view name, OutputFormat &format) {
    for (const NamedFormat &row : OutputFormats) {
        if (name == row.name) {
            format = row.format;
            return true;
        }
    }
    return false;
}

const std::vector<OutputColumn> &ConverterColumns() {
    // clang-format off
    static const OutputColumn Names[] = {
        {"input", ValueKind::Text},
        {"utc_date", ValueKind::Text},
        {"utc_time", ValueKind::Text},
        {"utc_weekday", ValueKind::Text},
        {"local_date", ValueKind::Text},
        {"local_time", ValueKind::Text},
        {"local_weekday", ValueKind::Text},
        {"julian_date", ValueKind::Text},
        {"jd", ValueKind::Number},
        {"carrington_rotation", ValueKind::Number},
        {"cm_longitude", ValueKind::Number},
        {"year", ValueKind::Number},
        {"sunspot_number", ValueKind::Number},
    };
    // clang-format on
    static_assert(sizeof Names / sizeof Names[0] == ConverterColumnCount, "one name per cell of ReadConverterValues");
    static const std::vector<OutputColumn> Columns(std::begin(Names), std::end(Names));
    return Columns;
}

void ReadConverterValues(const DialogShowing &showing, char separator, std::string_view input, ConverterValues &values,
                         Cell *cells) {
    static_assert(ConverterColumnCount == 13, "a cell for each of the converter's columns below");
    cells[0] = Cell::Of(input);
    ReadDate(showing.Text(ItemDateUTC), values.utcDate, cells[1]);
    ReadText(showing.Text(ItemTimeUTC), cells[2]);
    ReadWeekday(showing.Text(ItemDowUTC), cells[3]);
    ReadDate(showing.Text(ItemDateLoc), values.localDate, cells[4]);
    ReadText(showing.Text(ItemTimeLoc), cells[5]);
    ReadWeekday(showing.Text(ItemDowLoc), cells[6]);
    ReadDate(showing.Text(ItemDateJul), values.julianDate, cells[7]);
    ReadNumber(showing.Text(ItemJD), separator, values.jd, cells[8]);
    ReadNumber(showing.Text(ItemCarRot), separator, values.rotation, cells[9]);
    ReadText(showing.Text(ItemCMLong), cells[10]);
    ReadNumber(showing.Text(ItemYear), separator, values.year, cells[11]);
    std::string_view sunspot = Trimmed(showing.Text(ItemWolf));
    SetCell(cells[12], sunspot == "NO DATA" ? std::string_view() : sunspot);
}

char SeparatorShown(const DialogShowing &showing) {
    std::string_view jd = Trimmed(showing.Text(ItemJD));
    if (jd.size() < 6) return '.';
    char separator = jd[jd.size() - 5];
    return separator >= '0' && separator <= '9' ? '.' : separator;
}

void BlockWriter::Write(const char *bytes, std::size_t count) {
    if (Stopped() || count == 0) return;
    errno = 0;
    std::size_t written = std::fwrite(bytes, 1, count, stream);
    if (written != count || std::fflush(stream) != 0) {
        error = errno;
        if (WriteFailedOnClosedPipe()) closedPipe = true;
        else failed = true;
    }
}

void WriteHeader(OutputFormat format, const std::vector<OutputColumn> &columns, BlockWriter &out) {
    if (format != OutputFormat::Tsv && format != OutputFormat::Csv) return;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) out.Append(format == OutputFormat::Tsv ? '\t' : ',');
        out.Append(columns[i].name);
    }
    out.Append('\n');
    out.EndRecord();
}

namespace {

// True when a byte of the word is a control byte (below 0x20): exact about
// whether there is one, for any bytes.
bool AnyControlByte(std::uint64_t word) {
    constexpr std::uint64_t EveryByte = ~std::uint64_t{0} / 255;
    return ((word - EveryByte * 0x20) & ~word & EveryByte * 0x80) != 0;
}
bool AnyControlByte(std::uint32_t word) {
    constexpr std::uint32_t EveryByte = ~std::uint32_t{0} / 255;
    return ((word - EveryByte * 0x20) & ~word & EveryByte * 0x80) != 0;
}

// A byte of a TSV value as written: a tab or line break becomes a blank.
char TsvByte(char c) { return (Special.kind[static_cast<unsigned char>(c)] & 1) != 0 ? ' ' : c; }

// Copies a TSV value to `to`, a tab or line break becoming a blank; returns
// the end of the copy. A value without control bytes goes in words, the
// last one overlapping the one before so that it ends with the value. A
// value of one to three bytes goes as its first, middle and last byte,
// which between them are all of it.
char *CopyTsvValue(std::string_view text, char *to) {
    const char *from = text.data();
    std::size_t size = text.size();
    bool plain = false;
    if (size >= 8) {
        std::uint64_t last;
        std::memcpy(&last, from + size - 8, sizeof last);
        plain = !AnyControlByte(last);
        for (std::size_t at = 0; plain && at + 8 < size; at += 8) {
            std::uint64_t word;
            std::memcpy(&word, from + at, sizeof word);
            plain = !AnyControlByte(word);
            std::memcpy(to + at, &word, sizeof word);
        }
        if (plain) std::memcpy(to + size - 8, &last, sizeof last);
    } else if (size >= 4) {
        std::uint32_t first;
        std::uint32_t last;
        std::memcpy(&first, from, sizeof first);
        std::memcpy(&last, from + size - 4, sizeof last);
        plain = !AnyControlByte(first) && !AnyControlByte(last);
        if (plain) {
            std::memcpy(to, &first, sizeof first);
            std::memcpy(to + size - 4, &last, sizeof last);
        }
    } else if (size > 0) {
        to[0] = TsvByte(from[0]);
        to[size / 2] = TsvByte(from[size / 2]);
        to[size - 1] = TsvByte(from[size - 1]);
        return to + size;
    }
    if (!plain) {
        for (std::size_t i = 0; i < size; ++i) to[i] = TsvByte(from[i]);
    }
    return to + size;
}

// A TSV row in one pass straight into the block. Returns false, with the
// block as it was, when the row does not fit the room left: only a row of
// many kilobytes, as the block is flushed once half full.
bool WriteTsvRowInPlace(std::size_t columnCount, const Cell *cells, BlockWriter &out) {
    char *to = out.block.get() + out.used;
    const char *end = out.block.get() + BlockWriter::Capacity;
    for (std::size_t i = 0; i < columnCount; ++i) {
        std::size_t size = cells[i].missing ? 0 : cells[i].text.size();
        if (size >= static_cast<std::size_t>(end - to)) return false;  // the value and its tab or line end
        if (size > 0) to = CopyTsvValue(cells[i].text, to);
        *to++ = i + 1 < columnCount ? '\t' : '\n';
    }
    out.used = static_cast<std::size_t>(to - out.block.get());
    out.EndRecord();
    return true;
}

}  // namespace

void WriteRow(OutputFormat format, const std::vector<OutputColumn> &columns, const Cell *cells, BlockWriter &out) {
    if (format == OutputFormat::Tsv && WriteTsvRowInPlace(columns.size(), cells, out)) return;
    switch (format) {
    case OutputFormat::Tsv:
    case OutputFormat::Csv:
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0) out.Append(format == OutputFormat::Tsv ? '\t' : ',');
            if (cells[i].missing) continue;
            if (format == OutputFormat::Tsv) WriteTsvValue(cells[i].text, out);
            else WriteCsvValue(cells[i].text, out);
        }
        out.Append('\n');
        out.EndRecord();
        break;
    case OutputFormat::Json:
        out.Append('{');
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0) out.Append(',');
            WriteJsonString(columns[i].name, out);
            out.Append(':');
            if (cells[i].missing) out.Append("null");
            else if (columns[i].kind == ValueKind::Number && IsJsonNumber(cells[i].text)) out.Append(cells[i].text);
            else WriteJsonString(cells[i].text, out);
        }
        out.Append("}\n");
        out.EndRecord();
        break;
    case OutputFormat::Text: break;
    }
}

void WriteTextBlock(std::string_view copied, bool first, BlockWriter &out) {
    if (!first) out.Append('\n');
    for (std::size_t start = 0; start < copied.size();) {
        std::size_t end = copied.find("\r\n", start);
        if (end == std::string_view::npos) end = copied.size();
        out.Append(copied.substr(start, end - start));
        out.Append('\n');
        start = end == copied.size() ? end : end + 2;
    }
    out.EndRecord();
}
