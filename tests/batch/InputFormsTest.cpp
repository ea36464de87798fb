// The host's reshaping of an input into the dialog's texts: every accepted
// form gives exactly the texts a user would type, every other text a
// message of the host's own and nothing written.
#include <gtest/gtest.h>

#include <string>

#include "InputForms.h"

namespace {

// One input with the two texts it must become. A null date marks an input to be refused, and its
// time is then not looked at.
struct DateCase {
    InputKind kind;
    const char *text;
    const char *date;  // null: refused
    const char *time;
};

// clang-format off
const DateCase DateCases[] = {
    {InputKind::UTC, "2000-01-01", "01.01. 2000", "00:00"},
    {InputKind::UTC, "2000-01-01T12:00", "01.01. 2000", "12:00"},
    {InputKind::UTC, "2000-01-01 12:00", "01.01. 2000", "12:00"},
    {InputKind::UTC, "2000-01-01T12:00Z", "01.01. 2000", "12:00"},
    {InputKind::UTC, "2000-01-01Z", "01.01. 2000", "00:00"},
    {InputKind::UTC, "01.01.2000 12:00", "01.01. 2000", "12:00"},
    {InputKind::UTC, "01.01. 2000 12:00", "01.01. 2000", "12:00"},
    {InputKind::UTC, "-0044-03-15", "15.03.-0044", "00:00"},
    {InputKind::UTC, "15.03.-0044", "15.03.-0044", "00:00"},
    {InputKind::UTC, "+12000-01-01", "01.01.12000", "00:00"},
    {InputKind::UTC, "12000-01-01", "01.01.12000", "00:00"},
    {InputKind::UTC, "+2000-01-01", "01.01. 2000", "00:00"},
    {InputKind::UTC, "31.04.2000 25:61", "31.04. 2000", "25:61"},  // the converter's to refuse
    {InputKind::Local, "2000-06-15T23:59", "15.06. 2000", "23:59"},
    {InputKind::Julian, "1999-12-19 12:00Z", "19.12. 1999", "12:00"},
    // Refused by the host.
    {InputKind::Local, "2000-01-01T12:00Z", nullptr, nullptr},  // a local time in UTC
    {InputKind::UTC, "2000-01-01T12:00:30", nullptr, nullptr},  // seconds
    {InputKind::UTC, "2000-01-01T12:00+02:00", nullptr, nullptr},
    {InputKind::UTC, "-10000-01-01", nullptr, nullptr},         // six year columns
    {InputKind::UTC, "123456-01-01", nullptr, nullptr},
    {InputKind::UTC, "1.1.2000", nullptr, nullptr},
    {InputKind::UTC, "2000-1-1", nullptr, nullptr},
    {InputKind::UTC, "200-01-01", nullptr, nullptr},
    {InputKind::UTC, "01.01.2000T12:00", nullptr, nullptr},     // T only in ISO
    {InputKind::UTC, "2000-01-01  12:00", nullptr, nullptr},
    {InputKind::UTC, "2000-01-01 12", nullptr, nullptr},
    {InputKind::UTC, "2000-01-01 12:00 ", nullptr, nullptr},
    {InputKind::UTC, "20000101", nullptr, nullptr},
    {InputKind::UTC, "", nullptr, nullptr},
};
// clang-format on

TEST(InputFormsTest, DatesBecomeTheDialogsTexts) {
    for (const DateCase &row : DateCases) {
        SCOPED_TRACE(row.text);
        // Fresh for each row, so nothing left by an earlier input can make a later one pass.
        FieldInput input;
        std::string error;
        bool made = MakeFieldInput(row.kind, row.text, '.', input, error);
        if (row.date == nullptr) {
            EXPECT_FALSE(made);
            EXPECT_FALSE(error.empty());
            // A refused row has no texts to compare, and building a std::string from its null
            // pointer would be undefined.
            continue;
        }
        ASSERT_TRUE(made) << error;
        // The year takes five columns, right-aligned: 2000 becomes " 2000", -44 becomes "-0044"
        // and 12000 fills them all. That is why -10000, with six characters, is among the refused
        // rows.
        EXPECT_EQ(std::string(input.date), row.date);
        EXPECT_EQ(std::string(input.time), row.time);
        // The dialog is closed on the date even when the input also gives a time.
        EXPECT_EQ(input.closeWith, input.dateItem);
    }
}

TEST(InputFormsTest, EachKindWritesItsOwnFields) {
    struct Row {
        InputKind kind;
        const char *text;
        // A `second` of -1 marks a kind that writes a single number field. Julian dates have a
        // date item of their own but share ItemTimeUTC with the UTC kind.
        int first, second, closeWith;
        // clang-format off
    } rows[] = {
        {InputKind::UTC, "2000-01-01", ItemDateUTC, ItemTimeUTC, ItemDateUTC},
        {InputKind::Local, "2000-01-01", ItemDateLoc, ItemTimeLoc, ItemDateLoc},
        {InputKind::Julian, "2000-01-01", ItemDateJul, ItemTimeUTC, ItemDateJul},
        {InputKind::JD, "2451545", ItemJD, -1, ItemJD},
        {InputKind::CarRot, "1957.9959", ItemCarRot, -1, ItemCarRot},
        {InputKind::Year, "2000.5", ItemYear, -1, ItemYear},
    };
    // clang-format on
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        FieldInput input;
        std::string error;
        ASSERT_TRUE(MakeFieldInput(row.kind, row.text, '.', input, error));
        // The sign of `second` tells which member holds the first item: numberItem for a number,
        // dateItem for a date.
        EXPECT_EQ(row.second < 0 ? input.numberItem : input.dateItem, row.first);
        EXPECT_EQ(input.timeItem, row.second);
        EXPECT_EQ(input.closeWith, row.closeWith);
    }
}

