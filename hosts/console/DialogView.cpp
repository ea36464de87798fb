/*
 * Shows a dialog described by an array of FarDialogItem and runs it until a key or click closes
 * it. BuildDialog turns the items into a DialogModel; RunDialog then loops: it draws the whole
 * screen from the model, reads a key, lets HandleDialogKey change the model and answer with a
 * DialogStep, and carries out that step. Edit texts go back into the items only when the step asks
 * for it, so cancelling leaves them alone. The DialogSession keeps the overwrite mode and what
 * KeepFocus needs when the same items are shown again.
 */
#include "DialogView.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "CodePage.h"
#include "DatePaste.h"
#include "HostText.h"
#include "ScreenParts.h"

namespace {

constexpr int CoordinateLimit = 10000;  // keeps the arithmetic below far from overflow
constexpr int SizeLimit = 1000;

// The limits leave -1 as it is, which matters because -1 as a left or top coordinate means
// "centre".
int Clamp(int value) { return std::clamp(value, -CoordinateLimit, CoordinateLimit); }

std::wstring DecodeItemText(const char *data, std::size_t size) {
    // The data may fill its array without a terminating zero, so the length is bounded by the
    // array's size.
    std::size_t length = strnlen(data, size);
    std::wstring text;
    text.reserve(length);
    for (std::size_t i = 0; i < length; ++i) text += ByteToWide(static_cast<unsigned char>(data[i]));
    return text;
}

bool Focusable(const DialogWidget &widget) { return widget.type == DI_FIXEDIT || widget.type == DI_BUTTON; }

// An x1 of -1 centres the label: in a dialog 40 wide, 11 characters start at column (40 - 11) / 2
// = 14. Drawing and clicking both take the column from here and so agree.
int LabelColumn(const DialogModel &dialog, const DialogWidget &widget) {
    if (widget.x1 != -1) return widget.x1;
    return (dialog.width - static_cast<int>(widget.label.text.size())) / 2;
}

// The 4 is for the "[ " and " ]" that DrawButton puts around the label; the two must change
// together, or clicks miss the drawn button.
int ButtonWidth(const DialogWidget &widget) { return static_cast<int>(widget.label.text.size()) + 4; }

// The cells a click may land on, relative to the dialog.
Rect WidgetArea(const DialogModel &dialog, const DialogWidget &widget) {
    switch (widget.type) {
    case DI_FIXEDIT: return {widget.x1, widget.y1, widget.edit.width, 1};
    case DI_BUTTON: return {widget.x1, widget.y1, ButtonWidth(widget), 1};
    case DI_TEXT: return {LabelColumn(dialog, widget), widget.y1, static_cast<int>(widget.label.text.size()), 1};
    default: return {};
    }
}

// Draws the whole label first and then its hotkey character once more on top in the hotkey's look.
// A negative hotkeyPosition means there is none.
void DrawLabel(Canvas &canvas, int x, int y, const LabelText &label, ConsoleColour colour, std::uint8_t style) {
    canvas.PutText(x, y, label.text, colour, style);
    if (label.hotkeyPosition >= 0)
        canvas.Put(x + label.hotkeyPosition, y, label.text[static_cast<std::size_t>(label.hotkeyPosition)],
                   HotkeyColour(colour), static_cast<std::uint8_t>(style | StyleBold | StyleUnderline));
}

void DrawFrameItem(Canvas &canvas, const Rect &area, const DialogWidget &widget) {
    // x2 and y2 are the last cells inside the box, hence the + 1.
    Rect box{area.x + widget.x1, area.y + widget.y1, widget.x2 - widget.x1 + 1, widget.y2 - widget.y1 + 1};
    ConsoleColour colour = widget.ownColour ? widget.colour : ColourDialog;
    canvas.DoubleFrame(box, colour);
    // The title between blanks, with at least one frame cell left each side.
    if (widget.label.text.empty() || box.width < 7) return;
    LabelText title = widget.label;
    // A box 20 wide leaves room for 14 characters; with its two blanks such a title takes 16 cells
    // and starts at box.x + 2, which leaves the corner and one frame cell on either side.
    std::size_t room = static_cast<std::size_t>(box.width - 6);
    if (title.text.size() > room) title.text.resize(room);
    // A hotkey cut off with the end of the title has to go, or DrawLabel would index past the
    // shortened text.
    if (title.hotkeyPosition >= static_cast<int>(room)) title.hotkeyPosition = -1;
    int length = static_cast<int>(title.text.size()) + 2;
    int x = box.x + (box.width - length) / 2;
    canvas.Put(x, box.y, L' ', colour);
    DrawLabel(canvas, x + 1, box.y, title, colour, StylePlain);
    canvas.Put(x + length - 1, box.y, L' ', colour);
}

void DrawEdit(Canvas &canvas, const Rect &area, const DialogWidget &widget, bool focused) {
    const EditField &edit = widget.edit;
    ConsoleColour colour = widget.ownColour ? widget.colour : ColourEdit;
    // The selection is shown up to the last cell that is not blank. In a blank field lastText
    // stays -1, so no cell counts as selected and the field gets the plain focus look.
    int lastText = -1;
    for (int i = 0; i < static_cast<int>(edit.cells.size()); ++i)
        if (edit.cells[static_cast<std::size_t>(i)] != ' ') lastText = i;
    for (int i = 0; i < edit.width; ++i) {
        wchar_t character = L' ';
        if (i < static_cast<int>(edit.cells.size()))
            character = ByteToWide(static_cast<unsigned char>(edit.cells[static_cast<std::size_t>(i)]));
        // The focus shows without the cursor: the selection, or the focus
        // colour with an underline that every terminal description has.
        bool selected = focused && edit.selected && i <= lastText;
        // The selection and the focus come before the item's own colour, so the focus stays
        // visible in fields that set one.
        ConsoleColour look = selected ? ColourEditSelected : focused ? ColourEditFocused : colour;
        std::uint8_t style = selected ? StyleReverse : focused ? StyleFocus : StyleUnderline;
        canvas.Put(area.x + widget.x1 + i, area.y + widget.y1, character, look, style);
    }
}

void DrawButton(Canvas &canvas, const Rect &area, const DialogWidget &widget, bool focused) {
    ConsoleColour colour = focused ? ColourButtonFocused : (widget.ownColour ? widget.colour : ColourDialog);
    std::uint8_t style = focused ? StyleReverse : StylePlain;
    int x = area.x + widget.x1;
    int y = area.y + widget.y1;
    canvas.PutText(x, y, L"[ ", colour, style);
    DrawLabel(canvas, x + 2, y, widget.label, colour, style);
    canvas.PutText(x + 2 + static_cast<int>(widget.label.text.size()), y, L" ]", colour, style);
}

// Moves the focus and tells an edit field that it has received it through EditFocus. A negative
// index leaves the dialog without a focus.
void SetFocus(DialogModel &dialog, int widget) {
    dialog.focus = widget;
    if (widget >= 0 && dialog.widgets[static_cast<std::size_t>(widget)].type == DI_FIXEDIT)
        EditFocus(dialog.widgets[static_cast<std::size_t>(widget)].edit);
}

// Goes round the widgets in item order, wrapping at both ends, to the next one that can take the
// focus. The last step comes back to the start, so a lone focusable widget gets the focus again,
// and with none nothing changes.
void MoveFocus(DialogModel &dialog, int direction) {
    int count = static_cast<int>(dialog.widgets.size());
    if (count == 0) return;
    // Without a focus, the start is chosen so that the first step forward lands on widget 0 and
    // the first step back on the last one.
    int start = dialog.focus < 0 ? (direction > 0 ? -1 : 0) : dialog.focus;
    for (int step = 1; step <= count; ++step) {
        // The remainder of a negative number is negative in C++, so count is added before the
        // second one: from 0 back among 5 widgets, (-1 % 5 + 5) % 5 gives 4.
        int candidate = ((start + direction * step) % count + count) % count;
        if (Focusable(dialog.widgets[static_cast<std::size_t>(candidate)])) {
            SetFocus(dialog, candidate);
            return;
        }
    }
}

// The result of Enter on a widget: its own index, or for an edit field the
// default button's, where the items name one.
int ConfirmResult(const DialogModel &dialog, int widget) {
    const DialogWidget &focused = dialog.widgets[static_cast<std::size_t>(widget)];
    if (focused.type == DI_FIXEDIT)
        for (const DialogWidget &candidate : dialog.widgets)
            if (candidate.type == DI_BUTTON && candidate.isDefault) return candidate.item;
    return focused.item;
}

// The step for a dialog that ends with a choice: the edit texts are written back. Cancelling and
// Interrupt set `close` themselves and leave writeBack out.
DialogStep Close(int result) {
    DialogStep step;
    step.close = true;
    step.result = result;
    step.writeBack = true;
    return step;
}

// Alt+key, or a plain key while a button has the focus: a button with that
// hotkey is pressed, an edit field takes the focus, and a label hands the
// focus to the first field after it.
bool ApplyHotkey(DialogModel &dialog, wchar_t typed, DialogStep &step) {
    int count = static_cast<int>(dialog.widgets.size());
    for (int i = 0; i < count; ++i) {
        const DialogWidget &widget = dialog.widgets[static_cast<std::size_t>(i)];
        // The hotkey in a frame's title is drawn but leads nowhere.
        if (widget.type == DI_DOUBLEBOX || !HotkeyMatches(widget.label.hotkey, typed)) continue;
        if (widget.type == DI_BUTTON) {
            SetFocus(dialog, i);
            step = Close(widget.item);
            return true;
        }
        for (int target = i; target < count; ++target) {
            if (Focusable(dialog.widgets[static_cast<std::size_t>(target)])) {
                // A label does not pass its hotkey on to a button. The outer loop then goes on, so
                // a later widget with the same hotkey still gets its turn.
                if (dialog.widgets[static_cast<std::size_t>(target)].type == DI_BUTTON) break;
                SetFocus(dialog, target);
                return true;
            }
        }
    }
    return false;
}

// Finds the widget under the click and acts at once: a field takes the focus and the cursor, a
// button closes the dialog, and a label does what its hotkey does. Labels without a hotkey are
// passed over, so a widget overlapping them can still take the click.
DialogStep HandleClick(DialogModel &dialog, const Key &key, const Rect &area) {
    DialogStep step;
    int x = key.x - area.x;
    int y = key.y - area.y;
    for (int i = 0; i < static_cast<int>(dialog.widgets.size()); ++i) {
        DialogWidget &widget = dialog.widgets[static_cast<std::size_t>(i)];
        if (!WidgetArea(dialog, widget).Contains(x, y)) continue;
        if (widget.type == DI_FIXEDIT) {
            // Set directly and not through SetFocus: EditFocus is not called, and the cursor goes
            // to the clicked cell.
            dialog.focus = i;
            EditPlaceCursor(widget.edit, x - widget.x1);
            return step;
        }
        if (widget.type == DI_BUTTON) {
            dialog.focus = i;
            return Close(widget.item);
        }
        if (widget.type == DI_TEXT && widget.label.hotkey != 0 && ApplyHotkey(dialog, widget.label.hotkey, step))
            return step;
    }
    // A click on an empty part of the dialog is ignored quietly; one outside it is refused, which
    // RunDialog answers with a beep.
    step.refused = !area.Contains(key.x, key.y);
    return step;
}

}  // namespace

