// Reading "yearly.plt" texts and looking years up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "DecimalSeparatorFixture.h"
#include "fields/FieldText.h"
#include "fields/Sunspot.h"
#include "fields/SunspotText.h"

namespace {

using Records = std::vector<std::pair<int, int>>;

Records Read(const std::string &text) {
    static SunspotRecords table;
    ParseSunspotText(table, text.data(), text.size());
    Records records;
    for (int i = 0; i < table.count; ++i) records.emplace_back(table.slots[i].year, table.slots[i].value);
    return records;
}

TEST(SunspotTextTest, RecordsOfSmallFiles) {
    struct Case {
        const char *name;
        std::string text;
        Records records;
    };
    // clang-format off
    const Case cases[] = {
        {"empty", "", {}},
        {"blanks only", " \r\n\t\r\n  ", {}},
        {"CR LF", "1700 5.0\r\n1701 11.0\r\n1702 16.0\r\n", {{1700, 5}, {1701, 11}, {1702, 16}}},
        {"LF alone", "1700 5.0\n1701 11.0\n1702 16.0\n", {{1700, 5}, {1701, 11}, {1702, 16}}},
        {"CR alone", "1700 5.0\r1701 11.0\r1702 16.0\r", {{1700, 5}, {1701, 11}, {1702, 16}}},
        {"mixed line ends", "1700 5\r\n1701 11\n1702 16\r1703 23", {{1700, 5}, {1701, 11}, {1702, 16}, {1703, 23}}},
        {"LF CR is a line end and a blank", "1700 5\n\r1701 11", {{1700, 5}, {1701, 11}}},
        {"blank lines and leading blanks", "\r\n\r\n   1700 5\r\n\n\n\t1701\t11\r\n", {{1700, 5}, {1701, 11}}},
        {"columns after the value", "1700 5.0 extra columns ignored\r\n1701 11 x\r\n", {{1700, 5}, {1701, 11}}},
        {"no line end at the end", "1700 5.0\r\n1701 11.0", {{1700, 5}, {1701, 11}}},
        {"header line", "Year Value\r\n1700 5.0\r\n", {}},
        {"year without value at the end", "1700 5\r\n1750", {{1700, 5}, {1750, 0}}},
        {"value on the next line", "1750\r\n1751 47.7\r\n1752 9\r\n", {{1750, 1751}, {1752, 9}}},
        {"bad value ends the reading", "1700 5.0\r\n1701 x\r\n1702 16\r\n", {{1700, 5}}},
        {"comma in the value", "1700 5.0\r\n1701 11,5\r\n", {{1700, 5}}},
        {"ties to even", "1 82.5\r\n2 83.5\r\n3 83.4\r\n4 -0.5\r\n5 -1.5\r\n", {{1, 82}, {2, 84}, {3, 83}, {4, 0}, {5, -2}}},
        {"value forms", "1 +7\r\n2 -1\r\n3 .\r\n4 5.\r\n5 .5e1\r\n6 1E2\r\n7 25e-1\r\n8 +.75\r\n",
         {{1, 7}, {2, -1}, {3, 0}, {4, 5}, {5, 5}, {6, 100}, {7, 2}, {8, 1}}},
        {"sign alone", "1 5\r\n2 -\r\n", {{1, 5}}},
        {"exponent without digits", "1 5\r\n2 1e\r\n", {{1, 5}}},
        {"exponent sign without digits", "1 5\r\n2 1e+\r\n", {{1, 5}}},
        {"year forms", "+5 1\r\n-5 2\r\n$10 3\r\nx11 4\r\n0X12 5\r\n007 6\r\n",
         {{5, 1}, {-5, 2}, {16, 3}, {17, 4}, {18, 5}, {7, 6}}},
        {"year not an integer", "1700 5\r\n1701.5 6\r\n", {{1700, 5}}},
        {"year beyond 32 bits", "1700 5\r\n2147483648 6\r\n", {{1700, 5}}},
        {"year -1 is a record", "1700 5\r\n-1 7\r\n1701 11\r\n", {{1700, 5}, {-1, 7}, {1701, 11}}},
        {"Ctrl-Z ends the data", "1700 5\r\n1701 11\r\n\x1a" "1702 16\r\n", {{1700, 5}, {1701, 11}}},
        {"Ctrl-Z inside a value", "1700 5\r\n1701 11\x1a" "99\r\n", {{1700, 5}, {1701, 11}}},
        {"Ctrl-Z after a year", "1700 5\r\n1701\x1a 11\r\n", {{1700, 5}, {1701, 0}}},
        {"zero bytes are blanks", std::string("1700\0" "5\r\n", 8), {{1700, 5}}},
        {"binary bytes", "1700 5\r\n\x80\xff\xfe 3\r\n", {{1700, 5}}},
        // A year token is at most 32 characters: the rest is the value token.
        {"over-long year token", "00000000000000000000000000001700" "12 99\r\n1701 3\r\n", {{1700, 12}, {1701, 3}}},
        {"over-long year, value too", std::string(32, '1') + "5\r\n", {}},
        // A value token is at most 64 characters: the rest goes with the line.
        {"over-long value token", "1700 " + std::string(64, '1').replace(0, 1, "0") + "junk\r\n1701 3\r\n",
         {{1700, 2147483647}, {1701, 3}}},
        {"value of 64 digits", "1700 0000000000000000000000000000000000000000000000000000000000000042 x\r\n1701 3",
         {{1700, 42}, {1701, 3}}},
        {"huge values saturate", "1 1e400\r\n2 -1e400\r\n3 1e99999999999\r\n4 1e-99999999\r\n",
         {{1, 2147483647}, {2, -2147483647 - 1}, {3, 2147483647}, {4, 0}}},
    };
    // clang-format on
    for (const Case &c : cases) EXPECT_EQ(Read(c.text), c.records) << c.name;
}

TEST(SunspotTextTest, StopsAfterTheLastSlot) {
    std::string text;
    for (int i = 0; i < 3500; ++i) text += std::to_string(i) + " " + std::to_string(i % 200) + "\r\n";
    Records records = Read(text);
    ASSERT_EQ(records.size(), 3000u);
    EXPECT_EQ(records.front(), std::make_pair(0, 0));
    EXPECT_EQ(records.back(), std::make_pair(2999, 2999 % 200));
}

// A source that hands out its text in pieces of a few bytes, then gives
// atEnd: 0 for the end of the data, -1 for a read error.
struct PieceSource {
    std::string text;
    std::size_t position;
    std::size_t piece;
    long atEnd;
};

long ReadPieces(void *source, void *buffer, std::size_t size) {
    auto &pieces = *static_cast<PieceSource *>(source);
    if (pieces.position == pieces.text.size()) return pieces.atEnd;
    std::size_t count = std::min({size, pieces.piece, pieces.text.size() - pieces.position});
    std::memcpy(buffer, pieces.text.data() + pieces.position, count);
    pieces.position += count;
    return static_cast<long>(count);
}

// A read error ends the reading like a bad record: the record it cuts
// stays out, even one that would be complete at the end of the data.
TEST(SunspotTextTest, ReadErrorEndsTheReading) {
    struct Case {
        const char *text;
        Records records;
    };
    // clang-format off
    const Case cases[] = {
        {"1700 5\r\n1701 11\r\n", {{1700, 5}, {1701, 11}}},  // the error comes after the last line end
        {"1700 5\r\n1701 11", {{1700, 5}}},                   // cut inside the last line
        {"1700 5\r\n1701", {{1700, 5}}},                      // cut after a year
        {"1700 5\r\n   ", {{1700, 5}}},
    };
    // clang-format on
    for (const Case &c : cases) {
        for (std::size_t piece : {1u, 3u, 4096u}) {
            PieceSource source{c.text, 0, piece, -1};
            static SunspotRecords table;
            ReadSunspotRecords(table, ReadPieces, &source);
            Records records;
            for (int i = 0; i < table.count; ++i) records.emplace_back(table.slots[i].year, table.slots[i].value);
            EXPECT_EQ(records, c.records) << c.text << " in pieces of " << piece;
        }
    }
}

// A text editor saving as UTF-8 may put the mark EF BB BF first: skipped
// there, and only there, however the source hands out the first bytes.
TEST(SunspotTextTest, Utf8MarkSkippedOnlyAtTheStart) {
    struct Case {
        const char *text;
        Records records;
    };
    // clang-format off
    const Case cases[] = {
        {"\xEF\xBB\xBF" "1700 5\r\n1701 11\r\n", {{1700, 5}, {1701, 11}}},
        {"\xEF\xBB\xBF" "1700 5", {{1700, 5}}},
        {"\xEF\xBB\xBF" "\r\n 1700 5\r\n", {{1700, 5}}},  // blanks may follow the mark
        {"\xEF\xBB\xBF", {}},
        {"\xEF\xBB\xBF" "\x1A" "1700 5\r\n", {}},  // a Ctrl-Z right after it still ends the data
        // Anywhere else the mark is data, as before: a token that is no number.
        {"\xEF\xBB\xBF\xEF\xBB\xBF" "1700 5\r\n", {}},  // a second mark
        {" \xEF\xBB\xBF" "1700 5\r\n", {}},              // after a blank
        {"1700 5\r\n\xEF\xBB\xBF" "1701 11\r\n", {{1700, 5}}},
        {"1700 \xEF\xBB\xBF" "5\r\n", {}},
        {"\xEF\xBB" "1700 5\r\n", {}},  // the first two bytes of a mark
        {"\xEF", {}},
        {"\xBB\xBF" "1700 5\r\n", {}},
    };
    // clang-format on
    for (const Case &c : cases) {
        EXPECT_EQ(Read(c.text), c.records) << c.text;
        for (std::size_t piece : {1u, 2u}) {
            PieceSource source{c.text, 0, piece, 0};
            static SunspotRecords table;
            ReadSunspotRecords(table, ReadPieces, &source);
            Records records;
            for (int i = 0; i < table.count; ++i) records.emplace_back(table.slots[i].year, table.slots[i].value);
            EXPECT_EQ(records, c.records) << c.text << " in pieces of " << piece;
        }
    }
}

// A decimal separator of the locale never changes the file's ".".
TEST(SunspotTextTest, PointWhateverTheLocale) {
    const ScopedDecimalSeparator comma(',');
    EXPECT_EQ(Read("1700 5.6\r\n1701 7,5\r\n"), (Records{{1700, 6}}));
}

class SunspotLookupTest : public ::testing::Test {
protected:
    void Load(const std::string &text) { ParseSunspotText(SunspotTable, text.data(), text.size()); }
    void TearDown() override {
        SunspotTable.count = 0;
        IndexSunspotRecords(SunspotTable);
    }
};

TEST_F(SunspotLookupTest, LastRecordOfAYearWins) {
    struct Case {
        const char *text;
        std::vector<std::pair<int, int>> lookups;  // year, value
    };
    // clang-format off
    const Case cases[] = {
        {"", {{1700, -1}, {-1, -1}, {0, -1}}},
        {"1700 5\r\n1701 11\r\n1700 6\r\n", {{1700, 6}, {1701, 11}, {1702, -1}}},
        {"1700 5\r\n-1 7\r\n1701 11\r\n", {{-1, 7}, {1701, 11}, {1700, 5}}},  // year -1 hides nothing
        {"-1 7\r\n-1 8\r\n", {{-1, 8}}},
        {"1700 -1\r\n1701 0\r\n", {{1700, -1}, {1701, 0}}},
        // Ascending years, as in every real file.
        {"-5 1\r\n-1 2\r\n0 3\r\n1700 4\r\n1701 5\r\n2000 6\r\n",
         {{-5, 1}, {-1, 2}, {0, 3}, {1700, 4}, {1701, 5}, {2000, 6}, {-6, -1}, {1, -1}, {1999, -1}, {2001, -1}}},
    };
    // clang-format on
    for (const Case &c : cases) {
        Load(c.text);
        for (const auto &[year, value] : c.lookups) EXPECT_EQ(LookupSunspot(year), value) << c.text << year;
    }
}

TEST_F(SunspotLookupTest, AscendingAndShuffledTablesAgree) {
    std::string ascending, shuffled;
    for (int i = 0; i < 3000; ++i) {
        ascending += std::to_string(2 * i - 3000) + " " + std::to_string(i) + "\r\n";
        const int j = (i * 7) % 3000;  // 7 and 3000 are coprime: each year once
        shuffled += std::to_string(2 * j - 3000) + " " + std::to_string(j) + "\r\n";
    }
    Load(ascending);
    std::vector<int> found;
    for (int year = -3002; year <= 3002; ++year) found.push_back(LookupSunspot(year));
    Load(shuffled);
    for (int year = -3002; year <= 3002; ++year) EXPECT_EQ(LookupSunspot(year), found[year + 3002]) << year;
    EXPECT_EQ(LookupSunspot(-3000), 0);
    EXPECT_EQ(LookupSunspot(2998), 2999);
    EXPECT_EQ(LookupSunspot(-2999), -1);
}

// The index against one pass over the records that keeps the last match
// (here a map filled in file order), on random tables whose years span a
// few years, just within and just beyond the table by year, and the whole
// 32-bit range; the records themselves stay as they were read.
TEST_F(SunspotLookupTest, IndexAnswersAsOnePassOverTheRecords) {
    std::mt19937_64 random(3000);
    const std::int64_t spans[] = {
        1, 7, SunspotSpanLimit - 1, SunspotSpanLimit, SunspotSpanLimit + 1, 100000, std::int64_t{1} << 32};
    for (int round = 0; round < 140; ++round) {
        const std::int64_t span = spans[round % std::size(spans)];
        const std::int64_t lowest =
            span == (std::int64_t{1} << 32) ? INT32_MIN : -2000 + static_cast<std::int64_t>(random() % 5000);
        const int count = round % 10 == 0 ? SunspotSlots : static_cast<int>(random() % SunspotSlots);
        SunspotTable.count = count;
        std::map<std::int32_t, std::int32_t> last;
        for (int i = 0; i < count; ++i) {
            // Both ends of the span present in most rounds, so that it is the span asked for.
            std::int64_t year = lowest + static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(span));
            if (i == 0) year = lowest;
            if (i == 1) year = lowest + span - 1;
            const auto value = static_cast<std::int32_t>(random() % 400) - 1;  // -1 included
            SunspotTable.slots[i] = {static_cast<std::int32_t>(year), value};
            last[static_cast<std::int32_t>(year)] = value;
        }
        static SunspotRecord before[SunspotSlots];
        std::copy(SunspotTable.slots, SunspotTable.slots + count, before);
        IndexSunspotRecords(SunspotTable);
        ASSERT_EQ(SunspotTable.count, count);
        ASSERT_TRUE(std::equal(before, before + count, SunspotTable.slots,
                               [](const auto &a, const auto &b) { return a.year == b.year && a.value == b.value; }));
        const auto want = [&](std::int64_t year) {
            if (year < INT32_MIN || year > INT32_MAX) return -2;  // not asked
            const auto found = last.find(static_cast<std::int32_t>(year));
            return found == last.end() ? -1 : found->second;
        };
        std::vector<std::int64_t> asked = {INT32_MIN, INT32_MAX, -1, 0, lowest - 1, lowest + span};
        for (int i = 0; i < count; ++i)
            asked.insert(asked.end(), {SunspotTable.slots[i].year - 1LL, SunspotTable.slots[i].year + 0LL});
        for (std::int64_t year : asked) {
            if (want(year) == -2) continue;
            ASSERT_EQ(LookupSunspot(static_cast<std::int32_t>(year)), want(year))
                << "year " << year << ", " << count << " records over " << span << " years";
        }
    }
}

// The index is built from the records as they stand: records changed or
// added by hand are found once it is built again, the last record of a
// year still winning.
TEST_F(SunspotLookupTest, RecordsChangedAfterLoadingAreFound) {
    Load("1700 5\r\n1701 11\r\n1702 16\r\n1703 23\r\n");
    SunspotTable.slots[SunspotTable.count++] = {1701, 99};  // a later record of 1701
    SunspotTable.slots[0] = {1750, 7};                      // out of order now
    IndexSunspotRecords(SunspotTable);
    EXPECT_EQ(LookupSunspot(1701), 99);
    EXPECT_EQ(LookupSunspot(1750), 7);
    EXPECT_EQ(LookupSunspot(1700), -1);
    EXPECT_EQ(LookupSunspot(1703), 23);
    // Slots beyond the count are never looked at.
    SunspotTable.slots[SunspotTable.count] = {1800, 1};
    IndexSunspotRecords(SunspotTable);
    EXPECT_EQ(LookupSunspot(1800), -1);
}

}  // namespace
