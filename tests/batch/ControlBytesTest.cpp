// The 16-byte masks and short texts against their byte-by-byte meaning,
// and the line reader that takes short lines through them against a plain
// split of the same bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ControlBytes.h"
#include "LineReader.h"

namespace {

// The masks as their comment defines them, a byte at a time.
SixteenByteMasks MasksByBytes(const unsigned char *bytes) {
    SixteenByteMasks masks{0, 0};
    for (unsigned i = 0; i < 16; ++i) {
        if (bytes[i] < 0x20) masks.control |= 1u << i;
        if (bytes[i] == ' ') masks.blanks |= 1u << i;
    }
    return masks;
}

TEST(ControlBytesTest, MasksOfEveryByteAtEveryPlace) {
    // Every byte value in each of the 16 places, among bytes of either kind.
    for (unsigned char background : {static_cast<unsigned char>('a'), static_cast<unsigned char>(' '),
                                     static_cast<unsigned char>(0), static_cast<unsigned char>(0xFF)}) {
        for (unsigned place = 0; place < 16; ++place) {
            for (unsigned value = 0; value < 256; ++value) {
                unsigned char bytes[16];
                std::fill(std::begin(bytes), std::end(bytes), background);
                bytes[place] = static_cast<unsigned char>(value);
                SixteenByteMasks want = MasksByBytes(bytes);
                SixteenByteMasks got = MasksOfSixteen(reinterpret_cast<const char *>(bytes));
                ASSERT_EQ(got.control, want.control) << "byte " << value << " at " << place;
                ASSERT_EQ(got.blanks, want.blanks) << "byte " << value << " at " << place;
            }
        }
    }
}

TEST(ControlBytesTest, ShortTextsOfRandomBlocks) {
    // Bytes of the classes that matter: blanks, text, the terminator, the
    // line feed, other control bytes, and the edges 0x1F, 0x20, 0x7F, 0x80.
    const unsigned char classes[] = {' ', ' ', ' ', 'a', '7', 0, '\n', '\t', '\r', 0x1F, 0x21, 0x7F, 0x80, 0xFF};
    std::mt19937 random(20261225);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(classes) - 1);
    for (int round = 0; round < 200000; ++round) {
        unsigned char bytes[16];
        // Mostly text and blanks, so that many blocks hold no control byte.
        int controls = round % 4;
        for (unsigned char &byte : bytes) byte = classes[pick(random) % (controls == 0 ? 5 : std::size(classes))];
        unsigned stop = 0;
        while (stop < 16 && bytes[stop] >= 0x20) ++stop;
        unsigned first = 0;
        while (first < stop && bytes[first] == ' ') ++first;
        unsigned end = stop;
        while (end > first && bytes[end - 1] == ' ') --end;
        ShortText got = ShortTextAt(reinterpret_cast<const char *>(bytes));
        ASSERT_EQ(got.stop, stop) << round;
        ASSERT_EQ(got.first, first) << round;
        ASSERT_EQ(got.size, end - first) << round;
    }
}

TEST(ControlBytesTest, SameShortTextIsTheTextsEndingAndEqualWithinSixteen) {
    // Pairs of blocks over a few bytes (0 among them), the second a copy of
    // the first with some bytes changed: true exactly when all 16 bytes are
    // equal and one of them is a zero.
    const unsigned char Bytes[] = {0, 'a', 'b', 0xFF};
    std::mt19937 random(7);
    for (int round = 0; round < 200000; ++round) {
        unsigned char a[16];
        unsigned char b[16];
        for (unsigned char &byte : a) byte = Bytes[random() % std::size(Bytes)];
        std::memcpy(b, a, sizeof b);
        for (int changes = static_cast<int>(random() % 3); changes > 0; --changes)
            b[random() % 16] = Bytes[random() % std::size(Bytes)];
        bool ended = false;
        bool same = true;
        for (unsigned i = 0; i < 16; ++i) {
            same = same && a[i] == b[i];
            ended = ended || a[i] == 0;
        }
        ASSERT_EQ(SameShortText(reinterpret_cast<const char *>(a), reinterpret_cast<const char *>(b)), same && ended)
            << round;
    }
}

// The lines of `content` as the reader must give them: split at LF,
// without blanks, tabs and CRs around, plain when no byte is below 0x20.
struct Line {
    std::string text;
    bool hasControl;
};
std::vector<Line> SplitLines(const std::string &content) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        bool control = false;
        for (char c : line) control = control || static_cast<unsigned char>(c) < 0x20;
        auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
        std::size_t first = 0;
        while (first < line.size() && blank(line[first])) ++first;
        std::size_t last = line.size();
        while (last > first && blank(line[last - 1])) --last;
        lines.push_back({line.substr(first, last - first), control});
        start = end + 1;
    }
    return lines;
}

TEST(ControlBytesTest, LinesOfEveryShortLengthReadAsTheyAreSplit) {
    // Lines of 0 to 40 bytes, plain and not, over several blocks so that
    // lines lie across block edges and near the end of the input.
    const char classes[] = {' ', 'a', '5', '.', '\t', '\r', 0x01, ' ', 'z'};
    std::mt19937 random(7);
    std::string content;
    while (content.size() < 3 * LineReader::BlockSize + 1000) {
        std::size_t length = random() % 41;
        bool plain = random() % 3 != 0;
        for (std::size_t i = 0; i < length; ++i) content += classes[random() % (plain ? 4 : std::size(classes))];
        content += '\n';
    }
    content += "  last line without LF";
    std::FILE *stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    std::fwrite(content.data(), 1, content.size(), stream);
    std::rewind(stream);

    std::vector<Line> want = SplitLines(content);
    LineReader reader;
    reader.stream = stream;
    std::size_t count = 0;
    while (ReadLine(reader)) {
        ASSERT_LT(count, want.size());
        const Line &line = want[count];
        ASSERT_EQ(reader.length, line.text.size()) << "line " << count + 1;
        ASSERT_EQ(std::string(reader.line.substr(0, reader.length)), line.text) << "line " << count + 1;
        ASSERT_FALSE(reader.plain && line.hasControl) << "line " << count + 1;
        ++count;
    }
    EXPECT_EQ(count, want.size());
    std::fclose(stream);
}

}  // namespace
