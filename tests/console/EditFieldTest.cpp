// The edit fields of the terminal host: masks, insert and overwrite, the
// selection on focus, and what goes back into the item.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "EditField.h"

namespace {

// Drives edit fields with scripted keystrokes and compares the drawn cells, the text written back,
// the cursor and the number of refusals. A table row goes through EditLoad, then Play, then
// EditText, so the cells and the written text are checked apart: they differ where a group gets
// padded or blanks are dropped. The plain tests after the table call the same functions directly,
// for the selection flag, for untouched text and for single bytes against single mask cells. No
// field is shared between tests, so the rows can run in any order.
const char DateMask[] = "99.99.X####";
const char TimeMask[] = "99:99";

// Plays keys on a field: "{focus}" "{left}" "{right}" "{home}" "{end}"
// "{bs}" "{del}" "{clear}" "{ins}" (switches overwrite), other characters
// are typed. Returns how many typed characters the field refused.
int Play(EditField &field, const std::string &keys) {
    // A refused {bs} or {del} counts here along with refused characters; moves, {clear} and {ins}
    // add nothing. Overwrite starts off in each call, so a row that wants it must send {ins}
    // first.
    int refused = 0;
    bool overwrite = false;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == '{') {
            // A '{' needs its '}', and a brace itself can't be typed. In "{home}9" the brace at 0
            // finds its end at 5, the name is the four characters between, and i goes to 5 so that
            // the loop's own step lands on the 9.
            std::size_t end = keys.find('}', i);
            std::string name = keys.substr(i + 1, end - i - 1);
            i = end;
            if (name == "focus") EditFocus(field);
            else if (name == "left") EditMove(field, EditMotion::Left);
            else if (name == "right") EditMove(field, EditMotion::Right);
            else if (name == "home") EditMove(field, EditMotion::Home);
            else if (name == "end") EditMove(field, EditMotion::End);
            else if (name == "bs") refused += EditBackspace(field) ? 0 : 1;
            else if (name == "del") refused += EditDelete(field) ? 0 : 1;
            else if (name == "clear") EditClear(field);
            else if (name == "ins") overwrite = !overwrite;
            else ADD_FAILURE() << "unknown key " << name;
            continue;
        }
        refused += EditType(field, static_cast<unsigned char>(keys[i]), overwrite) ? 0 : 1;
    }
    return refused;
}

// Rows fill the members by position, so their order matters. The shown text is as long as the
// field, trailing blanks included, while the written one may be shorter or zero-padded. The cursor
// runs from 0 to the width, which means past the last cell. Typing 15031900 over a date puts 1900
// in cells 6 to 9: the cells read "15.03.1900 " with the cursor on 10, and the year moves right
// only in the written "15.03. 1900".
struct EditCase {
    const char *name;
    const char *mask;  // null: unmasked
    int width;
    const char *text;
    const char *keys;
    const char *shown;    // the cells
    const char *written;  // EditText
    int cursor;
    int refused;
};

