// The host's dialog from a table of items: layout, drawing, keys, the
// texts written back, and items the host must survive.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#define NCURSES_NOMACROS
#include <curses.h>

#include "Canvas.h"
#include "CodePage.h"
#include "DialogView.h"

namespace {

// Five cells, of which the colon is fixed: typing 0815 gives 08:15. The items keep only a pointer
// to the mask, so it has to outlive them.
const char TimeMask[] = "99:99";

// A dialog item cut down to what these tests set, so that a whole dialog reads as a table. A row's
// position is the item number that results and focus checks refer to.
struct ItemRow {
    int type;
    int x1, y1, x2, y2;
    int focus;
    const char *mask;
    ZvDword flags;
    const char *text;
};

// A small dialog of the converter's kind: a frame, labels with hotkeys,
// a masked and a plain field, a coloured text and two buttons.
// clang-format off
const ItemRow SampleRows[] = {
    {DI_DOUBLEBOX, 0, 0, 29, 7, 0, nullptr, 0, "Sample"},           // 0
    {DI_TEXT, 2, 2, 7, 0, 0, nullptr, 0, "&Time:"},                 // 1
    {DI_FIXEDIT, 9, 2, 13, 0, 1, TimeMask, DIF_MASKEDIT, "10:30"},  // 2
    {DI_TEXT, 2, 3, 7, 0, 0, nullptr, 0, "&Text:"},                 // 3
    {DI_FIXEDIT, 9, 3, 18, 0, 0, nullptr, 0, "abc"},                // 4
    {DI_TEXT, 20, 3, 24, 0, 0, nullptr, DIF_SETCOLOR | 0x73, "(Sat)"},  // 5
    {DI_BUTTON, 3, 5, 5, 0, 0, nullptr, 0, "&Go"},                  // 6
    {DI_BUTTON, 12, 5, 14, 0, 0, nullptr, 0, "&Stop"},              // 7
    {DI_TEXT, 2, 6, 2, 0, 0, nullptr, DIF_SETCOLOR | 0x7C, "note"}, // 8
};
// clang-format on

std::vector<FarDialogItem> MakeItems(const ItemRow *rows, std::size_t count) {
    std::vector<FarDialogItem> items(count);
    for (std::size_t i = 0; i < count; ++i) {
        FarDialogItem &item = items[i];
        // Members that a row does not name must be zero, including the mask when the row has none.
        std::memset(&item, 0, sizeof item);
        item.Type = rows[i].type;
        item.X1 = rows[i].x1;
        item.Y1 = rows[i].y1;
        item.X2 = rows[i].x2;
        item.Y2 = rows[i].y2;
        item.Focus = rows[i].focus;
        if (rows[i].mask != nullptr) item.Mask = rows[i].mask;
        item.Flags = rows[i].flags;
        // Copied without a length check: a row's text and its terminator must fit into Data.
        std::strcpy(item.Data, rows[i].text);
    }
    return items;
}

// Builds the sample dialog anew for each test and places it on an 80x24 screen. Tests send keys
// through Press and Type, which change `dialog`; `items` keeps the old texts until a test calls
// WriteBack.
class DialogViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::setlocale(LC_CTYPE, "C.UTF-8");
        SelectCodePage("IBM437");
        items = MakeItems(SampleRows, std::size(SampleRows));
        // -1 for both positions asks for a centred dialog. Its 30x8 cells match the frame item,
        // whose corners 0,0 and 29,7 are both inside it.
        dialog = BuildDialog(items.data(), static_cast<int>(items.size()), -1, -1, 30, 8);
        ASSERT_TRUE(PlaceDialog(dialog, 80, 24, area));
    }

    // The row of the screen at dialog row y, as text.
    std::string Row(int y) {
        // A new canvas of the size that SetUp placed the dialog for, so the row shows the model as
        // it is now and `area` still fits.
        Canvas canvas(80, 24);
        DrawDialogScreen(canvas, dialog, L"", false);
        std::string text = canvas.Text({area.x, area.y + y, area.width, 1});
        text.pop_back();  // the line's '\n'
        return text;
    }

    DialogStep Press(Key::Kind kind, wint_t code) {
        Key key;
        key.kind = kind;
        key.code = code;
        // The same `area` and `overwrite` members go in with each key, so a sequence of Press
        // calls acts like one session at one place on the screen.
        return HandleDialogKey(dialog, key, area, overwrite);
    }

    DialogStep Type(const std::string &text) {
        DialogStep step;
        // Only the last key's step is returned. The cast keeps bytes above 127 from turning into
        // negative codes.
        for (char c : text) step = Press(Key::Kind::Character, static_cast<unsigned char>(c));
        return step;
    }

    int FocusedItem() const {
        // `focus` is an index into the widgets, not an item number, and is negative when nothing
        // can have the focus; the widget knows its item.
        return dialog.focus < 0 ? -1 : dialog.widgets[static_cast<std::size_t>(dialog.focus)].item;
    }

    std::vector<FarDialogItem> items;
    DialogModel dialog;
    Rect area;
    bool overwrite = false;
};