DialogModel BuildDialog(const FarDialogItem *items, int count, int x1, int y1, int x2, int y2) {
    DialogModel dialog;
    // Clamping comes before the subtractions below, so extreme coordinates from the items cannot
    // overflow them.
    x1 = Clamp(x1);
    y1 = Clamp(y1);
    x2 = Clamp(x2);
    y2 = Clamp(y2);
    dialog.centreX = x1 == -1;
    dialog.centreY = y1 == -1;
    dialog.left = std::max(x1, 0);
    dialog.top = std::max(y1, 0);
    // When centred, x2 is the width itself, otherwise the last column: x1 = -1 with x2 = 60 and x1
    // = 5 with x2 = 64 both give 60. The height follows the same rule.
    dialog.width = std::clamp(dialog.centreX ? x2 : x2 - x1 + 1, 1, SizeLimit);
    dialog.height = std::clamp(dialog.centreY ? y2 : y2 - y1 + 1, 1, SizeLimit);

    int initialFocus = -1;
    for (int i = 0; i < count; ++i) {
        const FarDialogItem &item = items[i];
        DialogWidget widget;
        widget.item = i;
        widget.type = item.Type;
        widget.x1 = Clamp(item.X1);
        widget.y1 = Clamp(item.Y1);
        widget.x2 = Clamp(item.X2);
        widget.y2 = Clamp(item.Y2);
        widget.ownColour = (item.Flags & DIF_SETCOLOR) != 0;
        // With DIF_SETCOLOR the low byte of Flags is the colour.
        widget.colour = widget.ownColour ? static_cast<ConsoleColour>(item.Flags & 0xFF) : ColourDialog;
        widget.isDefault = item.DefaultButton != 0;
        if (widget.type == DI_FIXEDIT) {
            const char *mask = (item.Flags & DIF_MASKEDIT) != 0 ? item.Mask : nullptr;
            EditLoad(widget.edit, std::string_view(item.Data, strnlen(item.Data, DialogDataSize)),
                     widget.x2 - widget.x1 + 1, mask);
        } else {
            widget.label = ParseLabel(DecodeItemText(item.Data, DialogDataSize));
        }
        // The first item that asks for the focus and can take it wins; the flag on a label or
        // frame has no effect.
        if (item.Focus != 0 && initialFocus < 0 && Focusable(widget)) initialFocus = i;
        // Every item gets a widget, even one of a type that is not drawn, so widgets.size() is
        // also the number of items. KeepFocus and RunDialog rely on that when they read the focus
        // flags.
        dialog.widgets.push_back(std::move(widget));
    }
    if (initialFocus >= 0) SetFocus(dialog, initialFocus);
    else MoveFocus(dialog, +1);
    return dialog;
}

