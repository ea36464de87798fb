// The clipboard export: the dialog's rows as lines of text.
#include <random>

#include "EngineFixture.h"

namespace {

// The export as it stood when it built a std::string: the oracle of the
// export into a fixed buffer. Kept as it was; do not mend it.
namespace legacy {

void StripHotkey(std::string &destination, std::string_view label) {
    std::size_t mark = label.find('&');
    if (mark == std::string_view::npos) {
        destination += label;
        return;
    }
    destination += label.substr(0, mark);
    destination += label.substr(mark + 1);
}

std::string ClipboardText(const FarDialogItem *items) {
    constexpr std::size_t ClipboardLimit = DialogDataSize - 1;
    std::string text;
    if (items == nullptr) return text;
    constexpr int first = ItemFrame + 1;
    for (int i = first; i <= ItemWolf && text.size() < ClipboardLimit; ++i) {
        if (i > first) text += items[i].Y1 == items[i - 1].Y1 ? " " : "\r\n";
        legacy::StripHotkey(text, ItemText(items[i]));
    }
    if (text.size() > ClipboardLimit) text.resize(ClipboardLimit);
    return text;
}

}  // namespace legacy

// Random item texts of every length up to a whole Data field, with and
// without hotkey marks and terminators, on random rows: the same text as
// the string export gave, cut at the same place.
TEST_F(ConverterTest, CopyAsTheStringExportGaveIt) {
    std::mt19937_64 random(511);
    char buffer[ClipboardBufferSize];
    for (int round = 0; round < 3000; ++round) {
        for (int i = 1; i <= ItemWolf; ++i) {
            const std::size_t length = random() % 4 == 0 ? random() % (DialogDataSize + 1) : random() % 24;
            for (std::size_t j = 0; j < DialogDataSize; ++j)
                items[i].Data[j] = j < length ? "ab&& 9.\r"[random() % 8] : '\0';
            items[i].Y1 = static_cast<int>(random() % 3);
        }
        const std::string want = legacy::ClipboardText(items);
        ASSERT_EQ(ClipboardText(items, buffer), want) << "round " << round;
        ASSERT_EQ(buffer[want.size()], '\0') << "round " << round;
    }
}

TEST_F(ConverterTest, CopyGivesSevenLinesOfTheWorkedExample) {
    RunUtc("01.01. 2000", "12:00");
    std::vector<std::string> before = AllTexts();
    Run(ItemCopy);
    ASSERT_EQ(FixtureClipboard.size(), 1u);
    EXPECT_EQ(FixtureClipboard[0],
              "DateUTC   : 01.01. 2000 12:00 (Sat)\r\n"
              "DateLoc   : 01.01. 2000 15:00 (Sat)\r\n"
              "DateJul   : 19.12. 1999\r\n"
              "JD        :  2451545.0000\r\n"
              "CarRot    :  1957.9959 CMLong:   1\r\n"
              "Year      :  2000.00137\r\n"
              "WolfNumber:  NO DATA");
    // Nothing changes, twice in a row.
    EXPECT_EQ(AllTexts(), before);
    Run(ItemCopy);
    ASSERT_EQ(FixtureClipboard.size(), 2u);
    EXPECT_EQ(FixtureClipboard[1], FixtureClipboard[0]);
    EXPECT_EQ(AllTexts(), before);
}

TEST_F(ConverterTest, CopyKeepsTheMessageAndWhatWasTyped) {
    Set(ItemJD, "oops");
    Run(ItemJD);
    Set(ItemJD, "2451545 not confirmed");
    Run(ItemCopy);
    ASSERT_EQ(FixtureClipboard.size(), 1u);
    EXPECT_EQ(Text(ItemMessage), "Wrong JD format !");
    EXPECT_EQ(Text(ItemJD), "2451545 not confirmed");
    // Emptied fields leave their separators behind.
    EXPECT_EQ(FixtureClipboard[0],
              "DateUTC   :   (   )\r\n"
              "DateLoc   :   (   )\r\n"
              "DateJul   : \r\n"
              "JD        : 2451545 not confirmed\r\n"
              "CarRot    :  CMLong: \r\n"
              "Year      : \r\n"
              "WolfNumber: ");
}

TEST(StripHotkeyTest, LeavesOutTheFirstMark) {
    struct Case {
        const char *destination, *label, *result;
    };
    // clang-format off
    const Case cases[] = {
        {"", "&DateUTC   :", "DateUTC   :"}, {"", "Car&Rot", "CarRot"}, {"", "A&&B", "A&B"},
        {"", "no mark", "no mark"},          {"", "mark&", "mark"},     {"", "", ""},
        {"x ", "&", "x "},                   {"a", "&b&c", "ab&c"},
    };
    // clang-format on
    for (const Case &c : cases) {
        char text[32];
        TextBuffer destination = TextOver(text);
        AppendText(destination, c.destination);
        StripHotkey(destination, c.label);
        EXPECT_EQ(TextOf(destination), c.result) << c.label;
        EXPECT_EQ(text[destination.length], '\0') << c.label;
    }
}

// Texts the host may hand back, as long as a Data field holds and without a
// terminator: the export stops at 511 characters.
TEST_F(ConverterTest, CopyIsCutAt511Characters) {
    for (int i = 1; i <= ItemWolf; ++i) std::memset(items[i].Data, 'a' + i % 26, DialogDataSize);
    char buffer[ClipboardBufferSize];
    std::string_view text = ClipboardText(items, buffer);
    EXPECT_EQ(text.size(), 511u);
    EXPECT_EQ(text, std::string(1, 'b') + std::string(510, 'b'));
    EXPECT_EQ(buffer[511], '\0');
    // The same, just past the first item.
    Set(1, std::string(505, 'x'));
    Set(2, "0123456789");
    EXPECT_EQ(ClipboardText(items, buffer), std::string(505, 'x') + " 01234");
    EXPECT_EQ(ClipboardText(nullptr, buffer), "");
}

TEST_F(ConverterTest, CopyWithoutAClipboardCallChangesNothing) {
    RunUtc("01.01. 2000", "12:00");
    std::vector<std::string> before = AllTexts();
    ConverterContext context = Context();
    context.copyToClipboard = nullptr;
    Recalculate(context, ItemCopy);
    EXPECT_EQ(AllTexts(), before);
    EXPECT_TRUE(FixtureClipboard.empty());
}

}  // namespace