// A row inside the 30-column frame: the text padded to the 28 inner cells.
std::string Framed(const std::string &inner) {
    // The padding counts bytes, so `inner` must be plain ASCII. It must not exceed 28 characters
    // either, as the unsigned subtraction would wrap round.
    return "\u2551" + inner + std::string(28 - inner.size(), ' ') + "\u2551";
}

// A frame character takes several bytes in UTF-8, so the constructor of std::string that repeats
// one char cannot do this.
std::string Repeat(const char *text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) result += text;
    return result;
}

TEST_F(DialogViewTest, CentresAndDraws) {
    EXPECT_EQ(area.x, 25);  // (80 - 30) / 2
    EXPECT_EQ(area.y, 8);   // (24 - 8) / 2
    // The title with its two blanks takes 8 of the 28 inner cells, which leaves 10 on each side.
    EXPECT_EQ(Row(0), "\u2554" + Repeat("\u2550", 10) + " Sample " + Repeat("\u2550", 10) + "\u2557");
    EXPECT_EQ(Row(1), Framed(""));
    // The label starts at column 2 and the frame takes column 0, hence one blank before it. The
    // '&' of "&Time:" takes no cell, and the field begins at column 9.
    EXPECT_EQ(Row(2), Framed(" Time:  10:30"));
    EXPECT_EQ(Row(3), Framed(" Text:  abc        (Sat)"));
    EXPECT_EQ(Row(5), Framed("  [ Go ]   [ Stop ]"));
    EXPECT_EQ(Row(6), Framed(" note"));  // a text is not cut at its X2
    EXPECT_EQ(Row(7), "\u255A" + Repeat("\u2550", 28) + "\u255D");
}

TEST_F(DialogViewTest, ColoursAndHotkeys) {
    Canvas canvas(80, 24);
    FrameCursor cursor = DrawDialogScreen(canvas, dialog, L"", false);
    // Takes positions inside the dialog, as the item table gives them, and adds the dialog's place
    // on the screen.
    auto at = [&](int x, int y) { return canvas.At(area.x + x, area.y + y); };
    EXPECT_EQ(at(1, 1).colour, ColourDialog);
    EXPECT_EQ(at(2, 2).character, L'T');
    EXPECT_EQ(at(2, 2).colour, 0x7E);  // the letter after '&': yellow on light grey
    EXPECT_EQ(at(3, 2).colour, ColourDialog);
    EXPECT_EQ(at(20, 3).colour, 0x73);  // DIF_SETCOLOR's attribute
    EXPECT_EQ(at(2, 6).colour, 0x7C);
    EXPECT_EQ(at(9, 3).colour, ColourEdit);
    EXPECT_EQ(at(9, 2).colour, ColourEditSelected);  // the focused field's selected text
    // The button starts at column 3 with "[ ", so its first letter stands at column 5.
    EXPECT_EQ(at(5, 5).colour, 0x7E);                // G of [ Go ]
    // The cursor stands on the focused field's first cell.
    EXPECT_EQ(cursor.x, area.x + 9);
    EXPECT_EQ(cursor.y, area.y + 2);
    EXPECT_NE(cursor.shape, CursorShape::Hidden);
}