// A dialog at a fixed place also needs the columns and rows before it: left = 5 and width = 60
// need 65 columns, while a centred one needs only its 60.
void DialogNeeds(const DialogModel &dialog, int &width, int &height) {
    width = dialog.centreX ? dialog.width : dialog.left + dialog.width;
    height = dialog.centreY ? dialog.height : dialog.top + dialog.height;
}

// A dialog that does not fit is not moved or shrunk: the result is false and `area` stays
// untouched. A centred dialog 60 wide on 80 columns starts at (80 - 60) / 2 = 10.
bool PlaceDialog(const DialogModel &dialog, int screenWidth, int screenHeight, Rect &area) {
    int needWidth = 0;
    int needHeight = 0;
    DialogNeeds(dialog, needWidth, needHeight);
    if (needWidth > screenWidth || needHeight > screenHeight) return false;
    area.width = dialog.width;
    area.height = dialog.height;
    area.x = dialog.centreX ? (screenWidth - dialog.width) / 2 : dialog.left;
    area.y = dialog.centreY ? (screenHeight - dialog.height) / 2 : dialog.top;
    return true;
}

// Draws everything anew from the model and returns where the cursor belongs. Widgets are drawn in
// item order, so a later one covers an earlier one where they overlap.
FrameCursor DrawDialogScreen(Canvas &canvas, const DialogModel &dialog, const std::wstring &status, bool overwrite) {
    FrameCursor cursor;
    canvas.Clear();
    Rect area;
    if (!PlaceDialog(dialog, canvas.Width(), canvas.Height(), area)) {
        int needWidth = 0;
        int needHeight = 0;
        DialogNeeds(dialog, needWidth, needHeight);
        DrawTooSmall(canvas, needWidth, needHeight);
        return cursor;
    }

    // Item coordinates may reach beyond the dialog; the clip keeps such drawing inside it and is
    // lifted again before the bottom line.
    canvas.SetClip(area);
    canvas.Fill(area, ColourDialog);
    for (int i = 0; i < static_cast<int>(dialog.widgets.size()); ++i) {
        const DialogWidget &widget = dialog.widgets[static_cast<std::size_t>(i)];
        bool focused = i == dialog.focus;
        switch (widget.type) {
        case DI_DOUBLEBOX: DrawFrameItem(canvas, area, widget); break;
        case DI_TEXT:
            DrawLabel(canvas, area.x + LabelColumn(dialog, widget), area.y + widget.y1, widget.label,
                      widget.ownColour ? widget.colour : ColourDialog, StylePlain);
            break;
        case DI_FIXEDIT: DrawEdit(canvas, area, widget, focused); break;
        case DI_BUTTON: DrawButton(canvas, area, widget, focused); break;
        default: break;  // other item types are not drawn and take no focus
        }
        if (focused && widget.type == DI_FIXEDIT) {
            // On the last cell when the text fills the field, never past it.
            int last = std::min(EditLength(widget.edit), widget.edit.width) - 1;
            // std::clamp needs an upper bound that is not below the lower one, and an EditLength
            // of 0 makes `last` -1; hence the max.
            cursor.x = area.x + widget.x1 + std::clamp(widget.edit.cursor, 0, std::max(last, 0));
            cursor.y = area.y + widget.y1;
            cursor.shape = CursorShape::Normal;
        }
    }
    canvas.ClearClip();
    // A field may lie outside the dialog's area, where the clip hides it; its cursor must not show
    // there either.
    if (!area.Contains(cursor.x, cursor.y)) cursor.shape = CursorShape::Hidden;

    // The bottom line is drawn only when the last row is free: on 25 rows a dialog covering rows 0
    // to 23 leaves row 24 for it, a dialog of 25 rows gets none.
    if (canvas.Height() - 1 >= area.y + area.height) {
        // What typing does where the focus is: masked fields always overwrite.
        const DialogWidget *focused =
            dialog.focus >= 0 ? &dialog.widgets[static_cast<std::size_t>(dialog.focus)] : nullptr;
        bool overwriting =
            overwrite || (focused != nullptr && focused->type == DI_FIXEDIT && !focused->edit.mask.empty());
        DrawBottomLine(canvas, status, Text(HostText::DialogHints),
                       Text(overwriting ? HostText::OverwriteMode : HostText::InsertMode));
    }
    return cursor;
}

