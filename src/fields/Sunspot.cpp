// The sunspot-number table: finding "yearly.plt", reading its records,
// looking a year up.
#include "fields/Sunspot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "fields/FieldText.h"
#include "fields/TextScan.h"
#include "mCalendar/RealOps.h"
#include "mCalendar/mCalendar.h"
#include "platform/Platform.h"

SunspotRecords SunspotTable{};

namespace {

constexpr char SunspotFileName[] = "yearly.plt";
constexpr std::size_t ModulePathLimit = 260;  // the host's ModuleName field

constexpr std::size_t ReadBufferSize = 4096;
constexpr std::size_t YearTokenLimit = 32;
constexpr std::size_t ValueTokenLimit = 64;
constexpr unsigned char EndOfFileMark = 26;  // Ctrl-Z: nothing after it is data
constexpr int EndOfData = -1;

// ---- Byte stream ---------------------------------------------------------

// The bytes of one reading, pulled from the source through a fixed buffer.
struct ByteStream {
    SunspotByteSource read;
    void *source;
    unsigned char buffer[ReadBufferSize];
    std::size_t position;
    std::size_t filled;
    bool ended;   // the end of the data was met: the source's end or a Ctrl-Z
    bool failed;  // the source reported a read error
};

// Refills an empty buffer and returns its first byte, or EndOfData at the
// end of the data, at a Ctrl-Z and after a read error.
int RefillAndPeek(ByteStream &stream) {
    if (stream.position == stream.filled) {
        if (stream.ended || stream.failed) return EndOfData;
        long count = stream.read(stream.source, stream.buffer, sizeof stream.buffer);
        if (count <= 0 || static_cast<std::size_t>(count) > sizeof stream.buffer) {
            (count == 0 ? stream.ended : stream.failed) = true;
            return EndOfData;
        }
        stream.position = 0;
        stream.filled = static_cast<std::size_t>(count);
    }
    unsigned char byte = stream.buffer[stream.position];
    if (byte == EndOfFileMark) {
        stream.ended = true;
        stream.position = stream.filled;
        return EndOfData;
    }
    return byte;
}

// Returns the next byte without taking it, or EndOfData. Inline for the
// common case of a byte in the buffer that is no Ctrl-Z.
inline int PeekByte(ByteStream &stream) {
    if (stream.position < stream.filled) {
        unsigned char byte = stream.buffer[stream.position];
        if (byte != EndOfFileMark) return byte;
    }
    return RefillAndPeek(stream);
}

void TakeByte(ByteStream &stream) { ++stream.position; }

// The byte-order mark that a text editor may put first when it saves the
// file as UTF-8.
constexpr unsigned char Utf8Mark[] = {0xEF, 0xBB, 0xBF};

// Skips the UTF-8 mark when the data starts with it; a mark anywhere else is
// data as any other bytes. Reads until the buffer holds as many bytes as the
// mark, or the data ends first, so that a source handing out its bytes a few
// at a time is judged on the same bytes.
void SkipUtf8Mark(ByteStream &stream) {
    while (stream.filled < sizeof Utf8Mark && !stream.ended && !stream.failed) {
        const std::size_t room = sizeof stream.buffer - stream.filled;
        long count = stream.read(stream.source, stream.buffer + stream.filled, room);
        if (count <= 0 || static_cast<std::size_t>(count) > room) {
            (count == 0 ? stream.ended : stream.failed) = true;
            break;
        }
        stream.filled += static_cast<std::size_t>(count);
    }
    if (stream.filled >= sizeof Utf8Mark && std::memcmp(stream.buffer, Utf8Mark, sizeof Utf8Mark) == 0)
        stream.position = sizeof Utf8Mark;
}

// Blanks are the codes 0 to 32, line ends and control characters included.
void SkipBlanks(ByteStream &stream) {
    while (IsBlankCode(PeekByte(stream))) TakeByte(stream);
}

// Reads a run of non-blank bytes, at most limit of them, into token.
// Returns its length; a longer run is left for whoever reads next.
std::size_t ReadToken(ByteStream &stream, char *token, std::size_t limit) {
    std::size_t length = 0;
    for (int byte = PeekByte(stream); byte != EndOfData && !IsBlankCode(byte) && length < limit;
         byte = PeekByte(stream)) {
        token[length++] = static_cast<char>(byte);
        TakeByte(stream);
    }
    return length;
}

// Skips to the start of the next line: a line ends at CR, at LF or at CR LF.
void SkipRestOfLine(ByteStream &stream) {
    for (int byte = PeekByte(stream); byte != EndOfData; byte = PeekByte(stream)) {
        TakeByte(stream);
        if (byte == '\n') return;
        if (byte == '\r') {
            if (PeekByte(stream) == '\n') TakeByte(stream);
            return;
        }
    }
}

// ---- Tokens --------------------------------------------------------------

// Returns true and sets year when token has the syntax of ParseInteger.
bool ReadYearToken(std::string_view token, std::int32_t &year) {
    try {
        year = ParseInteger(token);
        return true;
    } catch (const ConversionError &) {
        return false;
    }
}

// The shared table's exact powers 10^0 .. 10^22 as doubles.
constexpr auto ExactDoublePowers = [] {
    std::array<double, LargestExactDoublePower + 1> powers{};
    for (int i = 0; i <= LargestExactDoublePower; ++i) powers[i] = static_cast<double>(SmallPowersOfTen[i]);
    return powers;
}();

// Returns 10^exponent (exponent >= 0) as a double: the shared table's exact
// powers up to 10^22, the C library's pow beyond (infinite past 10^308).
double DoublePowerOfTen(int exponent) {
    return exponent <= LargestExactDoublePower ? ExactDoublePowers[static_cast<std::size_t>(exponent)]
                                               : std::pow(10.0, exponent);
}

// The syntax of a value token: no blanks (a token has none), always ".",
// at least one digit after "e"; an exponent of any length saturates far
// beyond any finite double.
constexpr DecimalSyntax ValueTokenSyntax = {'.', false, false, true, 100000, ExponentPastLimit::Saturates};

// Returns true and sets value when token reads as a value: an optional sign
// that does not end the token, digits with an optional "." (any part may be
// missing: "." is 0), and an optional exponent with at least one digit. The
// decimal point is always ".", whatever the locale. The digits accumulate in
// a double and are scaled by one double power of ten.
bool ReadValueToken(std::string_view token, double &value) {
    DecimalNumber<double> number{};
    if (!ScanDecimal(token.data(), token.data() + token.size(), ValueTokenSyntax, number)) return false;
    // A token has at most ValueTokenLimit characters: the scale fits an int.
    const int scale = number.exponent - static_cast<int>(number.fractionDigits);
    const double mantissa = number.Mantissa();
    value = scale >= 0 ? mantissa * DoublePowerOfTen(scale) : mantissa / DoublePowerOfTen(-scale);
    if (number.negative) value = -value;
    return true;
}

// Returns value rounded to the nearest integer, ties to even, held to the
// 32-bit range.
std::int32_t RoundedValue(double value) {
    std::int64_t rounded = Round(value);
    rounded = std::clamp<std::int64_t>(rounded, std::numeric_limits<std::int32_t>::min(),
                                       std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(rounded);
}

// ---- Records -------------------------------------------------------------

// Reads one record: blanks, a year token, blanks (line ends included), a
// value token, the rest of the line. Data that ends after the year gives the
// value 0. Returns false, with record untouched, when the data ends before
// a record, when a token does not read, and on a read error anywhere: each
// ends the reading alike.
bool ReadRecord(ByteStream &stream, SunspotRecord &record) {
    SkipBlanks(stream);
    if (PeekByte(stream) == EndOfData) return false;

    char yearToken[YearTokenLimit];
    std::size_t yearLength = ReadToken(stream, yearToken, YearTokenLimit);
    std::int32_t year = 0;
    if (!ReadYearToken({yearToken, yearLength}, year)) return false;

    // The rest of an over-long year token is read as the value token.
    SkipBlanks(stream);
    double value = 0;
    if (PeekByte(stream) != EndOfData) {
        char valueToken[ValueTokenLimit];
        std::size_t valueLength = ReadToken(stream, valueToken, ValueTokenLimit);
        if (!ReadValueToken({valueToken, valueLength}, value)) return false;
        // The rest of an over-long value token goes with the rest of the line.
        SkipRestOfLine(stream);
    }
    if (stream.failed) return false;

    record.year = year;
    record.value = RoundedValue(value);
    return true;
}

long ReadPlatformFile(void *source, void *buffer, std::size_t size) {
    return ReadFileBytes(static_cast<PlatformFile *>(source), buffer, size);
}

}  // namespace

// Takes the text of modulePath up to the last folder mark. A separator there
// is dropped unless it directly follows another mark, so a root keeps it
// ("C:\" on Windows, "//" here); a path without a mark has an empty folder.
std::string SunspotPathFor(const char *modulePath) {
    std::size_t length = modulePath != nullptr ? strnlen(modulePath, ModulePathLimit) : 0;
    long mark = length > 0 ? LastDirectoryMark(modulePath, length) : -1;
    std::string path;
    if (mark >= 0) {
        auto markIndex = static_cast<std::size_t>(mark);
        bool isSeparator = IsFolderSeparator(modulePath[markIndex]);
        bool followsMark = mark > 0 && LastDirectoryMark(modulePath, markIndex) == mark - 1;
        path.assign(modulePath, isSeparator && !followsMark ? markIndex : markIndex + 1);
    }
    path += PathSeparator;
    path += SunspotFileName;
    return path;
}

void ReadSunspotRecords(SunspotRecords &table, SunspotByteSource read, void *source) {
    table.count = 0;
    if (read == nullptr) return;
    // The stream's buffer is fixed; one lives on the stack per reading.
    ByteStream stream;
    stream.read = read;
    stream.source = source;
    stream.position = 0;
    stream.filled = 0;
    stream.ended = false;
    stream.failed = false;
    SkipUtf8Mark(stream);
    // Stops at the end of the data, at the first failing record, or when
    // every slot is filled: the rest of a long file is never read.
    while (table.count < SunspotSlots) {
        SunspotRecord record{};
        if (!ReadRecord(stream, record)) break;
        table.slots[table.count++] = record;
    }
    IndexSunspotRecords(table);
}

// A table by year when the years span at most SunspotSpanLimit, filled in
// file order so that a later record of a year overwrites an earlier one.
// Otherwise the records are sorted by year and then by file position, and
// the last of each year is kept. Either way O(records + span), or
// O(records log records) for a wide span; nothing is allocated.
void IndexSunspotRecords(SunspotRecords &table) {
    SunspotYearIndex &index = table.index;
    const int count = std::clamp(table.count, 0, SunspotSlots);
    index.span = 0;
    index.sortedCount = 0;
    if (count == 0) return;

    // The span of years held, in 64 bits: any two 32-bit years.
    std::int32_t lowest = table.slots[0].year;
    std::int32_t highest = lowest;
    for (int i = 1; i < count; ++i) {
        lowest = std::min(lowest, table.slots[i].year);
        highest = std::max(highest, table.slots[i].year);
    }
    const std::int64_t span = std::int64_t{highest} - lowest + 1;  // [1, 2^32]

    if (span <= SunspotSpanLimit) {
        index.firstYear = lowest;
        index.span = static_cast<int>(span);
        std::fill(index.byYear, index.byYear + index.span, -1);
        for (int i = 0; i < count; ++i) index.byYear[table.slots[i].year - lowest] = table.slots[i].value;
        return;
    }

    // Sorted by year, ties by slot: the slot rides in value until the end.
    SunspotRecord *const sorted = index.sorted;
    for (int i = 0; i < count; ++i) sorted[i] = {table.slots[i].year, i};
    std::sort(sorted, sorted + count, [](const SunspotRecord &a, const SunspotRecord &b) {
        return a.year != b.year ? a.year < b.year : a.value < b.value;
    });
    // The last record of each year, its value taken from its slot.
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        if (i + 1 < count && sorted[i + 1].year == sorted[i].year) continue;
        sorted[kept++] = {sorted[i].year, table.slots[sorted[i].value].value};
    }
    index.sortedCount = kept;
}

