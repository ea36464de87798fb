// The "yearly.plt" reader on arbitrary bytes. Each input is written to a
// yearly.plt in a folder of this process's own and read back through
// LoadSunspotTable, the platform's real file calls included; the same bytes
// are read from memory, in pieces of changing size, and with a read error
// part way. Checked: no fault; at most 3000 records; every stored year is
// the reading of a token that stands in the data before any Ctrl-Z; the
// file is closed again (the next descriptor handed out is the one handed
// out before); the readings from file, memory and pieces agree, and one
// cut short by a read error keeps a leading part of the records; each
// lookup gives the last record of its year.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzReference.h"
#include "fields/FieldText.h"
#include "fields/Sunspot.h"
#include "fields/SunspotText.h"
#include "mCalendar/mCalendar.h"

namespace {

std::string Folder;      // this process's own folder, removed at exit
std::string ModulePath;  // a module in it
std::string DataPath;    // its yearly.plt
int Writer = -1;         // open on it for the process's life: each input overwrites the last

void RemoveFolder() {
    if (Folder.empty()) return;
    if (Writer >= 0) close(Writer);
    unlink(DataPath.c_str());
    rmdir(Folder.c_str());
}

void MakeFolder() {
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zv-fuzz-sunspot-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    Folder = pattern;
    ModulePath = Folder + "/Zentrovel.so";
    DataPath = Folder + "/yearly.plt";
    std::atexit(RemoveFolder);
    Writer = open(DataPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (Writer < 0) {
        std::perror(DataPath.c_str());
        std::abort();
    }
}

void WriteData(const std::uint8_t *data, std::size_t size) {
    FUZZ_CHECK(ftruncate(Writer, static_cast<off_t>(size)) == 0, "cannot write " + DataPath);
    off_t offset = 0;
    while (static_cast<std::size_t>(offset) < size) {
        ssize_t written = pwrite(Writer, data + offset, size - static_cast<std::size_t>(offset), offset);
        if (written < 0 && errno == EINTR) continue;
        FUZZ_CHECK(written > 0, "cannot write " + DataPath);
        offset += written;
    }
}

// The lowest descriptor free now: the one the next open gets.
int NextDescriptor() {
    int descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC);
    FUZZ_CHECK(descriptor >= 0, "cannot open /dev/null");
    close(descriptor);
    return descriptor;
}

std::string DescribeRecord(const SunspotRecords &table, int i) {
    return "record " + std::to_string(i) + " (" + std::to_string(table.slots[i].year) + ", " +
           std::to_string(table.slots[i].value) + ") of " + std::to_string(table.count);
}

// The readings of the year tokens, in file order: the first 32 bytes of
// each run of bytes above code 32 before the first Ctrl-Z (a run that is no
// integer gives no entry). A UTF-8 byte-order mark at the very start of the
// file is no part of the first token.
FUZZ_ORACLE std::vector<std::int32_t> TokenYears(std::string_view bytes) {
    std::vector<std::int32_t> years;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::size_t end = bytes.find('\x1A');
    if (end == std::string_view::npos) end = bytes.size();
    std::size_t i = 0;
    while (i < end) {
        if (static_cast<unsigned char>(bytes[i]) <= 32) {
            ++i;
            continue;
        }
        std::size_t start = i;
        while (i<end &&static_cast<unsigned char>(bytes[i])> 32) ++i;
        std::size_t length = i - start < 32 ? i - start : 32;
        std::int64_t year = 0;
        if (ExpectedInteger(bytes.substr(start, length), year)) years.push_back(static_cast<std::int32_t>(year));
    }
    return years;
}

// Every record's year is the reading of a token, the records' tokens in
// file order: the years of the table are a subsequence of the tokens'.
FUZZ_ORACLE void CheckYearsFromTokens(const SunspotRecords &table, std::string_view bytes) {
    const std::vector<std::int32_t> years = TokenYears(bytes);
    std::size_t next = 0;
    for (int i = 0; i < table.count; ++i) {
        while (next < years.size() && years[next] != table.slots[i].year) ++next;
        FUZZ_CHECK(next < years.size(), DescribeRecord(table, i) + ": no such year token after the previous record's");
        ++next;
    }
}

// Pieces of the data in sizes that follow a small generator, and a read
// error once failAt bytes are handed out (never when failAt is npos).
struct Pieces {
    const char *bytes;
    std::size_t size;
    std::size_t position;
    std::uint32_t state;
    std::size_t failAt;
};

long ReadPieces(void *source, void *buffer, std::size_t size) {
    auto &pieces = *static_cast<Pieces *>(source);
    if (pieces.position >= pieces.failAt) return -1;
    pieces.state = pieces.state * 1664525u + 1013904223u;
    std::size_t count = 1 + (pieces.state >> 8) % 700;
    if (count > size) count = size;
    if (count > pieces.size - pieces.position) count = pieces.size - pieces.position;
    if (pieces.failAt != std::string::npos && count > pieces.failAt - pieces.position)
        count = pieces.failAt - pieces.position;
    std::memcpy(buffer, pieces.bytes + pieces.position, count);
    pieces.position += count;
    return static_cast<long>(count);
}

FUZZ_ORACLE bool SameRecords(const SunspotRecords &a, const SunspotRecords &b, int count) {
    for (int i = 0; i < count; ++i)
        if (a.slots[i].year != b.slots[i].year || a.slots[i].value != b.slots[i].value) return false;
    return true;
}

// Each year gives the value of its last record. Records behind one of
// year -1 (the empty mark) may or may not count, so a year that stands
// there too is left out.
FUZZ_ORACLE void CheckLookups(const SunspotRecords &table) {
    std::vector<SunspotRecord> last;  // before the first mark, by year, the last record of each
    std::vector<std::int32_t> behindMark;
    bool marked = false;
    for (int i = 0; i < table.count; ++i) {
        if (table.slots[i].year == -1) marked = true;
        else if (marked) behindMark.push_back(table.slots[i].year);
        else last.push_back(table.slots[i]);
    }
    // Stable: of equal years the last one in file order ends up last.
    std::stable_sort(last.begin(), last.end(),
                     [](const SunspotRecord &a, const SunspotRecord &b) { return a.year < b.year; });
    std::sort(behindMark.begin(), behindMark.end());
    for (std::size_t i = 0; i < last.size(); ++i) {
        if (i + 1 < last.size() && last[i + 1].year == last[i].year) continue;
        const std::int32_t year = last[i].year;
        if (std::binary_search(behindMark.begin(), behindMark.end(), year)) continue;
        const std::int32_t found = LookupSunspot(year);
        FUZZ_CHECK(found == last[i].value, "lookup of " + std::to_string(year) + " gives " + std::to_string(found) +
                                               ", its last record holds " + std::to_string(last[i].value));
    }
}

constexpr std::size_t ShortInput = 4096;

SunspotRecords MemoryTable;
SunspotRecords PieceTable;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    MakeFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    WriteData(data, size);