// Applies one key to the model and reports what is left to do. It touches neither the terminal nor
// the items; beeping, repainting and writing back are up to RunDialog.
DialogStep HandleDialogKey(DialogModel &dialog, const Key &key, const Rect &area, bool &overwrite) {
    DialogStep step;
    DialogWidget *focused = dialog.focus >= 0 ? &dialog.widgets[static_cast<std::size_t>(dialog.focus)] : nullptr;
    EditField *edit = focused != nullptr && focused->type == DI_FIXEDIT ? &focused->edit : nullptr;

    switch (key.kind) {
    case Key::Kind::Interrupt: step.close = true; return step;
    case Key::Kind::Resize:
    case Key::Kind::None: return step;
    case Key::Kind::Mouse: return HandleClick(dialog, key, area);
    case Key::Kind::Paste: step.refused = !PasteIntoDialog(dialog, key.text, overwrite); return step;
    // ApplyHotkey may replace the whole step with that of a pressed button; `refused` is stored
    // only after it returns.
    case Key::Kind::Alt: step.refused = !ApplyHotkey(dialog, static_cast<wchar_t>(key.code), step); return step;
    case Key::Kind::Character:
    case Key::Kind::Function: break;
    }

    KeyAction action = LookUpKey(key);
    // The key table is asked first, so a character with an action of its own is not typed. Control
    // characters without one fall through to the switch and are refused.
    if (action == KeyAction::None && key.kind == Key::Kind::Character && key.code >= 0x20) {
        wchar_t typed = static_cast<wchar_t>(key.code);
        if (edit != nullptr) {
            int byte = WideToByte(typed);
            // A character the code page lacks gives -1 and is refused before EditType could see it
            // cut down to a byte.
            step.refused = byte < 0 || !EditType(*edit, static_cast<unsigned char>(byte), overwrite);
        } else if (focused != nullptr && focused->type == DI_BUTTON && typed == L' ') {
            step = Close(focused->item);
        } else {
            // Without an edit field in focus there is nothing to type into, so a plain character
            // works as a hotkey, as it would with Alt.
            step.refused = !ApplyHotkey(dialog, typed, step);
        }
        return step;
    }

    switch (action) {
    case KeyAction::NextItem: MoveFocus(dialog, +1); break;
    case KeyAction::PreviousItem: MoveFocus(dialog, -1); break;
    case KeyAction::CursorLeft:
        // Left and right move within an edit field and do not leave it at its ends; elsewhere they
        // walk the focus like the keys for the next and previous item.
        if (edit != nullptr) EditMove(*edit, EditMotion::Left);
        else MoveFocus(dialog, -1);
        break;
    case KeyAction::CursorRight:
        if (edit != nullptr) EditMove(*edit, EditMotion::Right);
        else MoveFocus(dialog, +1);
        break;
    case KeyAction::CursorHome:
        if (edit != nullptr) EditMove(*edit, EditMotion::Home);
        break;
    case KeyAction::CursorEnd:
        if (edit != nullptr) EditMove(*edit, EditMotion::End);
        break;
    case KeyAction::DeleteBefore: step.refused = edit == nullptr || !EditBackspace(*edit); break;
    case KeyAction::DeleteAt: step.refused = edit == nullptr || !EditDelete(*edit); break;
    case KeyAction::ClearField:
        if (edit != nullptr) EditClear(*edit);
        else step.refused = true;
        break;
    case KeyAction::ToggleInsert: overwrite = !overwrite; break;
    case KeyAction::Confirm:
        if (focused != nullptr) step = Close(ConfirmResult(dialog, dialog.focus));
        else step.refused = true;
        break;
    case KeyAction::Cancel:
    case KeyAction::Quit:
        // No writeBack here: the items keep the texts they had before the dialog opened.
        step.close = true;
        step.result = -1;
        break;
    case KeyAction::Redraw: step.repaint = true; break;
    case KeyAction::Help: break;  // RunDialog shows the keys
    case KeyAction::None: step.refused = true; break;
    }
    return step;
}

