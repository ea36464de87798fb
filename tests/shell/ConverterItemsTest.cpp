// The converter dialog's 24 items as every opening builds them.
#include "ShellFixture.h"

namespace {

TEST_F(ShellTest, ItemsAsEveryOpeningBuildsThem) {
    struct Row {
        int type, x1, y1, x2, y2, focus;
        const char *mask;
        ZvDword flags;
        const char *text;
    };
    // clang-format off
    const Row rows[ConverterItemCount] = {
        {DI_DOUBLEBOX,  0,  0, 41, 12, 0, nullptr,       0,            "Zentrovel, v." ZV_VERSION},
        {DI_TEXT,       3,  2, 13,  0, 0, nullptr,       0,            "&DateUTC   :"},
        {DI_FIXEDIT,   14,  2, 24,  0, 1, "99.99.X####", DIF_MASKEDIT, ""},             // ItemDateUTC
        {DI_FIXEDIT,   26,  2, 30,  0, 0, "99:99",       DIF_MASKEDIT, ""},             // ItemTimeUTC
        {DI_TEXT,      32,  2, 36,  0, 0, nullptr,       0x173,        "(   )"},        // ItemDowUTC
        {DI_TEXT,       3,  3, 13,  0, 0, nullptr,       0,            "Date&Loc   :"},
        {DI_FIXEDIT,   14,  3, 24,  0, 0, "99.99.X####", DIF_MASKEDIT, "05.01. 2000"},  // ItemDateLoc
        {DI_FIXEDIT,   26,  3, 30,  0, 0, "99:99",       DIF_MASKEDIT, "07:05"},        // ItemTimeLoc
        {DI_TEXT,      32,  3, 36,  0, 0, nullptr,       0x173,        "(   )"},        // ItemDowLoc
        {DI_TEXT,       3,  4, 13,  0, 0, nullptr,       0,            "DateJ&ul   :"},
        {DI_FIXEDIT,   14,  4, 24,  0, 0, "99.99.X####", DIF_MASKEDIT, ""},             // ItemDateJul
        {DI_TEXT,       3,  5, 13,  0, 0, nullptr,       0,            "&JD        :"},
        {DI_FIXEDIT,   14,  5, 26,  0, 0, nullptr,       0,            ""},             // ItemJD
        {DI_TEXT,       3,  6, 13,  0, 0, nullptr,       0,            "Car&Rot    :"},
        {DI_FIXEDIT,   14,  6, 25,  0, 0, nullptr,       0,            ""},             // ItemCarRot
        {DI_TEXT,      27,  6, 33,  0, 0, nullptr,       0,            "CMLong:"},
        {DI_TEXT,      34,  6, 36,  0, 0, nullptr,       0x173,        ""},             // ItemCMLong
        {DI_TEXT,       3,  7, 13,  0, 0, nullptr,       0,            "&Year      :"},
        {DI_FIXEDIT,   14,  7, 25,  0, 0, nullptr,       0,            ""},             // ItemYear
        {DI_TEXT,       3,  8, 13,  0, 0, nullptr,       0,            "WolfNumber:"},
        {DI_TEXT,      14,  8, 25,  0, 0, nullptr,       0x173,        ""},             // ItemWolf
        {DI_BUTTON,    10, 10, 12,  0, 0, nullptr,       0,            "&Now"},         // ItemNow
        {DI_BUTTON,    24, 10, 26,  0, 0, nullptr,       0,            "&Copy"},        // ItemCopy
        {DI_TEXT,       3, 11,  3,  0, 0, nullptr,       0x17C,        ""},             // ItemMessage
    };
    // clang-format on
    std::strcpy(SavedLocalDate, "05.01. 2000");
    std::strcpy(SavedLocalTime, "07:05");
    // Whatever the host or the last opening left in any item is wiped: every
    // byte set, texts without a terminator included.
    std::memset(ConverterItems, 0x7A, sizeof ConverterItems);
    BuildConverterItems();

    for (int i = 0; i < ConverterItemCount; ++i) {
        SCOPED_TRACE(i);
        const FarDialogItem &item = ConverterItems[i];
        const Row &row = rows[i];
        EXPECT_EQ(item.Type, row.type);
        EXPECT_EQ(item.X1, row.x1);
        EXPECT_EQ(item.Y1, row.y1);
        EXPECT_EQ(item.X2, row.x2);
        EXPECT_EQ(item.Y2, row.y2);
        EXPECT_EQ(item.Focus, row.focus);
        EXPECT_EQ(item.Flags, row.flags);
        EXPECT_EQ(item.DefaultButton, 0);
        if (row.mask != nullptr) {
            EXPECT_STREQ(item.Mask, row.mask);
        } else {
            EXPECT_EQ(item.Selected, 0);
        }
        // Every text is a whole block: the text, then zeros to the end.
        char block[DialogDataSize] = {};
        std::memcpy(block, row.text, std::strlen(row.text));
        EXPECT_EQ(std::memcmp(item.Data, block, DialogDataSize), 0) << row.text;
    }
    // The three date fields share one mask, the two time fields the other.
    EXPECT_EQ(ConverterItems[ItemDateUTC].Mask, ConverterItems[ItemDateLoc].Mask);
    EXPECT_EQ(ConverterItems[ItemDateUTC].Mask, ConverterItems[ItemDateJul].Mask);
    EXPECT_EQ(ConverterItems[ItemTimeUTC].Mask, ConverterItems[ItemTimeLoc].Mask);
}

// The saved texts are the local fields' 11 and 5 characters, whatever they
// hold, and end there, whatever the items held before (a host that filled
// all 512 bytes leaves no terminator behind them).
TEST_F(ShellTest, SavedLocalTextsAreTheWholeLocalTexts) {
    std::memcpy(SavedLocalDate, "ab.cd.efghi", 12);
    std::memcpy(SavedLocalTime, "xy:zw", 6);
    std::memset(ConverterItems[ItemDateLoc].Data, '#', DialogDataSize);
    std::memset(ConverterItems[ItemTimeLoc].Data, '#', DialogDataSize);
    BuildConverterItems();
    char date[DialogDataSize] = "ab.cd.efghi";
    char time[DialogDataSize] = "xy:zw";
    EXPECT_EQ(std::memcmp(ConverterItems[ItemDateLoc].Data, date, DialogDataSize), 0) << Text(ItemDateLoc);
    EXPECT_EQ(std::memcmp(ConverterItems[ItemTimeLoc].Data, time, DialogDataSize), 0) << Text(ItemTimeLoc);
}

}  // namespace