TEST_F(DialogViewTest, TabAndArrowsFollowItemOrder) {
    // The frame and the text items take no focus, which leaves items 2, 4, 6 and 7 as stops.
    EXPECT_EQ(FocusedItem(), 2);  // Focus = 1
    const std::pair<wint_t, int> steps[] = {
        {L'\t', 4}, {L'\t', 6}, {L'\t', 7}, {L'\t', 2},  // wraps round
    };
    for (const auto &[code, want] : steps) {
        Press(Key::Kind::Character, code);
        EXPECT_EQ(FocusedItem(), want);
    }
    // Going back from the first stop wraps to the last one, the mirror image of the last Tab
    // above.
    Press(Key::Kind::Function, KEY_BTAB);
    EXPECT_EQ(FocusedItem(), 7);
    Press(Key::Kind::Function, KEY_UP);
    EXPECT_EQ(FocusedItem(), 6);
    Press(Key::Kind::Function, KEY_DOWN);
    EXPECT_EQ(FocusedItem(), 7);
}

TEST_F(DialogViewTest, EnterWritesBackAndReturnsTheFocusedItem) {
    // The focused field starts with its text selected, so the first digit replaces "10:30" instead
    // of being put into it. The digits then fill the mask around its colon.
    Type("0815");
    DialogStep step = Press(Key::Kind::Character, L'\r');
    ASSERT_TRUE(step.close);
    EXPECT_EQ(step.result, 2);
    ASSERT_TRUE(step.writeBack);
    // The key only reports that the texts are wanted; copying them into the items is a separate
    // call left to the caller.
    WriteBack(dialog, items.data());
    EXPECT_STREQ(items[2].Data, "08:15");
    EXPECT_STREQ(items[4].Data, "abc");  // unchanged
}

TEST_F(DialogViewTest, EscClosesWithoutWritingBack) {
    Type("0815");
    DialogStep step = Press(Key::Kind::Character, 0x1B);
    EXPECT_TRUE(step.close);
    EXPECT_EQ(step.result, -1);
    // The typed digits are in the model by now, so it is this flag that tells the caller to leave
    // the items alone.
    EXPECT_FALSE(step.writeBack);
}

TEST_F(DialogViewTest, HotkeysFocusFieldsAndPressButtons) {
    DialogStep step = Press(Key::Kind::Alt, L't');  // the first label: "&Time:"
    EXPECT_FALSE(step.close);
    // A label cannot take the focus itself, so its hotkey goes to the field that follows it: item
    // 1 leads to item 2.
    EXPECT_EQ(FocusedItem(), 2);
    // Case makes no difference. "&Text:" has the same letter, yet pressing it again stays with the
    // first label instead of moving on.
    step = Press(Key::Kind::Alt, L'T');
    EXPECT_EQ(FocusedItem(), 2);
    Press(Key::Kind::Character, L'\t');
    EXPECT_EQ(FocusedItem(), 4);
    // On a button the hotkey does more than move the focus: it closes the dialog with that button
    // as the result, and the texts are to be written back.
    step = Press(Key::Kind::Alt, L's');
    EXPECT_TRUE(step.close);
    EXPECT_EQ(step.result, 7);
    EXPECT_TRUE(step.writeBack);
    step = Press(Key::Kind::Alt, L'q');
    EXPECT_FALSE(step.close);
    // No item has this letter; the step says so, which tells an unknown hotkey from one that
    // merely moved the focus.
    EXPECT_TRUE(step.refused);
}

