// The TSV row written straight from the items against the cells and the
// row writer that every other format uses: the same bytes for any item
// texts a module can leave, the odd ones above all (padding of every kind,
// control bytes inside a value, texts without a terminator, dates of other
// shapes), and at the edges of the output block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ConvertOutput.h"

namespace {

// The items the TSV columns come from, in the order of their columns.
const int ValueItems[] = {ItemDateUTC, ItemTimeUTC, ItemDowUTC, ItemDateLoc, ItemTimeLoc, ItemDowLoc,
                          ItemDateJul, ItemJD,      ItemCarRot, ItemCMLong,  ItemYear,    ItemWolf};

struct Items {
    std::unique_ptr<FarDialogItem[]> items = std::make_unique<FarDialogItem[]>(ConverterItemCount);

    Items() { std::memset(items.get(), 0, sizeof(FarDialogItem) * ConverterItemCount); }
    // Sets an item's Data: the text, its terminator when it is shorter
    // than Data, then `after` repeated to the end of Data.
    void Set(int item, std::string_view text, char after = '\0') {
        char *data = items[item].Data;
        std::memset(data, after, DialogDataSize);
        std::memcpy(data, text.data(), std::min(text.size(), DialogDataSize));
        if (text.size() < DialogDataSize) data[text.size()] = '\0';
    }
    DialogShowing Showing() const { return {items.get(), 2, {}, false}; }
};

// The row as the cells and WriteRow give it: the reference.
std::string CellsRow(const Items &items, char separator, std::string_view input, std::size_t emptyColumns) {
    std::vector<OutputColumn> columns = ConverterColumns();
    for (std::size_t i = 0; i < emptyColumns; ++i) columns.push_back({"error", ValueKind::Text});
    std::vector<Cell> cells(columns.size());
    ConverterValues values;
    ReadConverterValues(items.Showing(), separator, input, values, cells.data());
    static BlockWriter out;  // no stream: one row never fills a block
    out.used = 0;
    WriteRow(OutputFormat::Tsv, columns, cells.data(), out);
    return std::string(out.block.get(), out.used);
}

// The row written straight from the items; when the input holds no byte
// below 0x20, told so or not, alike.
std::string DirectRow(const Items &items, char separator, std::string_view input, std::size_t emptyColumns) {
    static BlockWriter out;
    out.used = 0;
    EXPECT_TRUE(WriteTsvConverterRow(items.Showing(), separator, input, false, emptyColumns, out));
    std::string row(out.block.get(), out.used);
    if (std::all_of(input.begin(), input.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x20; })) {
        out.used = 0;
        EXPECT_TRUE(WriteTsvConverterRow(items.Showing(), separator, input, true, emptyColumns, out));
        EXPECT_EQ(std::string(out.block.get(), out.used), row);
    }
    return row;
}

std::string Escaped(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            escaped += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            escaped += hex;
        }
    }
    return escaped;
}

// Every item holds `text`, its Data after the terminator filled with `after`.
struct AllItemsCase {
    const char *text;
    std::size_t size;  // of text, which may hold zero bytes
    char after;
};

// clang-format off
const AllItemsCase AllItemsCases[] = {
    {"", 0, '\0'},
    {"", 0, 'x'},                        // an empty text before bytes that are no part of it
    {" ", 1, '\0'},
    {"         1", 10, '\0'},            // more leading blanks than a word holds
    {"          ", 10, '\0'},
    {"\t\r\n", 3, '\0'},                 // all padding
    {"01.01. 2000", 11, 'x'},
    {"01.01.-0044", 11, '\0'},
    {"01.01.12000", 11, '\0'},
    {"01.01.?????", 11, '\0'},           // the years below -9999
    {"01.01.x2000", 11, '\0'},
    {"01.01. 20x0", 11, '\0'},
    {"01/01. 2000", 11, '\0'},
    {"01.01. 200", 10, '\0'},
    {"01.01. 20000", 12, '\0'},
    {"\t1.0\n. 2000", 11, '\0'},         // a date whose day and month hold line breaks
    {"0\x01.01. 2000", 11, '\0'},
    {" 01.01. 2000", 12, '\0'},          // a date is not trimmed
    {"(Sat)", 5, '\0'},
    {" ( Sat ) ", 9, '\0'},
    {"(\tSat\r)", 7, '\0'},
    {"()", 2, '\0'},
    {"(", 1, '\0'},
    {" NO DATA", 8, '\0'},
    {"NO DATA ", 8, 'N'},
    {"NO\tDATA", 7, '\0'},
    {" 2451545.0000", 13, '7'},
    {" 2451545,0000", 13, '\0'},
    {"12\t34", 5, '\0'},                 // a tab inside a value becomes a blank
    {"12\r\n34", 6, '\0'},
    {"12\x01\x1f" "34", 6, '\0'},        // other control bytes stay
    {"\x7f\x80\xff", 3, '\0'},
    {"  123456789012345", 17, '\0'},     // a value ending just beyond two words
    {"123456789012345", 15, '\0'},
    {"1234567890123456", 16, '\0'},
    {"  345678901234  ", 16, '\0'},     // the longest short text, padded at both ends
    {"12345678901234\t", 15, '\0'},
};
// clang-format on

