#include "DialogView.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "CodePage.h"

namespace {

constexpr int CoordinateLimit = 10000;  // keeps the arithmetic below far from overflow
constexpr int SizeLimit = 1000;

int Clamp(int value) { return std::clamp(value, -CoordinateLimit, CoordinateLimit); }

std::wstring DecodeItemText(const char *data, std::size_t size) {
    std::size_t length = strnlen(data, size);
    std::wstring text;
    text.reserve(length);
    for (std::size_t i = 0; i < length; ++i) text += ByteToWide(static_cast<unsigned char>(data[i]));
    return text;
}

bool Focusable(const DialogWidget &widget) { return widget.type == DI_FIXEDIT || widget.type == DI_BUTTON; }

ConsoleColour HotkeyColour(ConsoleColour colour) {
    int background = colour & 0xF0;
    bool yellowish = (background >> 4) == 6 || (background >> 4) == 14;
    return static_cast<ConsoleColour>(background | (yellowish ? 0x0F : 0x0E));
}

int LabelColumn(const DialogModel &dialog, const DialogWidget &widget) {
    if (widget.x1 != -1) return widget.x1;
    return (dialog.width - static_cast<int>(widget.label.text.size())) / 2;
}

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

void DrawLabel(Canvas &canvas, int x, int y, const LabelText &label, ConsoleColour colour, std::uint8_t style) {
    canvas.PutText(x, y, label.text, colour, style);
    if (label.hotkeyPosition >= 0)
        canvas.Put(x + label.hotkeyPosition, y, label.text[static_cast<std::size_t>(label.hotkeyPosition)],
                   HotkeyColour(colour), static_cast<std::uint8_t>(style | StyleBold | StyleUnderline));
}

void DrawFrameItem(Canvas &canvas, const Rect &area, const DialogWidget &widget) {
    Rect box{area.x + widget.x1, area.y + widget.y1, widget.x2 - widget.x1 + 1, widget.y2 - widget.y1 + 1};
    ConsoleColour colour = widget.ownColour ? widget.colour : ColourDialog;
    canvas.DoubleFrame(box, colour);
    // The title between blanks, with at least one frame cell left each side.
    if (widget.label.text.empty() || box.width < 7) return;
    LabelText title = widget.label;
    std::size_t room = static_cast<std::size_t>(box.width - 6);
    if (title.text.size() > room) title.text.resize(room);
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
    int lastText = -1;
    for (int i = 0; i < static_cast<int>(edit.cells.size()); ++i)
        if (edit.cells[static_cast<std::size_t>(i)] != ' ') lastText = i;
    for (int i = 0; i < edit.width; ++i) {
        wchar_t character = L' ';
        if (i < static_cast<int>(edit.cells.size()))
            character = ByteToWide(static_cast<unsigned char>(edit.cells[static_cast<std::size_t>(i)]));
        bool selected = focused && edit.selected && i <= lastText;
        canvas.Put(area.x + widget.x1 + i, area.y + widget.y1, character, selected ? ColourEditSelected : colour,
                   selected ? StyleReverse : StyleUnderline);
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

// Splits a notice into lines of at most `width` characters at blanks.
std::vector<std::wstring> WrapWords(const std::wstring &text, int width) {
    std::vector<std::wstring> lines;
    std::wstring line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(L' ', start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring word = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
            lines.push_back(line);
            line.clear();
        }
        line += line.empty() ? word : L" " + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void DrawTooSmall(Canvas &canvas, const DialogModel &dialog) {
    int needWidth = 0;
    int needHeight = 0;
    DialogNeeds(dialog, needWidth, needHeight);
    std::wstring head = L"Terminal too small:";
    std::wstring sizes = L"need " + std::to_wstring(needWidth) + L"x" + std::to_wstring(needHeight) + L", have " +
                         std::to_wstring(canvas.Width()) + L"x" + std::to_wstring(canvas.Height());
    // One line where it fits, else the sizes on a line of their own.
    int width = std::max(canvas.Width(), 1);
    std::vector<std::wstring> lines = WrapWords(head + L" " + sizes, width);
    if (lines.size() > 1) {
        lines = WrapWords(head, width);
        for (const std::wstring &line : WrapWords(sizes, width)) lines.push_back(line);
    }
    int y = std::max((canvas.Height() - static_cast<int>(lines.size())) / 2, 0);
    for (const std::wstring &line : lines) {
        int x = std::max((canvas.Width() - static_cast<int>(line.size())) / 2, 0);
        canvas.PutText(x, y++, line, ColourScreen, StyleTerminalDefault);
    }
}

void SetFocus(DialogModel &dialog, int widget) {
    dialog.focus = widget;
    if (widget >= 0 && dialog.widgets[static_cast<std::size_t>(widget)].type == DI_FIXEDIT)
        EditFocus(dialog.widgets[static_cast<std::size_t>(widget)].edit);
}

void MoveFocus(DialogModel &dialog, int direction) {
    int count = static_cast<int>(dialog.widgets.size());
    if (count == 0) return;
    int start = dialog.focus < 0 ? (direction > 0 ? -1 : 0) : dialog.focus;
    for (int step = 1; step <= count; ++step) {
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
        if (widget.type == DI_DOUBLEBOX || !HotkeyMatches(widget.label.hotkey, typed)) continue;
        if (widget.type == DI_BUTTON) {
            SetFocus(dialog, i);
            step = Close(widget.item);
            return true;
        }
        for (int target = i; target < count; ++target) {
            if (Focusable(dialog.widgets[static_cast<std::size_t>(target)])) {
                if (dialog.widgets[static_cast<std::size_t>(target)].type == DI_BUTTON) break;
                SetFocus(dialog, target);
                return true;
            }
        }
    }
    return false;
}

DialogStep HandleClick(DialogModel &dialog, const Key &key, const Rect &area) {
    DialogStep step;
    int x = key.x - area.x;
    int y = key.y - area.y;
    for (int i = 0; i < static_cast<int>(dialog.widgets.size()); ++i) {
        DialogWidget &widget = dialog.widgets[static_cast<std::size_t>(i)];
        if (!WidgetArea(dialog, widget).Contains(x, y)) continue;
        if (widget.type == DI_FIXEDIT) {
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
    step.refused = !area.Contains(key.x, key.y);
    return step;
}

}  // namespace

DialogModel BuildDialog(const FarDialogItem *items, int count, int x1, int y1, int x2, int y2) {
    DialogModel dialog;
    x1 = Clamp(x1);
    y1 = Clamp(y1);
    x2 = Clamp(x2);
    y2 = Clamp(y2);
    dialog.centreX = x1 == -1;
    dialog.centreY = y1 == -1;
    dialog.left = std::max(x1, 0);
    dialog.top = std::max(y1, 0);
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
        widget.colour = widget.ownColour ? static_cast<ConsoleColour>(item.Flags & 0xFF) : ColourDialog;
        widget.isDefault = item.DefaultButton != 0;
        if (widget.type == DI_FIXEDIT) {
            const char *mask = (item.Flags & DIF_MASKEDIT) != 0 ? item.Mask : nullptr;
            EditLoad(widget.edit, std::string_view(item.Data, strnlen(item.Data, DialogDataSize)),
                     widget.x2 - widget.x1 + 1, mask);
        } else {
            widget.label = ParseLabel(DecodeItemText(item.Data, DialogDataSize));
        }
        if (item.Focus != 0 && initialFocus < 0 && Focusable(widget)) initialFocus = i;
        dialog.widgets.push_back(std::move(widget));
    }
    if (initialFocus >= 0)
        SetFocus(dialog, initialFocus);
    else
        MoveFocus(dialog, +1);
    return dialog;
}

void DialogNeeds(const DialogModel &dialog, int &width, int &height) {
    width = dialog.centreX ? dialog.width : dialog.left + dialog.width;
    height = dialog.centreY ? dialog.height : dialog.top + dialog.height;
}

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

FrameCursor DrawDialogScreen(Canvas &canvas, const DialogModel &dialog, const std::wstring &status, bool overwrite) {
    FrameCursor cursor;
    canvas.Clear();
    Rect area;
    if (!PlaceDialog(dialog, canvas.Width(), canvas.Height(), area)) {
        DrawTooSmall(canvas, dialog);
        return cursor;
    }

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
            cursor.x = area.x + widget.x1 + widget.edit.cursor;
            cursor.y = area.y + widget.y1;
            bool overwriting = overwrite || !widget.edit.mask.empty();
            cursor.shape = overwriting ? CursorShape::Block : CursorShape::Normal;
        }
    }
    canvas.ClearClip();
    if (!area.Contains(cursor.x, cursor.y)) cursor.shape = CursorShape::Hidden;

    int bottom = canvas.Height() - 1;
    if (bottom >= area.y + area.height) {
        std::wstring line = status.empty()
                                ? L"Tab/Up/Down move  Enter confirm  Alt+letter jump  Esc close"
                                : status;
        if (static_cast<int>(line.size()) > canvas.Width()) line.resize(static_cast<std::size_t>(canvas.Width()));
        canvas.PutText(0, bottom, line, ColourScreen, StyleTerminalDefault);
    }
    return cursor;
}

DialogStep HandleDialogKey(DialogModel &dialog, const Key &key, const Rect &area, bool &overwrite) {
    DialogStep step;
    DialogWidget *focused = dialog.focus >= 0 ? &dialog.widgets[static_cast<std::size_t>(dialog.focus)] : nullptr;
    EditField *edit = focused != nullptr && focused->type == DI_FIXEDIT ? &focused->edit : nullptr;

    switch (key.kind) {
    case Key::Kind::Interrupt:
        step.close = true;
        return step;
    case Key::Kind::Resize:
    case Key::Kind::None: return step;
    case Key::Kind::Mouse: return HandleClick(dialog, key, area);
    case Key::Kind::Alt:
        step.refused = !ApplyHotkey(dialog, static_cast<wchar_t>(key.code), step);
        return step;
    case Key::Kind::Character:
    case Key::Kind::Function: break;
    }

    KeyAction action = LookUpKey(key);
    if (action == KeyAction::None && key.kind == Key::Kind::Character && key.code >= 0x20) {
        wchar_t typed = static_cast<wchar_t>(key.code);
        if (edit != nullptr) {
            int byte = WideToByte(typed);
            step.refused = byte < 0 || !EditType(*edit, static_cast<unsigned char>(byte), overwrite);
        } else if (focused != nullptr && focused->type == DI_BUTTON && typed == L' ') {
            step = Close(focused->item);
        } else {
            step.refused = !ApplyHotkey(dialog, typed, step);
        }
        return step;
    }

    switch (action) {
    case KeyAction::NextItem: MoveFocus(dialog, +1); break;
    case KeyAction::PreviousItem: MoveFocus(dialog, -1); break;
    case KeyAction::CursorLeft:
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
        step.close = true;
        step.result = -1;
        break;
    case KeyAction::Redraw: step.repaint = true; break;
    case KeyAction::None: step.refused = true; break;
    }
    return step;
}

void WriteBack(const DialogModel &dialog, FarDialogItem *items) {
    for (const DialogWidget &widget : dialog.widgets) {
        if (widget.type != DI_FIXEDIT) continue;
        std::string text = EditText(widget.edit);
        std::size_t length = std::min(text.size(), DialogDataSize - 1);
        char *data = items[widget.item].Data;
        std::memcpy(data, text.data(), length);
        data[length] = '\0';
    }
}

int RunDialog(DialogModel &dialog, FarDialogItem *items, std::wstring &status) {
    static bool Overwrite = false;  // Ins switches it for the rest of the session
    for (;;) {
        int width = 0;
        int height = 0;
        TerminalSize(width, height);
        Canvas canvas(width, height);
        FrameCursor cursor = DrawDialogScreen(canvas, dialog, status, Overwrite);
        TerminalShow(canvas, cursor.x, cursor.y, cursor.shape);

        Key key = TerminalReadKey();
        if (key.kind != Key::Kind::Resize) status.clear();
        Rect area;
        bool fits = PlaceDialog(dialog, width, height, area);
        if (!fits && key.kind != Key::Kind::Interrupt && LookUpKey(key) != KeyAction::Cancel) continue;

        DialogStep step = HandleDialogKey(dialog, key, area, Overwrite);
        if (step.refused) TerminalBeep();
        if (step.repaint) TerminalRepaintAll();
        if (step.close) {
            if (step.writeBack) WriteBack(dialog, items);
            return step.result;
        }
    }
}