// Copies the edit texts into the items they came from. `items` must be the array BuildDialog was
// given, since widget.item is an index into it.
void WriteBack(const DialogModel &dialog, FarDialogItem *items) {
    for (const DialogWidget &widget : dialog.widgets) {
        if (widget.type != DI_FIXEDIT) continue;
        std::string text = EditText(widget.edit);
        // One byte is kept for the terminating zero; a longer text is cut.
        std::size_t length = std::min(text.size(), DialogDataSize - 1);
        char *data = items[widget.item].Data;
        std::memcpy(data, text.data(), length);
        data[length] = '\0';
    }
}

// With closedBy at -1, KeepFocus leaves the next dialog's focus as BuildDialog set it. The
// overwrite mode is kept.
void ForgetShowing(DialogSession &session) {
    session.items = nullptr;
    session.focusFlags.clear();
    session.closedBy = -1;
}

namespace {

std::vector<int> FocusFlags(const FarDialogItem *items, std::size_t count) {
    std::vector<int> flags;
    for (std::size_t i = 0; i < count; ++i) flags.push_back(items[i].Focus);
    return flags;
}

// Finds the time field beside a date field: the next masked field on the
// same row whose groups are joined by ':'.
DialogWidget *TimeBeside(DialogModel &dialog, const DialogWidget &date) {
    for (DialogWidget &widget : dialog.widgets) {
        std::string separators;
        // The field must start to the right of the date's last column, so a time in front of the
        // date is not taken.
        if (widget.type == DI_FIXEDIT && widget.y1 == date.y1 && widget.x1 > date.x2 &&
            EditGroupCount(widget.edit, &separators) == 2 && separators == ":")
            return &widget;
    }
    return nullptr;
}

}  // namespace