// The host must never see a failure, so nothing escapes. The path's text is
// the only allocation that can throw (the platform's file record is taken
// without throwing): without memory for it the table stays empty, as
// without the file. Whatever else might throw leaves the table as far as it
// was read, and the file is closed all the same.
std::string LoadSunspotTable(const char *modulePath) noexcept {
    // An empty table first: a file that cannot be read leaves it so.
    SunspotTable.count = 0;
    IndexSunspotRecords(SunspotTable);
    std::string path;
    PlatformFile *file = nullptr;
    try {
        path = SunspotPathFor(modulePath);
        if (FileIsPresent(path.c_str())) file = OpenFileForReading(path.c_str());
        if (file != nullptr) ReadSunspotRecords(SunspotTable, ReadPlatformFile, file);
    } catch (...) {
    }
    CloseFile(file);
    return path;
}

std::int32_t LookupSunspot(std::int32_t year) {
    const SunspotYearIndex &index = SunspotTable.index;
    if (index.span > 0) {
        const std::int64_t offset = std::int64_t{year} - index.firstYear;
        return offset >= 0 && offset < index.span ? index.byYear[offset] : -1;
    }
    // The first year not below the one sought.
    const SunspotRecord *first = index.sorted;
    const SunspotRecord *end = first + std::clamp(index.sortedCount, 0, SunspotSlots);
    const SunspotRecord *found = std::lower_bound(
        first, end, year, [](const SunspotRecord &record, std::int32_t sought) { return record.year < sought; });
    return found != end && found->year == year ? found->value : -1;
}
