// The clipboard export: the dialog's rows as lines of text.
#include "EngineFixture.h"

namespace {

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
    const Case cases[] = {
        {"", "&DateUTC   :", "DateUTC   :"}, {"", "Car&Rot", "CarRot"}, {"", "A&&B", "A&B"},
        {"", "no mark", "no mark"},          {"", "mark&", "mark"},     {"", "", ""},
        {"x ", "&", "x "},                   {"a", "&b&c", "ab&c"},
    };
    for (const Case &c : cases) {
        std::string destination = c.destination;
        StripHotkey(destination, c.label);
        EXPECT_EQ(destination, c.result) << c.label;
    }
}

// Texts the host may hand back, as long as a Data field holds and without a
// terminator: the export stops at 511 characters.
TEST_F(ConverterTest, CopyIsCutAt511Characters) {
    for (int i = 1; i <= ItemWolf; ++i) std::memset(items[i].Data, 'a' + i % 26, DialogDataSize);
    std::string text = ClipboardText(items);
    EXPECT_EQ(text.size(), 511u);
    EXPECT_EQ(text, std::string(1, 'b') + std::string(510, 'b'));
    // The same, just past the first item.
    Set(1, std::string(505, 'x'));
    Set(2, "0123456789");
    EXPECT_EQ(ClipboardText(items), std::string(505, 'x') + " 01234");
    EXPECT_EQ(ClipboardText(nullptr), "");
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