// When the same items are shown again, puts the focus back on the item that closed them: after
// button 7 the dialog reopens on button 7. If any Focus flag has changed since, the items ask for
// a focus of their own and that one stands. After a cancel closedBy is -1 and nothing is restored.
void KeepFocus(DialogModel &dialog, const DialogSession &session, const FarDialogItem *items) {
    if (session.closedBy < 0 || items != session.items ||
        FocusFlags(items, dialog.widgets.size()) != session.focusFlags)
        return;
    for (int i = 0; i < static_cast<int>(dialog.widgets.size()); ++i)
        if (dialog.widgets[static_cast<std::size_t>(i)].item == session.closedBy &&
            Focusable(dialog.widgets[static_cast<std::size_t>(i)]))
            SetFocus(dialog, i);
}

// Pastes into the focused edit field; false means that nothing suitable could be done with the
// text, and the caller beeps.
bool PasteIntoDialog(DialogModel &dialog, const std::wstring &text, bool overwrite) {
    if (dialog.focus < 0) return false;
    DialogWidget &focused = dialog.widgets[static_cast<std::size_t>(dialog.focus)];
    if (focused.type != DI_FIXEDIT) return false;
    std::string bytes;
    for (wchar_t character : text) {
        int byte = WideToByte(character);
        // WideToByte gives -1 for control characters, yet line ends and tabs have to survive:
        // ReadPastedMoment trims them around a date. Other characters without a byte are dropped
        // and the rest is still pasted.
        if (character == L'\n' || character == L'\r' || character == L'\t') byte = static_cast<int>(character);
        if (byte >= 0) bytes += static_cast<char>(byte);
    }
    // A date field takes only a date, which may bring the time beside it; a
    // time field takes the time of a pasted date too.
    std::string separators;
    int groups = EditGroupCount(focused.edit, &separators);
    PastedMoment moment;
    bool isMoment = ReadPastedMoment(bytes, moment);
    // Three groups with the separators ".." are day, month and year. Text that is no date is
    // refused here and does not reach EditPaste.
    if (groups == 3 && separators == "..") {
        if (!isMoment || !EditSetGroups(focused.edit, {moment.day, moment.month, moment.year})) return false;
        DialogWidget *time = moment.hasTime ? TimeBeside(dialog, focused) : nullptr;
        // The result is not looked at: once the date is in, the paste counts as done whatever the
        // time field makes of its part.
        if (time != nullptr) EditSetGroups(time->edit, {moment.hour, moment.minute});
        return true;
    }
    // A bare "12:00" is no moment, as ReadPastedMoment wants a date, so it goes to EditPaste as
    // ordinary text.
    if (groups == 2 && separators == ":" && isMoment && moment.hasTime)
        return EditSetGroups(focused.edit, {moment.hour, moment.minute});
    return EditPaste(focused.edit, bytes, overwrite);
}