// clang-format off
const EditCase EditCases[] = {
    // Masked date: typing replaces the selection and skips the points.
    {"date typed over selection", DateMask, 11, "01.01. 2000", "{focus}15031900", "15.03.1900 ", "15.03. 1900", 10, 0},  // the year settles when written back,
    {"date year with sign", DateMask, 11, "01.01. 2000", "{focus}0101-0044", "01.01.-0044", "01.01.-0044", 11, 0},
    {"date points typed", DateMask, 11, "", "{focus}01.02. 2000", "01.02. 2000", "01.02. 2000", 11, 0},
    {"letter in a digit cell", DateMask, 11, "01.01. 2000", "{focus}a1", "1 .  .     ", "01.  .     ", 1, 1},
    {"minus in a digit cell", DateMask, 11, "01.01. 2000", "{home}-", "01.01. 2000", "01.01. 2000", 0, 1},
    {"X takes anything printable", DateMask, 11, "01.01. 2000", "{home}{right}{right}{right}{right}?", "01.01.?2000",
     "01.01.?2000", 7, 0},
    {"left skips the point", DateMask, 11, "01.01. 2000", "{home}{right}{right}{left}", "01.01. 2000", "01.01. 2000", 1,
     0},
    {"backspace blanks before the point", DateMask, 11, "01.01. 2000", "{home}{right}{right}{bs}", "0 .01. 2000",
     "00.01. 2000", 1, 0},
    {"delete blanks in place", DateMask, 11, "01.01. 2000", "{home}{del}", " 1.01. 2000", "01.01. 2000", 0, 0},
    {"end goes past the text", DateMask, 11, "01.01. 2000", "{end}", "01.01. 2000", "01.01. 2000", 11, 0},
    {"typing at the end is refused", DateMask, 11, "01.01. 2000", "{end}5", "01.01. 2000", "01.01. 2000", 11, 1},
    {"empty text shows the fixed cells", DateMask, 11, "", "", "  .  .     ", "", 0, 0},
    {"cleared field keeps the points", DateMask, 11, "01.01. 2000", "{clear}", "  .  .     ", "  .  .     ", 0, 0},
    {"wrong fixed characters are shown as the mask", DateMask, 11, "01-01-2000", "", "01.01.2000 ", "01-01-2000", 0, 0},
    {"time", TimeMask, 5, "10:30", "{focus}2359", "23:59", "23:59", 5, 0},
    // The separator of the group ends it: what was typed goes right, zero-padded.
    {"date with short groups", DateMask, 11, "05.06. 2007", "{focus}1.1.2000", "01.01.2000 ", "01.01. 2000", 10, 0},
    {"date with a negative year", DateMask, 11, "", "{focus}15.3.-44", "15.03.-44  ", "15.03.-0044", 9, 0},
    {"separator on an empty group goes on", DateMask, 11, "05.06. 2007", "{home}.7", "05.76. 2007", "05.76. 2007", 4,
     0},
    {"separator drops the rest of the group", DateMask, 11, "05.06. 2007", "{home}{right}{del}{left}3.", "03.06. 2007",
     "03.06. 2007", 3, 0},
    {"the other group separator is refused", DateMask, 11, "", "{focus}1:", "1 .  .     ", "01.  .     ", 1, 1},
    {"time with short groups", TimeMask, 5, "10:30", "{focus}7:5", "07:5 ", "07:05", 4, 0},
    {"a year of five digits", DateMask, 11, "", "{focus}1.1.12345", "01.01.12345", "01.01.12345", 11, 0},
    {"time with a blank hour digit", TimeMask, 5, "10:30", "{focus} 5:7", " 5:7 ", "05:07", 4, 0},
    {"hash takes signs", "##9", 3, "", "+-1", "+-1", "+-1", 3, 0},
    {"mask longer than the field is cut", "9999999", 3, "12345", "", "123", "12345", 0, 0},

    // Unmasked: insert by default, a full field refuses more.
    {"jd typed over selection", nullptr, 13, " 2451545.0000", "{focus}2451545", "2451545      ", "2451545", 7, 0},
    {"full field refuses insert", nullptr, 13, " 2451545.0000", "{home}9", " 2451545.0000", " 2451545.0000", 0, 1},
    {"overwrite replaces", nullptr, 13, " 2451545.0000", "{home}{ins}9", "92451545.0000", "92451545.0000", 1, 0},
    {"insert in the middle", nullptr, 13, "", "245545{left}{left}{left}1", "2451545      ", "2451545", 4, 0},
    {"backspace pulls the rest left", nullptr, 5, "abcde", "{home}{right}{right}{bs}", "acde ", "acde", 1, 0},
    {"delete pulls the rest left", nullptr, 5, "abcde", "{home}{del}{del}", "cde  ", "cde", 0, 0},
    {"backspace at the start is refused", nullptr, 5, "abc", "{home}{bs}", "abc  ", "abc", 0, 1},
    {"end after the last character", nullptr, 8, "ab", "{home}{end}", "ab      ", "ab", 2, 0},
    {"leading blanks stay", nullptr, 6, "", "  1", "  1   ", "  1", 3, 0},
    {"control characters are refused", nullptr, 4, "", "a\tb", "ab  ", "ab", 2, 1},
    {"cursor stops past the last cell", nullptr, 3, "abc", "{end}{right}{right}", "abc", "abc", 3, 0},
    {"long text shows its start", nullptr, 4, "abcdefgh", "", "abcd", "abcdefgh", 0, 0},
    {"long text changed is cut to the field", nullptr, 4, "abcdefgh", "{end}{bs}", "abc ", "abc", 3, 0},
    {"blank field typed at focus", nullptr, 4, "", "{focus}x", "x   ", "x", 1, 0},
};
// clang-format on