TEST_F(DialogViewTest, PlainLettersAreHotkeysOnButtons) {
    Press(Key::Kind::Alt, L'g');  // presses Go
    // Set directly, so that the focus is on Go whatever the key before did.
    dialog.focus = 6;
    // With a button focused there is no field to type into, so the letter works without Alt and
    // presses Stop although Go has the focus.
    DialogStep step = Press(Key::Kind::Character, L's');
    EXPECT_TRUE(step.close);
    EXPECT_EQ(step.result, 7);
    dialog.focus = 6;
    step = Press(Key::Kind::Character, L' ');
    // A blank presses the focused button itself.
    EXPECT_EQ(step.result, 6);
}

TEST_F(DialogViewTest, ClicksFocusFieldsAndPressButtons) {
    Key click;
    click.kind = Key::Kind::Mouse;
    // Mouse positions are those of the screen, so the dialog's corner is added. Column 11 is the
    // third cell of the field that starts at 9, which puts the cursor at 2.
    click.x = area.x + 11;
    click.y = area.y + 3;
    DialogStep step = HandleDialogKey(dialog, click, area, overwrite);
    EXPECT_FALSE(step.close);
    EXPECT_EQ(FocusedItem(), 4);
    EXPECT_EQ(dialog.widgets[4].edit.cursor, 2);
    // The button's text covers columns 12 to 19, wider than its X2 of 14 says.
    click.x = area.x + 12 + 3;  // inside "[ Stop ]"
    click.y = area.y + 5;
    step = HandleDialogKey(dialog, click, area, overwrite);
    EXPECT_TRUE(step.close);
    EXPECT_EQ(step.result, 7);
}

TEST_F(DialogViewTest, TooSmallTerminal) {
    // Twenty columns cannot hold the message on one line, so its parts are looked for one by one.
    Canvas canvas(20, 6);
    DrawDialogScreen(canvas, dialog, L"", false);
    std::string text = canvas.Text({0, 0, 20, 6});
    EXPECT_NE(text.find("Terminal too small:"), std::string::npos) << text;
    EXPECT_NE(text.find("need 30x8, have"), std::string::npos) << text;
    EXPECT_NE(text.find("20x6"), std::string::npos) << text;

    // Wide enough but two rows short: the height alone brings up the message, now on a single
    // line.
    Canvas wide(80, 6);
    DrawDialogScreen(wide, dialog, L"", false);
    EXPECT_NE(wide.Text({0, 0, 80, 6}).find("Terminal too small: need 30x8, have 80x6"), std::string::npos);

    Rect place;
    // One column short is refused, while a screen of exactly the dialog's size is accepted.
    EXPECT_FALSE(PlaceDialog(dialog, 29, 24, place));
    EXPECT_TRUE(PlaceDialog(dialog, 30, 8, place));
}

TEST_F(DialogViewTest, BottomLineFitsWholeWords) {
    struct Row {
        int width;
        const wchar_t *status;
        // The mode asked for, not always the one shown: the first row passes false and still
        // expects "Ovr", because widget 2 is the masked field.
        bool overwrite;
        int focus;  // widget index
        // The mode word ends the line and help gives way to it. At 40 columns the two help items
        // take 25 cells; "Enter confirm" with its gap would need 15 more and run into "Ins", so it
        // is left out whole.
        const char *want;
    };
    // clang-format off
    const Row rows[] = {
        {80, L"Copied to the clipboard (tee).", false, 2, "Copied to the clipboard (tee).                                               Ovr"},
        {80, L"", false, 4, "F1 keys  Tab/Up/Down move  Enter confirm  Alt+letter jump  Esc close         Ins"},
        {80, L"", true, 4, "F1 keys  Tab/Up/Down move  Enter confirm  Alt+letter jump  Esc close         Ovr"},
        // Narrow: whole help items only, whole words of a status.
        {40, L"", false, 4, "F1 keys  Tab/Up/Down move            Ins"},
        {30, L"Sent to the terminal (OSC 52); the terminal decides", false, 4, "Sent to the terminal (OSC  Ins"},
        {30, L"", false, 4, "F1 keys  Tab/Up/Down move  Ins"},
    };
    // clang-format on
    for (const Row &row : rows) {
        Canvas canvas(row.width, 24);
        dialog.focus = row.focus;
        // The width differs from row to row, so the dialog has to be placed again before it is
        // drawn.
        PlaceDialog(dialog, row.width, 24, area);
        DrawDialogScreen(canvas, dialog, row.status, row.overwrite);
        std::string want = std::string(row.want);
        EXPECT_EQ(canvas.Text({0, 23, row.width, 1}), want.erase(want.find_last_not_of(' ') + 1) + "\n") << row.width;
    }
}