TEST(InputFormsTest, NumbersTakeTheDialogsSeparator) {
    FieldInput input;
    std::string error;
    ASSERT_TRUE(MakeFieldInput(InputKind::JD, "2451545.25", ',', input, error));
    // The point of the input is exchanged for the separator passed in, here a comma.
    EXPECT_EQ(input.number, "2451545,25");
    // The dialog's own form passes unchanged; what it cannot read is its to say.
    ASSERT_TRUE(MakeFieldInput(InputKind::JD, "2451545,25", ',', input, error));
    EXPECT_EQ(input.number, "2451545,25");
    ASSERT_TRUE(MakeFieldInput(InputKind::Year, "1e3", '.', input, error));
    // Number syntax is not judged at this stage, so an exponent goes through as it is.
    EXPECT_EQ(input.number, "1e3");
    // A field's worth of digits, and one more.
    std::string longest(DialogDataSize - 2, '1');
    // 510 digits and ".5" make 512 bytes, one more than a field holds.
    longest += ".5";
    EXPECT_FALSE(MakeFieldInput(InputKind::JD, longest, ',', input, error));
    EXPECT_EQ(error, "the value is 512 bytes long; a field holds at most 511");
    // One digit less gives 511 bytes, the longest text accepted.
    longest.erase(0, 1);
    ASSERT_TRUE(MakeFieldInput(InputKind::JD, longest, ',', input, error));
    // The exchange of separators keeps the length: 509 digits, then ",5" in place of ".5".
    EXPECT_EQ(input.number, longest.substr(0, longest.size() - 2) + ",5");
}

TEST(InputFormsTest, OneFieldInputLineAfterLineGivesOnlyTheLastInputsItems) {
    // The command keeps one FieldInput for all its lines: each input,
    // taken or refused, leaves only its own items given.
    struct Step {
        InputKind kind;
        std::string text;
        int numberItem, dateItem, timeItem;  // -1: not given; all -1 when refused
    };
    // The order matters: an accepted input is followed by one that uses other items or is refused,
    // so an item left over from the step before shows at once. For example, JD after UTC must
    // clear both the date and the time item.
    const Step Steps[] = {
        {InputKind::UTC, "2000-01-01T12:00", -1, ItemDateUTC, ItemTimeUTC},
        {InputKind::JD, "2451545", ItemJD, -1, -1},
        {InputKind::Local, "01.01.2000", -1, ItemDateLoc, ItemTimeLoc},
        {InputKind::Year, "", -1, -1, -1},
        {InputKind::CarRot, "1957.9959", ItemCarRot, -1, -1},
        {InputKind::Julian, "", -1, -1, -1},
        {InputKind::Year, "2000.5", ItemYear, -1, -1},
        {InputKind::JD, std::string(DialogDataSize, '1'), -1, -1, -1},
    };
    // Declared outside the loop on purpose; with a fresh FieldInput per step the test could not
    // find leftovers.
    FieldInput input;
    std::string error;
    for (const Step &step : Steps) {
        const std::string &text = step.text;
        // The last text is 512 characters long, so the trace shows only its start.
        SCOPED_TRACE(text.substr(0, 20));
        // An accepted step names either a number item or a date item; with neither, the step
        // stands for a refusal.
        bool refused = step.numberItem < 0 && step.dateItem < 0;
        EXPECT_EQ(MakeFieldInput(step.kind, text, '.', input, error), !refused);
        // Success must also empty the message: the CarRot step follows a refused one and gets the
        // same `error` string.
        EXPECT_EQ(error.empty(), !refused) << error;
        EXPECT_EQ(input.numberItem, step.numberItem);
        EXPECT_EQ(input.dateItem, step.dateItem);
        EXPECT_EQ(input.timeItem, step.timeItem);
        // For a refused step both items are -1, so closeWith must be -1 as well.
        EXPECT_EQ(input.closeWith, step.numberItem >= 0 ? step.numberItem : step.dateItem);
        if (step.numberItem >= 0) {
            // The separator passed in is '.', so an accepted number comes back exactly as it was
            // given.
            EXPECT_EQ(input.number, text);
        }
    }
}

TEST(InputFormsTest, MessagesQuoteTheInputShortAndPrintable) {
    // The quote character is written as \x22 so that the closing quote stays unmistakable; the
    // bytes 1 and 255 become two upper-case hex digits each.
    EXPECT_EQ(QuoteInput("a\"b\x01\xff"), "\"a\\x22b\\x01\\xFF\"");
    // Of 50 characters 40 are kept, and the dots stand outside the quotes so that they cannot be
    // taken for part of the input.
    EXPECT_EQ(QuoteInput(std::string(50, '7')), "\"" + std::string(40, '7') + "\"...");
}

}  // namespace
