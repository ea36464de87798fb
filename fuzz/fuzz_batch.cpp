// The batch host's own text handling, on any bytes: the line reader, the
// reshaping of a value into the dialog's texts for every input kind, the
// CSV, TSV and JSON writers, each read back here, and the TSV row written
// straight from the items, held to the cells' row.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ConvertOutput.h"
#include "FuzzCheck.h"
#include "InputForms.h"
#include "LineReader.h"

namespace {

FUZZ_ORACLE bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A date text as the dialog holds it: "dd.mm." and five year columns.
FUZZ_ORACLE bool IsDialogDate(const char *date) {
    std::string_view text(date);
    if (text.size() != 11 || !IsDigit(text[0]) || !IsDigit(text[1]) || text[2] != '.' || !IsDigit(text[3]) ||
        !IsDigit(text[4]) || text[5] != '.')
        return false;
    std::string_view year = text.substr(6);
    if (year[0] != ' ' && year[0] != '-' && !IsDigit(year[0])) return false;
    for (std::size_t i = 1; i < 5; ++i) {
        if (!IsDigit(year[i])) return false;
    }
    return true;
}

FUZZ_ORACLE void CheckFieldInput(std::string_view value) {
    const InputKind kinds[] = {InputKind::JD,     InputKind::UTC,    InputKind::Local,
                               InputKind::Julian, InputKind::CarRot, InputKind::Year};
    for (char separator : {'.', ','}) {
        for (InputKind kind : kinds) {
            FieldInput input;
            std::string error;
            if (!MakeFieldInput(kind, value, separator, input, error)) {
                FUZZ_CHECK(!error.empty(), "refused without a message: " + Escaped(value));
                continue;
            }
            FUZZ_CHECK(error.empty(), Escaped(value));
            if (input.numberItem >= 0) {
                FUZZ_CHECK(input.number.size() == value.size() && input.closeWith == input.numberItem, Escaped(value));
                for (std::size_t i = 0; i < value.size(); ++i)
                    FUZZ_CHECK(input.number[i] == (value[i] == '.' ? separator : value[i]), Escaped(value));
                continue;
            }
            std::string_view time(input.time);
            FUZZ_CHECK(IsDialogDate(input.date), Escaped(value) + " gave " + Escaped(input.date));
            FUZZ_CHECK(time.size() == 5 && IsDigit(time[0]) && IsDigit(time[1]) && time[2] == ':' && IsDigit(time[3]) &&
                           IsDigit(time[4]),
                       Escaped(value) + " gave " + Escaped(time));
            FUZZ_CHECK(input.closeWith == input.dateItem && input.timeItem >= 0, Escaped(value));
        }
    }
}

// ---- Reading the writers' output back -------------------------------------

// One RFC 4180 record without its line end.
FUZZ_ORACLE std::vector<std::string> ReadCsvRecord(std::string_view line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"' && fields.back().empty()) {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            FUZZ_CHECK(c != '"' && c != '\r' && c != '\n', "unquoted special byte in " + Escaped(line));
            fields.back() += c;
        }
    }
    FUZZ_CHECK(!quoted, "unterminated quote in " + Escaped(line));
    return fields;
}

// A JSON string at text[at]; returns the position after it.
FUZZ_ORACLE std::size_t SkipJsonString(std::string_view text, std::size_t at) {
    FUZZ_CHECK(at < text.size() && text[at] == '"', Escaped(text));
    for (++at; at < text.size(); ++at) {
        unsigned char c = static_cast<unsigned char>(text[at]);
        FUZZ_CHECK(c >= 0x20, "raw control byte in " + Escaped(text));
        if (c == '"') return at + 1;
        if (c == '\\') {
            ++at;
            FUZZ_CHECK(at < text.size(), Escaped(text));
            if (text[at] == 'u') {
                FUZZ_CHECK(at + 4 < text.size(), Escaped(text));
                at += 4;
            } else {
                FUZZ_CHECK(std::string_view("\"\\/bfnrt").find(text[at]) != std::string_view::npos, Escaped(text));
            }
            continue;
        }
        if (c >= 0x80) {
            // Well-formed UTF-8: a lead byte and its continuation bytes.
            std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            FUZZ_CHECK(c >= 0xC2 && c <= 0xF4 && at + length <= text.size(), "bad UTF-8 in " + Escaped(text));
            for (std::size_t i = 1; i < length; ++i)
                FUZZ_CHECK((static_cast<unsigned char>(text[at + i]) & 0xC0) == 0x80, "bad UTF-8 in " + Escaped(text));
            at += length - 1;
        }
    }
    FUZZ_CHECK(false, "unterminated string in " + Escaped(text));
}

// {"input":<string>,"jd":<number or string>}
FUZZ_ORACLE void CheckJsonRecord(std::string_view line) {
    constexpr std::string_view Start = "{\"input\":";
    FUZZ_CHECK(line.substr(0, Start.size()) == Start, Escaped(line));
    std::size_t at = SkipJsonString(line, Start.size());
    constexpr std::string_view Middle = ",\"jd\":";
    FUZZ_CHECK(line.substr(at, Middle.size()) == Middle, Escaped(line));
    at += Middle.size();
    if (at < line.size() && line[at] == '"') {
        at = SkipJsonString(line, at);
    } else {
        if (at < line.size() && line[at] == '-') ++at;
        while (at < line.size() && (IsDigit(line[at]) || line[at] == '.')) ++at;
    }
    FUZZ_CHECK(line.substr(at) == "}", Escaped(line));
}

