#include "ConvertOutput.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "ControlBytes.h"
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
[[gnu::always_inline]] inline bool IsPadding(char c) { return static_cast<unsigned char>(c) <= ' '; }

[[gnu::always_inline]] inline std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsPadding(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsPadding(text.back())) text.remove_suffix(1);
    return text;
}

// Sets cell to text, missing when it is empty.
void SetCell(Cell &cell, std::string_view text) {
    cell.text = text;
    cell.missing = text.empty();
}

// ---- The rules of the values -----------------------------------------------
// Each rule is here once; the cells below and the TSV row written straight
// from the items both use them.

// True when each of the four bytes of a word is a digit. Exact: a byte's
// high half must be 3, and its low half at most 9, which adding 6 does not
// carry out of.
bool AllFourDigits(std::uint32_t word) {
    constexpr std::uint32_t Highs = 0xF0F0F0F0;
    return (word & Highs) == 0x30303030 && ((word + 0x06060606) & Highs) == 0x30303030;
}

// Writes "dd.mm.yyyyy" (the year in five columns) at `to` as ISO 8601 and
// returns the end of it; nullptr for a text of another shape, and for the
// years below -9999, whose columns the dialog fills with "?". The day and
// month are taken as they stand. Read as two words of 8 bytes, the first
// from the start and the second from byte 3, both within the 11.
[[gnu::always_inline]] inline char *PutIsoDate(std::string_view date, char *to) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the first byte of a word is its lowest");
    if (date.size() != 11) return nullptr;
    std::uint64_t head;  // "dd.mm. 2": day, month, the first two year columns
    std::uint64_t tail;  // "mm. 2000": month, the year's five columns
    std::memcpy(&head, date.data(), sizeof head);
    std::memcpy(&tail, date.data() + 3, sizeof tail);
    constexpr std::uint64_t Dots = 0x0000FF0000FF0000;  // bytes 2 and 5
    if ((head & Dots) != (std::uint64_t{'.'} << 16 | std::uint64_t{'.'} << 40)) return nullptr;
    std::uint32_t lastFour = static_cast<std::uint32_t>(tail >> 32);
    if (!AllFourDigits(lastFour)) return nullptr;
    char first = date[6];  // blank, "-" or the first of five digits
    if (first == '-') {
        *to++ = '-';
    } else if (first != ' ') {
        if (static_cast<unsigned char>(first - '0') > 9) return nullptr;
        *to++ = '+';  // five digits: ISO 8601's expanded form carries a sign
        *to++ = first;
    }
    // "yyyy-mm-" in one word, then the day.
    std::uint64_t yearMonth = lastFour | std::uint64_t{'-'} << 32 | (tail & 0xFFFF) << 40 | std::uint64_t{'-'} << 56;
    std::memcpy(to, &yearMonth, sizeof yearMonth);
    std::memcpy(to + 8, date.data(), 2);
    return to + 10;
}

// Writes a number shown by the dialog (already trimmed) at `to` with "."
// for its separator; returns the end of it.
char *PutNumber(std::string_view text, char separator, char *to) {
    for (char c : text) *to++ = c == separator ? '.' : c;
    return to;
}

// A weekday, already trimmed: "(Sat)" as "Sat".
[[gnu::always_inline]] inline std::string_view WithoutBrackets(std::string_view text) {
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')')
        return Trimmed(std::string_view(text.data() + 1, text.size() - 2));
    return text;
}

std::string_view WeekdayShown(std::string_view shown) { return WithoutBrackets(Trimmed(shown)); }

// A sunspot number, already trimmed: empty for NO DATA. Like the others,
// the text it returns lies within the one it is given.
[[gnu::always_inline]] inline std::string_view WithoutNoData(std::string_view text) {
    return text == "NO DATA" ? text.substr(0, 0) : text;
}

std::string_view SunspotShown(std::string_view shown) { return WithoutNoData(Trimmed(shown)); }

// ---- The cells ---------------------------------------------------------------
// The readers below set their cell in place rather than return it: a Cell
// comes back through memory, and copying it reads the returned bytes
// before their stores have settled (a store-forwarding stall), which took
// most of the reading's time.

