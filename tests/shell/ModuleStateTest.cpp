// The UTC offset and the present moment.
#include "ShellFixture.h"

namespace {

// Each case sets both fixed clocks, measures once and compares the doubles exactly, so the offset
// must come out as whole minutes over a day. The readings lie slightly off a whole offset on
// purpose: 12:00:00.995 to 15:00:00.001 is 2:59:59.006 and must give 180 minutes, 0.125. From
// 11:59:59.900 to 15:00:00.800, cutting each reading to its minute first would give 181. Month 13
// is no date and must give 0.
TEST_F(ShellTest, UtcOffsetIsRoundedToTheMinute) {
    struct Case {
        const char *name;
        SYSTEMTIME utc, local;
        double offsetDays;
    };
    // clang-format off
    const Case cases[] = {
        {"three hours, a few ms later", Record(2000, 1, 1, 12, 0, 0, 0), Record(2000, 1, 1, 15, 0, 0, 7), 0.125},
        {"three hours, a few ms before", Record(2000, 1, 1, 12, 0, 0, 995), Record(2000, 1, 1, 15, 0, 0, 1),
         0.125},
        {"a second apart at a minute", Record(2000, 1, 1, 11, 59, 59, 900), Record(2000, 1, 1, 15, 0, 0, 800),
         0.125},
        {"west of Greenwich", Record(2000, 7, 1, 12, 0, 0, 500), Record(2000, 7, 1, 7, 0, 0, 510), -5.0 / 24},
        {"half hours", Record(2000, 1, 1, 20, 0, 0, 0), Record(2000, 1, 2, 1, 30, 0, 2), 5.5 / 24},
        {"across the year", Record(1999, 12, 31, 23, 59, 59, 999), Record(2000, 1, 1, 3, 0, 0, 1), 0.125},
        {"none", Record(2024, 2, 29, 6, 30, 15, 250), Record(2024, 2, 29, 6, 30, 15, 251), 0.0},
        {"unreadable clock", Record(2024, 13, 1, 0, 0), Record(2024, 1, 1, 0, 0), 0.0},
    };
    // clang-format on
    for (const Case &c : cases) {
        // SetUp runs once for the whole test, not per case, so the letters of the previous case
        // have to go here.
        ClockCalls.clear();
        FixedUtcReading = c.utc;
        FixedLocalReading = c.local;
        MeasureUtcOffset();
        EXPECT_EQ(UtcOffsetDays, c.offsetDays) << c.name;
        // One UTC reading, then one local reading, also when the UTC one turns out to be no date.
        EXPECT_EQ(ClockCalls, "UL") << c.name;
    }
}

// A local 15:00 three hours ahead comes back as 12:00 UTC, not 11:59.
TEST_F(ShellTest, RoundedOffsetKeepsTheMinute) {
    FixedUtcReading = Record(2000, 1, 1, 12, 0, 0, 0);
    FixedLocalReading = Record(2000, 1, 1, 15, 0, 0, 40);
    // Must come before ModuleContext(), which carries the measured offset into Recalculate. The
    // readings are 40 ms more than three hours apart.
    MeasureUtcOffset();
    BuildConverterItems();
    SetItemText(ConverterItems[ItemDateLoc], "01.01. 2000");
    SetItemText(ConverterItems[ItemTimeLoc], "15:00");
    Recalculate(ModuleContext(), ItemTimeLoc);
    EXPECT_EQ(Text(ItemTimeUTC), "12:00");
    EXPECT_EQ(Text(ItemTimeLoc), "15:00");
}

TEST_F(ShellTest, CaptureNowSavesTheLocalDateAndTime) {
    // The seconds are cut off, not rounded: 07:05:59.999 stays 07:05.
    FixedLocalReading = Record(2000, 1, 5, 7, 5, 59, 999);
    CaptureNow();
    EXPECT_STREQ(SavedLocalDate, "05.01. 2000");
    EXPECT_STREQ(SavedLocalTime, "07:05");
    // A single reading serves both texts. With two, midnight could fall between them and pair one
    // day's date with the next day's time.
    EXPECT_EQ(ClockCalls, "L");

    // The year takes five places: 12345 fills them, while 2000 leaves the space seen in "05.01.
    // 2000".
    FixedLocalReading = Record(12345, 12, 31, 23, 59);
    CaptureNow();
    EXPECT_STREQ(SavedLocalDate, "31.12.12345");
    EXPECT_STREQ(SavedLocalTime, "23:59");

    // A reading that is no date leaves the texts.
    FixedLocalReading = Record(2000, 2, 30, 7, 5);
    CaptureNow();
    EXPECT_STREQ(SavedLocalDate, "31.12.12345");
}

// At namespace scope because the lambda below may capture nothing if it is to convert to a plain
// function pointer.
std::string CopiedText;

// The context's clipboard call reaches the host's, text and result.
TEST_F(ShellTest, ModuleContextIsTheModuleState) {
    UtcOffsetDays = 0.25;
    HostFunctions.CopyToClipboard = [](const char *text) {
        CopiedText = text;
        return 7;
    };
    ConverterContext context = ModuleContext();
    EXPECT_EQ(context.items, ConverterItems);
    EXPECT_EQ(context.utcOffsetDays, 0.25);
    EXPECT_EQ(context.savedLocalDate, SavedLocalDate);
    EXPECT_EQ(context.savedLocalTime, SavedLocalTime);
    EXPECT_EQ(context.captureNow, &CaptureNow);
    ASSERT_NE(context.copyToClipboard, nullptr);
    // The 7 only has to come back unchanged through the context's function.
    EXPECT_EQ(context.copyToClipboard("copied"), 7);
    EXPECT_EQ(CopiedText, "copied");

    // Without a host function the context's pointer is null too, so its user can test for a
    // missing clipboard.
    HostFunctions.CopyToClipboard = nullptr;
    EXPECT_EQ(ModuleContext().copyToClipboard, nullptr);
}

}  // namespace