TEST_F(DialogViewTest, FocusShowsWithoutTheCursor) {
    // Tab to the plain field: no selection once moved in, yet its own look.
    Press(Key::Kind::Character, L'\t');
    // End drops the selection that came with the Tab, so the cell no longer has the selected
    // colour and the focused field's own colour can be seen.
    Press(Key::Kind::Function, KEY_END);
    Canvas canvas(80, 24);
    FrameCursor cursor = DrawDialogScreen(canvas, dialog, L"", false);
    const ScreenCell &focused = canvas.At(area.x + 9, area.y + 3);
    const ScreenCell &other = canvas.At(area.x + 9, area.y + 2);
    EXPECT_EQ(focused.colour, ColourEditFocused);
    // The focus is marked in the style as well as in the colour, and on the focused field only.
    EXPECT_NE(focused.style & StyleFocus, 0);
    EXPECT_EQ(other.style & StyleFocus, 0);
    EXPECT_EQ(cursor.shape, CursorShape::Normal);
    EXPECT_EQ(cursor.x, area.x + 9 + 3);  // after "abc"

    // A full field: the cursor stays on its last cell, never past it.
    Press(Key::Kind::Character, 0x19);
    // Ten letters for ten cells, columns 9 to 18. In the model the cursor goes to 10, behind the
    // last letter, but it is drawn at offset 9.
    Type("abcdefghij");
    cursor = DrawDialogScreen(canvas, dialog, L"", false);
    EXPECT_EQ(dialog.widgets[4].edit.cursor, 10);
    EXPECT_EQ(cursor.x, area.x + 9 + 9);
    // The same for a masked field typed to its end.
    Press(Key::Kind::Function, KEY_UP);
    // Four digits and the fixed colon fill the five cells, so the last offset is 4.
    Type("1234");
    cursor = DrawDialogScreen(canvas, dialog, L"", false);
    EXPECT_EQ(cursor.x, area.x + 9 + 4);
}

TEST_F(DialogViewTest, FocusStaysOnTheItemThatClosed) {
    // Stands for a dialog shown once and closed by item 4. The session remembers the items'
    // address, the closing item and the focus flags of that showing; KeepFocus weighs them against
    // the items of the next one.
    DialogSession session;
    session.items = items.data();
    session.closedBy = 4;
    for (const FarDialogItem &item : items) session.focusFlags.push_back(item.Focus);
    // Reads the items as they are at the time of the call, so each rebuilt model starts with the
    // focus their flags ask for.
    auto rebuilt = [&] { return BuildDialog(items.data(), static_cast<int>(items.size()), -1, -1, 30, 8); };

    DialogModel again = rebuilt();
    KeepFocus(again, session, items.data());
    // The flags still point to item 2, so without KeepFocus the field the user confirmed would
    // lose the focus.
    EXPECT_EQ(again.focus, 4);
    EXPECT_TRUE(again.widgets[4].edit.selected);  // typing replaces the text

    // The module moved the focus itself: its choice wins.
    items[2].Focus = 0;
    items[6].Focus = 1;
    again = rebuilt();
    KeepFocus(again, session, items.data());
    // The flags differ from those remembered, so item 6 wins over the closing item 4.
    EXPECT_EQ(again.focus, 6);
    // Other items, or a new opening, or Esc: nothing kept.
    std::vector<FarDialogItem> copy = items;
    // The remembered flags are brought up to date, so that changed flags can no longer be the
    // reason. What is left is the address: `copy` has the same contents but is another array, and
    // the focus stays at 6 instead of going to 4.
    session.focusFlags.clear();
    for (const FarDialogItem &item : items) session.focusFlags.push_back(item.Focus);
    again = rebuilt();
    KeepFocus(again, session, copy.data());
    EXPECT_EQ(again.focus, 6);
    ForgetShowing(session);
    // The same array and the same flags again: only the forgotten showing keeps item 4 from
    // getting the focus.
    KeepFocus(again, session, items.data());
    EXPECT_EQ(again.focus, 6);
}