FUZZ_ORACLE std::string_view Written(const BlockWriter &out) { return std::string_view(out.block.get(), out.used); }

void CheckWriters(std::string_view value) {
    const std::vector<OutputColumn> columns = {{"input", ValueKind::Text}, {"jd", ValueKind::Number}};
    const Cell cells[] = {Cell::Of(value), Cell::Of(value)};
    static BlockWriter out;  // no stream: one record never fills a block
    for (OutputFormat format : {OutputFormat::Tsv, OutputFormat::Csv, OutputFormat::Json}) {
        out.used = 0;
        WriteRow(format, columns, cells, out);
        std::string_view text = Written(out);
        FUZZ_CHECK(!text.empty() && text.back() == '\n', Escaped(text));
        std::string_view line = text.substr(0, text.size() - 1);
        if (format == OutputFormat::Json) {
            CheckJsonRecord(line);
        } else if (format == OutputFormat::Csv) {
            std::vector<std::string> fields = ReadCsvRecord(line);
            FUZZ_CHECK(fields.size() == 2 && fields[0] == value && fields[1] == value, Escaped(text));
        } else {
            std::string field(value);
            for (char &c : field) {
                if (c == '\t' || c == '\r' || c == '\n') c = ' ';
            }
            FUZZ_CHECK(line == field + '\t' + field, Escaped(text));
        }
    }
}

// The TSV row written straight from the items against the cells and the
// row writer: the items' texts are the pieces of `bytes` between 0x1E
// bytes, each item's Data after its terminator filled with the byte that
// follows the 0x1E ending its piece, and the rest of `bytes` the input.
void CheckTsvRowFromItems(std::string_view bytes) {
    static const int ValueItems[] = {ItemDateUTC, ItemTimeUTC, ItemDowUTC, ItemDateLoc, ItemTimeLoc, ItemDowLoc,
                                     ItemDateJul, ItemJD,      ItemCarRot, ItemCMLong,  ItemYear,    ItemWolf};
    static FarDialogItem items[ConverterItemCount];
    std::memset(items, 0, sizeof items);
    for (int item : ValueItems) {
        std::size_t end = std::min(bytes.find('\x1e'), bytes.size());
        std::string_view text = bytes.substr(0, std::min(end, DialogDataSize));
        char after = end < bytes.size() && end + 1 < bytes.size() ? bytes[end + 1] : '\0';
        std::memset(items[item].Data, after, DialogDataSize);
        std::memcpy(items[item].Data, text.data(), text.size());
        if (text.size() < DialogDataSize) items[item].Data[text.size()] = '\0';
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
    }
    std::string_view input = bytes.substr(0, LineReader::KeptBytes);  // the rest as the input, as long as a kept line
    const DialogShowing showing{items, 2, {}, false};
    std::vector<OutputColumn> columns = ConverterColumns();
    static std::vector<Cell> cells(ConverterColumnCount);
    static ConverterValues values;
    static BlockWriter direct, reference;  // no stream: one record never fills a block
    // As the items are, then with the local date, time and weekday holding
    // the UTC ones' bytes up to the end of their first 16 (the row copies
    // values it has written when it can tell the texts are the same).
    for (int local : {0, 1}) {
        if (local == 1) {
            const int Pairs[][2] = {{ItemDateUTC, ItemDateLoc}, {ItemTimeUTC, ItemTimeLoc}, {ItemDowUTC, ItemDowLoc}};
            for (const auto &pair : Pairs) std::memcpy(items[pair[1]].Data, items[pair[0]].Data, 16);
        }
        for (char separator : {'.', ','}) {
            direct.used = 0;
            reference.used = 0;
            ReadConverterValues(showing, separator, input, values, cells.data());
            WriteRow(OutputFormat::Tsv, columns, cells.data(), reference);
            FUZZ_CHECK(WriteTsvConverterRow(showing, separator, input, false, 0, direct), "refused a row");
            FUZZ_CHECK(Written(direct) == Written(reference),
                       Escaped(Written(direct)) + " against " + Escaped(Written(reference)));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char *>(data), size);
    std::FILE *stream = fmemopen(bytes.data(), bytes.size() + (bytes.empty() ? 1 : 0), "rb");
    if (stream == nullptr) return 0;
    LineReader reader;
    reader.stream = stream;
    while (ReadLine(reader)) {
        FUZZ_CHECK(reader.line.size() <= LineReader::KeptBytes, "kept " + std::to_string(reader.line.size()));
        FUZZ_CHECK(reader.line.find('\n') == std::string::npos, Escaped(reader.line));
        std::string_view value = std::string_view(reader.line).substr(0, reader.length);
        if (reader.length <= reader.line.size() && !value.empty()) {
            FUZZ_CHECK(value.front() != ' ' && value.front() != '\t' && value.back() != ' ' && value.back() != '\t' &&
                           value.back() != '\r',
                       Escaped(value));
        }
        if (reader.plain) {
            for (char c : reader.line)
                FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20,
                           "plain, with a control byte: " + Escaped(reader.line));
        }
        CheckFieldInput(value);
        CheckWriters(value);
    }
    CheckTsvRowFromItems(bytes);
    FUZZ_CHECK(!reader.failed, "read error");
    std::fclose(stream);
    return 0;
}