// Returns the index of the item that closed the dialog, or -1 after a cancel. The model keeps its
// state between rounds, while the screen is built afresh in each one.
int RunDialog(DialogModel &dialog, FarDialogItem *items, std::wstring &status, DialogSession &session) {
    KeepFocus(dialog, session, items);
    bool showKeys = false;  // F1: the keys help over the dialog until a key
    for (;;) {
        int width = 0;
        int height = 0;
        // Asked anew in every round, so a resize needs no handling beyond coming back here; the
        // dialog is placed again for the new size.
        TerminalSize(width, height);
        Canvas canvas(width, height);
        FrameCursor cursor = DrawDialogScreen(canvas, dialog, status, session.overwrite);
        Rect area;
        bool fits = PlaceDialog(dialog, width, height, area);
        if (showKeys && fits) {
            DrawKeysHelp(canvas);
            cursor.shape = CursorShape::Hidden;
        }
        TerminalShow(canvas, cursor.x, cursor.y, cursor.shape);

        Key key = TerminalReadKey();
        // Keys that concern the screen as a whole are taken here and do not reach the dialog; the
        // next round redraws.
        if (TakeScreenKey(key, fits, showKeys, status)) continue;

        DialogStep step = HandleDialogKey(dialog, key, area, session.overwrite);
        if (step.refused) TerminalBeep();
        if (step.repaint) TerminalRepaintAll();
        if (step.close) {
            if (step.writeBack) WriteBack(dialog, items);
            // Recorded at every close, a cancel included, so that KeepFocus compares with the
            // latest showing and not an older one.
            session.items = items;
            session.focusFlags = FocusFlags(items, dialog.widgets.size());
            session.closedBy = step.result;
            return step.result;
        }
    }
}