// A date as ISO 8601 into out, missing when it is none.
void ReadDate(std::string_view date, char *out, Cell &cell) {
    char *end = PutIsoDate(date, out);
    SetCell(cell, end == nullptr ? std::string_view() : std::string_view(out, static_cast<std::size_t>(end - out)));
}

// A number shown by the dialog, with "." for its separator.
void ReadNumber(std::string_view shown, char separator, char *out, Cell &cell) {
    std::string_view text = Trimmed(shown);
    if (separator == '.' || text.empty()) {
        SetCell(cell, text);
        return;
    }
    SetCell(cell, std::string_view(out, static_cast<std::size_t>(PutNumber(text, separator, out) - out)));
}

void ReadText(std::string_view shown, Cell &cell) { SetCell(cell, Trimmed(shown)); }

void ReadWeekday(std::string_view shown, Cell &cell) { SetCell(cell, WeekdayShown(shown)); }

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
    SetCell(cells[12], SunspotShown(showing.Text(ItemWolf)));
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

// ---- TSV straight from the items -----------------------------------------

// How an item's text becomes a TSV value.
enum class TsvValue { Text, Weekday, Sunspot, Date, Number };

// Writes an item's text at `to` as a TSV value of its kind, by the rules
// above; returns the end of it. `separator` is the dialog's, for numbers.
// A short plain text goes by its own short steps; any other through the
// same rules in their general form.
[[gnu::always_inline]] inline char *PutTsvItem(const FarDialogItem &item, TsvValue kind, char separator, char *to) {
    const char *data = item.Data;
    // Most texts are short and plain: they end within the first 17 bytes
    // of Data and hold no byte below 0x20, so that their padding is blanks
    // and the TSV rule leaves them as they are. Their first byte below 0x20
    // is then the terminator.
    const ShortText shortText = ShortTextAt(data);
    if (data[shortText.stop] == '\0') {
        std::string_view text(data + shortText.first, shortText.size);
        switch (kind) {
        case TsvValue::Date: {
            // A date is read as it stands, padding and all.
            char *end = shortText.stop == 11 ? PutIsoDate(std::string_view(data, 11), to) : nullptr;
            return end == nullptr ? to : end;
        }
        case TsvValue::Number:
            // The dialog's own separator becomes "."; a plain text holds
            // no byte that the TSV rule would change after that.
            if (separator != '.') return PutNumber(text, separator, to);
            break;
        case TsvValue::Text: break;
        case TsvValue::Weekday: text = WithoutBrackets(text); break;
        case TsvValue::Sunspot: text = WithoutNoData(text); break;
        }
        // At most 16 bytes, which start within the first 16 of Data: one
        // copy of 16 bytes takes them, whatever follows landing beyond the
        // value's end at `to`.
        std::memcpy(to, text.data(), 16);
        return to + text.size();
    }
    std::string_view shown = DialogShowing::Text(data);
    switch (kind) {
    case TsvValue::Text: return CopyTsvValue(Trimmed(shown), to);
    case TsvValue::Weekday: return CopyTsvValue(WeekdayShown(shown), to);
    case TsvValue::Sunspot: return CopyTsvValue(SunspotShown(shown), to);
    case TsvValue::Date: {
        // The day and month stand as the item has them: the TSV rule for them.
        char *end = PutIsoDate(shown, to);
        if (end == nullptr) return to;
        return CopyTsvValue(std::string_view(to, static_cast<std::size_t>(end - to)), to);
    }
    case TsvValue::Number: break;
    }
    std::string_view number = Trimmed(shown);
    if (separator == '.') return CopyTsvValue(number, to);
    char *end = PutNumber(number, separator, to);
    return CopyTsvValue(std::string_view(to, static_cast<std::size_t>(end - to)), to);
}

// The room a row may take beyond its values: the last words of a short
// value's copy. (The 48 bytes of the local values' copy lie well within
// the room of their three items.)
constexpr std::size_t ShortCopySlack = 16;

}  // namespace