TEST(ConvertOutputTest, TsvRowFromTheItemsIsTheCellsRow) {
    for (const AllItemsCase &row : AllItemsCases) {
        Items items;
        for (int item : ValueItems) items.Set(item, std::string_view(row.text, row.size), row.after);
        for (char separator : {'.', ',', '\t'}) {
            for (std::size_t empty : {0, 1}) {
                SCOPED_TRACE(Escaped(std::string_view(row.text, row.size)) + " separator " + Escaped({&separator, 1}));
                EXPECT_EQ(DirectRow(items, separator, "in\tput", empty), CellsRow(items, separator, "in\tput", empty));
            }
        }
    }
}

TEST(ConvertOutputTest, TsvRowFromItemsOfEveryLength) {
    // Texts of every length up to a full Data without a terminator, in the
    // first item and the last, plain and with a tab at either end.
    for (std::size_t size = 0; size <= DialogDataSize; ++size) {
        for (char edge : {'7', '\t', ' '}) {
            std::string text(size, '5');
            if (size > 0) text.front() = edge;
            if (size > 1) text.back() = edge;
            Items items;
            items.Set(ItemDateUTC, text, 'y');
            items.Set(ItemWolf, text, 'y');
            items.Set(ItemJD, text);
            SCOPED_TRACE(size);
            EXPECT_EQ(DirectRow(items, ',', text, 0), CellsRow(items, ',', text, 0));
        }
    }
}

TEST(ConvertOutputTest, TsvRowFromRandomItems) {
    // Short texts of the bytes that matter to the rules, items of random
    // shapes row after row: 20 000 rows, under a second.
    const char Alphabet[] =
        " \t\r\n\x01\x1f"
        "0123456789.,:-+?()NO DAT\x7f\x80\xff";
    std::mt19937 random(20250101);
    auto pick = [&](std::size_t bound) { return static_cast<std::size_t>(random() % bound); };
    for (int round = 0; round < 20000; ++round) {
        Items items;
        for (int item : ValueItems) {
            std::string text(pick(4) == 0 ? pick(40) : pick(16), ' ');
            for (char &c : text) c = Alphabet[pick(sizeof Alphabet - 1)];
            if (pick(3) == 0 && text.size() >= 11) {
                // A date's frame, around random columns.
                text[2] = '.';
                text[5] = '.';
                text.resize(11);
            }
            items.Set(item, text, pick(2) == 0 ? '\0' : Alphabet[pick(sizeof Alphabet - 1)]);
        }
        char separator = pick(2) == 0 ? '.' : ',';
        std::size_t empty = pick(2);
        std::string input(pick(12), 'j');
        for (char &c : input) c = Alphabet[pick(sizeof Alphabet - 1)];
        std::string direct = DirectRow(items, separator, input, empty);
        std::string reference = CellsRow(items, separator, input, empty);
        ASSERT_EQ(Escaped(direct), Escaped(reference)) << "round " << round;
    }
}

TEST(ConvertOutputTest, TsvRowWithLocalItemsLikeTheUtcOnes) {
    // Local items made from the UTC ones: the same Data, the same text with
    // other bytes after it, one byte changed among the first 17, and texts
    // that agree in their first 16 bytes but not beyond; each against the
    // cells' row. 20 000 rows, well under a second.
    const char Alphabet[] =
        " \t\x01"
        "0123456789.:-?()Sa";
    const char *Starts[] = {"01.01. 2000", "31.12.-0044", "01.01.12000", "12:00", "(Sat)", " ( Sun ) "};
    std::mt19937 random(20261225);
    auto pick = [&](std::size_t bound) { return static_cast<std::size_t>(random() % bound); };
    const int Pairs[][2] = {{ItemDateUTC, ItemDateLoc}, {ItemTimeUTC, ItemTimeLoc}, {ItemDowUTC, ItemDowLoc}};
    for (int round = 0; round < 20000; ++round) {
        Items items;
        for (const auto &pair : Pairs) {
            std::string text = pick(2) == 0 ? std::string(Starts[pick(std::size(Starts))]) : std::string(pick(15), 'x');
            if (pick(4) == 0) text.resize(16 + pick(8), '7');  // no terminator among the first 16
            for (char &c : text) {
                if (pick(5) == 0) c = Alphabet[pick(sizeof Alphabet - 1)];
            }
            char after = pick(2) == 0 ? '\0' : 'a';
            items.Set(pair[0], text, after);
            std::memcpy(items.items[pair[1]].Data, items.items[pair[0]].Data, DialogDataSize);
            char *local = items.items[pair[1]].Data;
            switch (pick(4)) {
            case 0: break;                                                // the same Data
            case 1: std::memset(local + text.size() + 1, 'b', 8); break;  // other bytes after the text
            case 2: local[pick(17)] ^= static_cast<char>(1 + pick(0x7F)); break;
            case 3: local[16 + pick(8)] = '5'; break;  // beyond the first 16 only
            }
        }
        std::string direct = DirectRow(items, '.', "in", 0);
        std::string reference = CellsRow(items, '.', "in", 0);
        ASSERT_EQ(Escaped(direct), Escaped(reference)) << "round " << round;
    }
}