class EditFieldCases : public ::testing::TestWithParam<EditCase> {};

// EXPECT instead of ASSERT lets one failing row report all its differences. In "time with short
// groups" the 7 replaces the selected 10:30, the colon turns it into "07:", and the 5 lands in
// cell 3. That leaves "07:5 " in the cells with the cursor on 4, and "07:05" as the written text.
TEST_P(EditFieldCases, ShowsAndWritesBack) {
    const EditCase &test = GetParam();
    EditField field;
    EditLoad(field, test.text, test.width, test.mask);
    int refused = Play(field, test.keys);
    EXPECT_EQ(field.cells, test.shown);
    EXPECT_EQ(EditText(field), test.written);
    EXPECT_EQ(field.cursor, test.cursor);
    EXPECT_EQ(refused, test.refused);
}

INSTANTIATE_TEST_SUITE_P(Keys, EditFieldCases, ::testing::ValuesIn(EditCases),
                         [](const ::testing::TestParamInfo<EditCase> &parameter) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names and wants them unique, so two rows must differ in more than
                             // blanks or punctuation. "jd typed over selection" becomes
                             // "jd_typed_over_selection".
                             std::string name;
                             for (const char *c = parameter.param.name; *c != '\0'; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// The points of the mask are drawn even for an empty text, but they don't count as text to select.
// With a date loaded, focus selects it, and a single cursor move drops the selection again.
TEST(EditField, FocusSelectsOnlyAFieldWithText) {
    EditField field;
    EditLoad(field, "", 11, DateMask);
    EditFocus(field);
    EXPECT_FALSE(field.selected);
    EditLoad(field, "01.01. 2000", 11, DateMask);
    EditFocus(field);
    EXPECT_TRUE(field.selected);
    EditMove(field, EditMotion::Right);
    EXPECT_FALSE(field.selected);
}

// No key is played between loading and reading, so EditText has to give back the loaded text
// itself and not one rebuilt from the cells.
TEST(EditField, UnchangedTextComesBackByteForByte) {
    // Bytes 128 and above, and a text that fills the whole 512-byte buffer
    // without a terminator: 511 bytes come back, room for the terminator.
    std::string high = "\x81\xfe\xff abc";
    EditField field;
    EditLoad(field, high, 13, nullptr);
    EXPECT_EQ(EditText(field), high);

    std::string full(512, 'x');
    EditLoad(field, full, 13, nullptr);
    EXPECT_EQ(EditText(field), std::string(511, 'x'));
    // Hardly any of these characters fit the date mask and the field has 11 cells, yet the result
    // is the same as without a mask: an unedited text is neither filtered nor cut to the width.
    EditLoad(field, full, 11, DateMask);
    EXPECT_EQ(EditText(field), std::string(511, 'x'));
}

TEST(EditField, EveryPrintableByteFitsAnXCell) {
    for (int byte = 0; byte < 256; ++byte) {
        // A fresh field for each byte, since an accepted one fills the only cell and leaves the
        // cursor past it, where the next byte would be refused whatever its value.
        EditField field;
        EditLoad(field, "", 1, "X");
        // Everything from 128 up counts as printable, whatever the locale; only 0 to 31 and 127
        // are refused.
        bool printable = byte >= 0x20 && byte != 0x7F;
        EXPECT_EQ(EditType(field, static_cast<unsigned char>(byte), false), printable) << byte;
        if (printable) {
            // This includes the blank: typed into the cell it comes back as one blank, not as an
            // empty text.
            EXPECT_EQ(EditText(field), std::string(1, static_cast<char>(byte)));
        }
    }
}

TEST(EditField, MaskClasses) {
    struct Row {
        char mask;
        const char *accepted;
    };
    // Digit cells take a blank too, which is how a group can stay partly filled. The point, the
    // colon and a letter with no class of its own accept nothing, not even themselves.
    const Row rows[] = {{'9', "0123456789 "}, {'#', "0123456789 +-"}, {'.', ""}, {':', ""}, {'A', ""}};
    for (const Row &row : rows) {
        for (int byte = 0; byte < 256; ++byte) {
            bool want = byte != 0 && std::string(row.accepted).find(static_cast<char>(byte)) != std::string::npos;
            EXPECT_EQ(MaskCellAccepts(row.mask, static_cast<unsigned char>(byte)), want) << row.mask << " " << byte;
        }
    }
}

}  // namespace