// A date, its time and a plain field on the converter's pattern.
const char DateMask[] = "99.99.X####";
// The time field directly follows the date field, which is what lets one pasted text fill both.
// The year part of the date mask has five columns, hence the blank in " 2007".
const ItemRow MomentRows[] = {
    {DI_DOUBLEBOX, 0, 0, 39, 5, 0, nullptr, 0, "Moment"},
    {DI_FIXEDIT, 2, 2, 12, 0, 1, DateMask, DIF_MASKEDIT, "05.06. 2007"},
    {DI_FIXEDIT, 14, 2, 18, 0, 0, TimeMask, DIF_MASKEDIT, "08:09"},
    {DI_FIXEDIT, 2, 3, 14, 0, 0, nullptr, 0, ""},
};

TEST(DialogPaste, DatesFillTheDateAndTheTimeBesideIt) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    SelectCodePage("IBM437");
    struct Row {
        int field;  // item index pasted into
        const wchar_t *pasted;
        // When false, all three texts must still be the ones the dialog started with.
        bool taken;
        // A date pasted without a time leaves 08:09 standing, and a moment pasted into the time
        // field changes the time alone. The plain field takes just the first line of the text.
        const char *date, *time, *plain;  // written back
    };
    // clang-format off
    const Row rows[] = {
        {1, L"2000-01-01", true, "01.01. 2000", "08:09", ""},
        {1, L"2000-01-01T12:00", true, "01.01. 2000", "12:00", ""},
        {1, L" 2000-1-2 7:05:30.25\n", true, "02.01. 2000", "07:05", ""},
        {1, L"1.1.2000", true, "01.01. 2000", "08:09", ""},
        {1, L"01.01. 2000 12:00", true, "01.01. 2000", "12:00", ""},
        {1, L"15.3.-44", true, "15.03.-0044", "08:09", ""},
        {1, L"-0044-03-15", true, "15.03.-0044", "08:09", ""},
        {1, L"1.1.12345", true, "01.01.12345", "08:09", ""},
        {1, L"2000-01-01T12:00+02:00", false, "05.06. 2007", "08:09", ""},  // a zone it cannot honour
        {1, L"2000-123-01", false, "05.06. 2007", "08:09", ""},
        {1, L"yesterday", false, "05.06. 2007", "08:09", ""},
        {2, L"2000-01-01T12:34", true, "05.06. 2007", "12:34", ""},
        {2, L"7:5", true, "05.06. 2007", "07:05", ""},
        {3, L"2451545.5\r\nsecond line", true, "05.06. 2007", "08:09", "2451545.5"},
    };
    // clang-format on
    for (const Row &row : rows) {
        // Built anew for each row, since a paste changes the model and WriteBack the items.
        std::vector<FarDialogItem> items = MakeItems(MomentRows, std::size(MomentRows));
        DialogModel dialog = BuildDialog(items.data(), static_cast<int>(items.size()), -1, -1, 40, 6);
        dialog.focus = row.field;
        // Setting `focus` by hand only changes an index; this call brings the field into the state
        // of one just entered.
        EditFocus(dialog.widgets[static_cast<std::size_t>(row.field)].edit);
        EXPECT_EQ(PasteIntoDialog(dialog, row.pasted, false), row.taken) << row.field;
        // Done for refused texts too, which proves that a refusal left no half-changed field
        // behind.
        WriteBack(dialog, items.data());
        EXPECT_STREQ(items[1].Data, row.date) << row.field;
        EXPECT_STREQ(items[2].Data, row.time) << row.field;
        EXPECT_STREQ(items[3].Data, row.plain) << row.field;
    }
}