// The date reading as it was before it read words: the reference.
std::string LegacyIsoDate(std::string_view date, bool &missing) {
    missing = true;
    if (date.size() != 11 || date[2] != '.' || date[5] != '.') return {};
    const char *year = date.data() + 6;
    std::string out;
    std::size_t firstDigit = 1;
    if (year[0] == '-') {
        out += '-';
    } else if (year[0] != ' ') {
        out += '+';
        firstDigit = 0;
    }
    for (std::size_t i = firstDigit; i < 5; ++i) {
        if (year[i] < '0' || year[i] > '9') return {};
        out += year[i];
    }
    const char monthDay[] = {'-', date[3], date[4], '-', date[0], date[1]};
    out.append(monthDay, sizeof monthDay);
    missing = false;
    return out;
}

TEST(ConvertOutputTest, DatesReadAsTheyWereReadByteByByte) {
    // Every date frame over the bytes next to each class the reading tells
    // apart, in every column it looks at (4.8 million texts), then random
    // day and month bytes, in the cells and in the TSV row alike.
    const char Near[] = {'/', '0', '9', ':', ' ', '-', '.', '\0', '\xB9'};
    std::string date = "01.01. 2000";
    Items items;
    ConverterValues values;
    Cell cells[ConverterColumnCount];
    auto check = [&]() {
        items.Set(ItemDateUTC, date, 'z');
        ReadConverterValues(items.Showing(), '.', "", values, cells);
        bool missing;
        std::string want = LegacyIsoDate(items.Showing().Text(ItemDateUTC), missing);
        ASSERT_EQ(cells[1].missing, missing) << Escaped(date);
        if (!missing) {
            ASSERT_EQ(cells[1].text, want) << Escaped(date);
        }
    };
    const std::size_t Columns[] = {2, 5, 6, 7, 8, 9, 10};
    std::size_t count = 1;
    for (std::size_t i = 0; i < std::size(Columns); ++i) count *= std::size(Near);
    for (std::size_t n = 0; n < count; ++n) {
        std::size_t rest = n;
        for (std::size_t column : Columns) {
            date[column] = Near[rest % std::size(Near)];
            rest /= std::size(Near);
        }
        check();
    }
    std::mt19937 random(44);
    for (int round = 0; round < 100000; ++round) {
        for (std::size_t column : {0, 1, 3, 4}) date[column] = static_cast<char>(random() % 255 + 1);
        date[2] = date[5] = '.';
        for (std::size_t column = 6; column < 11; ++column) date[column] = static_cast<char>('0' + random() % 10);
        if (random() % 3 == 0) date[6] = random() % 2 ? ' ' : '-';
        check();
        ASSERT_EQ(DirectRow(items, '.', "", 0), CellsRow(items, '.', "", 0)) << Escaped(date);
    }
}

// The bytes a BlockWriter with a stream has written and still holds.
std::string Everything(BlockWriter &out, std::FILE *stream) {
    out.Flush();
    std::string bytes(static_cast<std::size_t>(std::ftell(stream)), '\0');
    std::rewind(stream);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), stream), bytes.size());
    return bytes;
}

TEST(ConvertOutputTest, TsvRowsFillTheBlockAsTheCellsRowsDo) {
    // Rows of full-length texts from a block nearly full or nearly at its
    // capacity: each row whole, in order, nothing lost or doubled.
    Items items;
    for (int item : ValueItems) items.Set(item, std::string(DialogDataSize - 1, 'v'));
    std::string input(DialogDataSize - 1, 'i');
    std::string row = CellsRow(items, '.', input, 1);
    for (std::size_t start : {BlockWriter::BlockSize - 1, BlockWriter::Capacity - row.size(),
                              BlockWriter::Capacity - row.size() + 1, BlockWriter::Capacity - 1}) {
        std::FILE *stream = std::tmpfile();
        ASSERT_NE(stream, nullptr);
        BlockWriter out;
        out.stream = stream;
        std::memset(out.block.get(), 'p', start);
        out.used = start;
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(WriteTsvConverterRow(items.Showing(), '.', input, true, 1, out));
        EXPECT_LT(out.used, BlockWriter::BlockSize) << "a full block goes out at the row's end";
        EXPECT_EQ(Everything(out, stream), std::string(start, 'p') + row + row + row) << "from " << start;
        std::fclose(stream);
    }
}

}  // namespace