bool WriteTsvConverterRow(const DialogShowing &showing, char separator, std::string_view input, bool inputPlain,
                          std::size_t emptyColumns, BlockWriter &out) {
    static_assert(ConverterColumnCount == 13, "a value for each of the converter's columns below");
    // Room for the longest row: the input, every item's whole text (an ISO
    // date is shorter than its item), a tab or line end after each column.
    std::size_t longest = input.size() + (ConverterColumnCount - 1) * DialogDataSize + ConverterColumnCount +
                          emptyColumns + ShortCopySlack;
    if (BlockWriter::Capacity - out.used < longest) out.Flush();
    if (BlockWriter::Capacity < longest) return false;

    // The input as given, then the items in the order of ConverterColumns,
    // each kind a constant so that its steps are laid out in place.
    const FarDialogItem *items = showing.items;
    char *to = out.block.get() + out.used;
    if (inputPlain && input.size() >= 8 && input.size() <= 16) {
        // Its first and last 8 bytes, which between them are all of it.
        std::uint64_t first;
        std::uint64_t last;
        std::memcpy(&first, input.data(), sizeof first);
        std::memcpy(&last, input.data() + input.size() - 8, sizeof last);
        std::memcpy(to, &first, sizeof first);
        std::memcpy(to + input.size() - 8, &last, sizeof last);
        to += input.size();
    } else if (inputPlain) {
        std::memcpy(to, input.data(), input.size());
        to += input.size();
    } else {
        to = CopyTsvValue(input, to);
    }
    *to++ = '\t';
    char *utc = to;
    to = PutTsvItem(items[ItemDateUTC], TsvValue::Date, separator, to);
    *to++ = '\t';
    to = PutTsvItem(items[ItemTimeUTC], TsvValue::Text, separator, to);
    *to++ = '\t';
    to = PutTsvItem(items[ItemDowUTC], TsvValue::Weekday, separator, to);
    *to++ = '\t';
    if (SameShortText(items[ItemDateLoc].Data, items[ItemDateUTC].Data) &&
        SameShortText(items[ItemTimeLoc].Data, items[ItemTimeUTC].Data) &&
        SameShortText(items[ItemDowLoc].Data, items[ItemDowUTC].Data)) {
        // Where local time is UTC the local items hold the UTC texts, so
        // their values are the ones just written. Each of those texts is
        // under 16 bytes, so the three values and their tabs take at most
        // 12 + 1 + 15 + 1 + 15 + 1 = 45 bytes: one copy of 48, read whole
        // before it is written, takes them, the rest landing beyond them.
        const std::size_t size = static_cast<std::size_t>(to - utc);
        char three[48];
        std::memcpy(three, utc, sizeof three);
        std::memcpy(to, three, sizeof three);
        to += size;
    } else {
        to = PutTsvItem(items[ItemDateLoc], TsvValue::Date, separator, to);
        *to++ = '\t';
        to = PutTsvItem(items[ItemTimeLoc], TsvValue::Text, separator, to);
        *to++ = '\t';
        to = PutTsvItem(items[ItemDowLoc], TsvValue::Weekday, separator, to);
        *to++ = '\t';
    }
    to = PutTsvItem(items[ItemDateJul], TsvValue::Date, separator, to);
    *to++ = '\t';
    to = PutTsvItem(items[ItemJD], TsvValue::Number, separator, to);
    *to++ = '\t';
    to = PutTsvItem(items[ItemCarRot], TsvValue::Number, separator, to);
    *to++ = '\t';
    to = PutTsvItem(items[ItemCMLong], TsvValue::Text, separator, to);
    *to++ = '\t';
    to = PutTsvItem(items[ItemYear], TsvValue::Number, separator, to);
    *to++ = '\t';
    to = PutTsvItem(items[ItemWolf], TsvValue::Sunspot, separator, to);

    // The columns after the converter's, empty.
    for (std::size_t i = 0; i < emptyColumns; ++i) *to++ = '\t';
    *to++ = '\n';
    out.used = static_cast<std::size_t>(to - out.block.get());
    out.EndRecord();
    return true;
}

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