TEST(DialogRobustness, SurvivesAnyTexts) {
    // Texts without a terminator, bytes 128 and above, a masked field with a
    // null mask, coordinates and sizes far off the screen.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    SelectCodePage("IBM437");
    // clang-format off
    const ItemRow rows[] = {
        {DI_DOUBLEBOX, -5, -5, 100000, 100000, 0, nullptr, 0, ""},
        {DI_TEXT, 1, 1, 0, 0, 0, nullptr, 0, ""},
        {DI_FIXEDIT, 2, 2, 1, 0, 1, nullptr, DIF_MASKEDIT, ""},
        {DI_FIXEDIT, -2147483647 - 1, 3, 2147483647, 0, 0, nullptr, 0, ""},
        {DI_BUTTON, 40, 40, 0, 0, 0, nullptr, 0, ""},
        {99, 0, 0, 0, 0, 0, nullptr, 0, "unknown type"},
    };
    // clang-format on
    std::vector<FarDialogItem> items = MakeItems(rows, std::size(rows));
    // Filled to the last byte, so code that looks for a terminator would run on into the next
    // item. The item of unknown type keeps its proper text.
    for (FarDialogItem &item : items)
        if (item.Type != 99) std::memset(item.Data, 0xDB, sizeof item.Data);  // no terminator
    // Five bytes without a terminator; the rest of Data stays 0xDB.
    std::memcpy(items[1].Data, "\x81\x1b[2J", 5);  // u with diaeresis, then an escape sequence
    // From centred (-1) to partly off the screen: x1 = 70 with a width of 12 would end at column
    // 82 of 80. The widths include negative, zero and absurdly large ones.
    for (int x1 : {-1, 0, 5, 70})
        for (int width : {-3, 0, 1, 12, 500000}) {
            // The items are not reset between rounds, so each model is built from what the round
            // before wrote back.
            DialogModel dialog = BuildDialog(items.data(), static_cast<int>(items.size()), x1, -1, width, 10);
            Canvas canvas(80, 24);
            DrawDialogScreen(canvas, dialog, L"", false);
            Rect area;
            // The result is ignored on purpose: keys are sent even when the dialog has no room.
            PlaceDialog(dialog, 80, 24, area);
            bool overwrite = false;
            // Typing, moving on, deleting and confirming, one after the other. The steps they
            // return do not matter here, only that each call comes back.
            for (wint_t code : {L'x', L'\t', L'1', L'\t', L'\x7f', L'\r'}) {
                Key key;
                key.kind = Key::Kind::Character;
                key.code = code;
                HandleDialogKey(dialog, key, area, overwrite);
            }
            WriteBack(dialog, items.data());
            for (const FarDialogItem &item : items)
                if (item.Type == DI_FIXEDIT) {
                    // strnlen gives the full size when it finds no zero byte, so a smaller value
                    // proves that the field was written back with a terminator, which it lacked at
                    // first.
                    EXPECT_LT(strnlen(item.Data, sizeof item.Data), sizeof item.Data);
                }
        }
    // Back to a size that fits, to see how the bytes put into item 1 are drawn; its text starts at
    // column 1 of row 1.
    DialogModel dialog = BuildDialog(items.data(), static_cast<int>(items.size()), -1, -1, 60, 10);
    Canvas canvas(80, 24);
    DrawDialogScreen(canvas, dialog, L"", false);
    Rect area;
    ASSERT_TRUE(PlaceDialog(dialog, 80, 24, area));
    EXPECT_EQ(canvas.At(area.x + 1, area.y + 1).character, L'\u00FC');
    EXPECT_EQ(canvas.At(area.x + 2, area.y + 1).character, L'?');  // control bytes never reach the terminal
    EXPECT_EQ(canvas.At(area.x + 3, area.y + 1).character, L'[');
    // The five bytes copied in take columns 1 to 5, so column 6 shows the first of the fill bytes.
    EXPECT_EQ(canvas.At(area.x + 6, area.y + 1).character, L'\u2588');  // 0xDB: full block
}

}  // namespace