    // Through the file, as the module reads it at startup.
    const int before = NextDescriptor();
    const std::string path = LoadSunspotTable(ModulePath.c_str());
    const int after = NextDescriptor();
    FUZZ_CHECK(after == before, "descriptor " + std::to_string(before) + " still open after the reading");
    FUZZ_CHECK(path == DataPath, "the data file is looked for at " + path);

    const SunspotRecords &table = SunspotTable;
    FUZZ_CHECK(table.count >= 0 && table.count <= SunspotSlots, std::to_string(table.count) + " records");
    CheckYearsFromTokens(table, bytes);

    // The same bytes in pieces: the same records.
    std::uint32_t seed = static_cast<std::uint32_t>(size) * 2654435761u;
    for (std::size_t i = 0; i < size && i < 16; ++i) seed = seed * 31 + data[i];
    Pieces pieces{bytes.data(), size, 0, seed, std::string::npos};
    ReadSunspotRecords(PieceTable, ReadPieces, &pieces);
    FUZZ_CHECK(PieceTable.count == table.count && SameRecords(PieceTable, table, table.count),
               "in pieces " + std::to_string(PieceTable.count) + " records, at once " + std::to_string(table.count));

    CheckLookups(table);

    // Short inputs (most of them) are read twice more, to keep the long ones
    // cheap: from memory in one piece, the same records; and with a read
    // error part way, what was read before it stays, in order.
    if (size > ShortInput) return 0;
    ParseSunspotText(MemoryTable, bytes.data(), bytes.size());
    FUZZ_CHECK(
        MemoryTable.count == table.count && SameRecords(MemoryTable, table, table.count),
        "from memory " + std::to_string(MemoryTable.count) + " records, from the file " + std::to_string(table.count));
    Pieces failing{bytes.data(), size, 0, seed ^ 0x5bd1e995u, size == 0 ? 0 : seed % (size + 1)};
    ReadSunspotRecords(PieceTable, ReadPieces, &failing);
    FUZZ_CHECK(
        PieceTable.count >= 0 && PieceTable.count <= table.count && SameRecords(PieceTable, table, PieceTable.count),
        "with a read error at " + std::to_string(failing.failAt) + ": " + std::to_string(PieceTable.count) +
            " records, not a leading part of " + std::to_string(table.count));

    return 0;
}
