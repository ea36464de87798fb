// The driver of hosts/common against the real module: what a handler
// writes reaches the module as typed text, the module's answer is read at
// the next showing, and an edit the items cannot take ends the opening with
// the driver's message instead of reaching the module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogDriver.h"

namespace {

// The suite shares one loaded module: it is loaded and handed to the driver once, and each test
// then runs openings of its own against it. State the module keeps between openings would
// therefore pass from one test to the next.
class DialogDriverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // StartDriver takes the loaded module, so loading comes first; a failed ASSERT returns
        // here and leaves the driver unstarted.
        ASSERT_TRUE(LoadModule(ZV_MODULE_PATH, Module, error)) << error;
        ASSERT_TRUE(StartDriver(Module, error)) << error;
    }
    static void TearDownTestSuite() { UnloadModule(Module); }

    // Plays `edits` one per showing, then Esc; returns the texts of `item`
    // at every showing after the first.
    static bool Play(const std::vector<DialogEdit> &edits, int item, std::vector<std::string> &seen,
                     std::string &error) {
        std::size_t next = 0;
        ShowingHandler handler = [&](const DialogShowing &showing, DialogEdit &edit) {
            // The first showing holds the module's own starting text, before any edit, so
            // recording begins with the second. Three edits thus give three texts, the last one
            // read at a fourth showing where no edit is left and `edit` stays as it came.
            if (showing.number > 1) seen.emplace_back(showing.Text(item));
            if (next < edits.size()) edit = edits[next++];
        };
        return DriveOpening(Module, handler, error);
    }

    static LoadedModule Module;
};

LoadedModule DialogDriverTest::Module;

DialogEdit Edit(int closeWith, std::vector<std::pair<int, std::string_view>> texts) {
    DialogEdit edit;
    // What Write makes of a text is not looked at here; an edit that does not fit shows up later,
    // as the failure of the opening that plays it.
    for (const auto &[item, text] : texts) edit.Write(item, text);
    edit.closeWith = closeWith;
    return edit;
}

TEST_F(DialogDriverTest, TypedTextsReachTheModuleAndItsAnswerTheNextShowing) {
    std::vector<std::string> seen;
    std::string error;
    ASSERT_TRUE(Play(
        {Edit(ItemJD, {{ItemJD, "2451545"}}), Edit(ItemDateUTC, {{ItemDateUTC, "01.01. 2000"}, {ItemTimeUTC, "00:00"}}),
         Edit(ItemJD, {{ItemJD, "abc"}})},
        ItemJD, seen, error))
        << error;
    // 2451545 is noon of 1 January 2000. Writing 00:00 of the same day goes back half a day, to
    // 2451544.5, while "abc" is no number and comes back as typed.
    EXPECT_EQ(seen, (std::vector<std::string>{" 2451545.0000", " 2451544.5000", "abc"}));
}

TEST_F(DialogDriverTest, CopyHandsTheClipboardTextToTheNextShowing) {
    std::string copied;
    bool wasCopied = false;
    int showings = 0;
    std::string error;
    ShowingHandler handler = [&](const DialogShowing &showing, DialogEdit &edit) {
        // Showing 1 enters a date to convert, showing 2 presses Copy, and only showing 3 can see
        // what was copied. It leaves `edit` untouched, which ends the opening.
        if (++showings == 1) {
            edit.Write(ItemJD, "2451545");
            edit.closeWith = ItemJD;
        } else if (showings == 2) {
            EXPECT_FALSE(showing.wasCopied);
            edit.closeWith = ItemCopy;
        } else {
            copied = showing.copied;
            wasCopied = showing.wasCopied;
        }
    };
    ASSERT_TRUE(DriveOpening(Module, handler, error)) << error;
    EXPECT_TRUE(wasCopied);
    // rfind with start 0 can match only at the very beginning, so this checks a prefix and leaves
    // the lines after it open.
    EXPECT_EQ(copied.rfind("DateUTC   : 01.01. 2000 12:00 (Sat)\r\n", 0), 0u) << copied;
}

TEST_F(DialogDriverTest, EditsTheItemsCannotTakeEndTheOpening) {
    const std::string longest(DialogDataSize - 1, '7');
    const std::string tooLong(DialogDataSize, '7');
    // The literal is split because "\05" would be read as one octal escape. The length, 7 digits +
    // zero + 1 digit = 9, must be given, or the string would end at the zero byte.
    const std::string withZero(
        "2451545\0"
        "5",
        9);
    // Eight characters, the zero at index 8, then seven more make 16, so the zero is the first
    // byte of the second group of eight.
    const std::string zeroAtEight(
        "2451545.\0"
        "1234567",
        16);
    struct Row {
        const char *what;
        DialogEdit edit;
        bool driven;
        // clang-format off
    } rows[] = {
        {"511 bytes fit", Edit(ItemJD, {{ItemJD, longest}}), true},
        {"512 bytes do not", Edit(ItemJD, {{ItemJD, tooLong}}), false},
        {"a zero byte", Edit(ItemJD, {{ItemJD, withZero}}), false},
        {"a zero byte in the last word", Edit(ItemJD, {{ItemJD, zeroAtEight}}), false},
        {"not an edit field", Edit(ItemJD, {{ItemCMLong, "1"}}), false},
        {"no such item", Edit(ItemJD, {{ConverterItemCount, "1"}}), false},
        {"closing with no item", Edit(ConverterItemCount, {}), false},
        {"three texts", Edit(ItemDateUTC, {{ItemDateUTC, "01.01. 2000"}, {ItemTimeUTC, "00:00"}, {ItemJD, "1"}}),
         false},
    };
    // clang-format on
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::string> seen;
        std::string error;
        // Each row is an opening of its own. A refused edit ends it at the first showing, and
        // since Play records from the second on, `seen` must stay empty.
        EXPECT_EQ(Play({row.edit}, ItemJD, seen, error), row.driven) << error;
        if (!row.driven) {
            EXPECT_EQ(error, "the host's edit does not fit the dialog's items");
            EXPECT_TRUE(seen.empty());  // the module never saw it
        }
    }
    // The next opening is driven again.
    std::vector<std::string> seen;
    std::string error;
    EXPECT_TRUE(Play({Edit(ItemJD, {{ItemJD, "0"}})}, ItemJD, seen, error)) << error;
    // The number is right-aligned in 13 columns, as in " 2451545.0000": seven blanks before
    // "0.0000".
    EXPECT_EQ(seen, std::vector<std::string>{"       0.0000"});
}

}  // namespace
