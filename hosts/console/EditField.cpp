#include "EditField.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t MaxText = 511;  // the item's buffer less its terminator

bool Masked(const EditField &field) { return !field.mask.empty(); }

bool Editable(const EditField &field, int position) {
    if (position < 0 || position >= EditLength(field)) return false;
    return !Masked(field) || MaskCellEditable(field.mask[static_cast<std::size_t>(position)]);
}

// The first cell at or after `position` that the user fills, or the length.
int NextEditable(const EditField &field, int position) {
    int length = EditLength(field);
    while (position < length && !Editable(field, position)) ++position;
    return std::min(position, length);
}

// The last cell before `position` that the user fills, or -1.
int PreviousEditable(const EditField &field, int position) {
    --position;
    while (position >= 0 && !Editable(field, position)) --position;
    return position;
}

// Just past the last filled cell that is not blank.
int EndOfText(const EditField &field) {
    int end = EditLength(field);
    while (end > 0 && (field.cells[static_cast<std::size_t>(end - 1)] == ' ' || !Editable(field, end - 1))) --end;
    return Masked(field) ? NextEditable(field, end) : end;
}

bool HasText(const EditField &field) {
    for (int position = 0; position < EditLength(field); ++position)
        if (Editable(field, position) && field.cells[static_cast<std::size_t>(position)] != ' ') return true;
    return false;
}

bool Printable(unsigned char byte) { return byte >= 0x20 && byte != 0x7F; }

}  // namespace

bool MaskCellEditable(char maskCharacter) {
    return maskCharacter == '9' || maskCharacter == '#' || maskCharacter == 'X';
}

bool MaskCellAccepts(char maskCharacter, unsigned char byte) {
    bool digit = byte >= '0' && byte <= '9';
    switch (maskCharacter) {
    case '9': return digit || byte == ' ';
    case '#': return digit || byte == ' ' || byte == '+' || byte == '-';
    case 'X': return Printable(byte);
    default: return false;
    }
}

int EditLength(const EditField &field) {
    return Masked(field) ? static_cast<int>(field.mask.size()) : field.width;
}

void EditLoad(EditField &field, std::string_view text, int width, const char *mask) {
    field = EditField{};
    field.width = std::clamp(width, 1, static_cast<int>(MaxText));
    field.original = std::string(text.substr(0, std::min(text.size(), MaxText)));
    std::size_t textLength = std::min(text.size(), static_cast<std::size_t>(field.width));
    if (mask != nullptr) field.mask.assign(mask, strnlen(mask, static_cast<std::size_t>(field.width)));

    // Fixed cells show the mask's own characters; the others the text's.
    int length = EditLength(field);
    field.cells.assign(static_cast<std::size_t>(length), ' ');
    for (int position = 0; position < length; ++position) {
        auto at = static_cast<std::size_t>(position);
        if (Masked(field) && !MaskCellEditable(field.mask[at]))
            field.cells[at] = field.mask[at];
        else if (at < textLength && text[at] != '\0')
            field.cells[at] = text[at];
    }
    field.cursor = NextEditable(field, 0);
}

void EditFocus(EditField &field) {
    field.skipStart = -1;
    field.selected = HasText(field);
    field.cursor = Masked(field) ? NextEditable(field, 0) : EndOfText(field);
}

void EditPlaceCursor(EditField &field, int column) {
    field.skipStart = -1;
    field.selected = false;
    int length = EditLength(field);
    column = std::clamp(column, 0, length);
    field.cursor = Masked(field) ? NextEditable(field, column) : column;
    if (Masked(field) && field.cursor == length) {
        int last = PreviousEditable(field, length);
        if (last >= 0 && column < length) field.cursor = last;
    }
}

void EditClear(EditField &field) {
    field.skipStart = -1;
    for (int position = 0; position < EditLength(field); ++position)
        if (Editable(field, position)) field.cells[static_cast<std::size_t>(position)] = ' ';
    field.cursor = NextEditable(field, 0);
    field.selected = false;
    field.modified = true;
}

bool EditType(EditField &field, unsigned char byte, bool overwrite) {
    if (!Printable(byte)) return false;
    int length = EditLength(field);
    int skipStart = field.skipStart;
    field.skipStart = -1;

    if (Masked(field)) {
        // Typing a fixed character that the cursor has just jumped over (the
        // "." of a date) confirms it and changes nothing.
        if (!field.selected && skipStart >= 0 &&
            field.mask.find(static_cast<char>(byte), static_cast<std::size_t>(skipStart)) <
                static_cast<std::size_t>(field.cursor))
            return true;
        int position = field.selected ? NextEditable(field, 0) : field.cursor;
        if (position >= length || !MaskCellAccepts(field.mask[static_cast<std::size_t>(position)], byte)) return false;
        if (field.selected) EditClear(field);
        field.cells[static_cast<std::size_t>(position)] = static_cast<char>(byte);
        field.cursor = NextEditable(field, position + 1);
        if (field.cursor > position + 1) field.skipStart = position + 1;
        field.modified = true;
        return true;
    }

    if (field.selected) EditClear(field);
    int position = field.cursor;
    if (position >= length) return false;
    if (!overwrite) {
        if (field.cells.back() != ' ') return false;  // full: nothing may fall off the end
        field.cells.pop_back();
        field.cells.insert(field.cells.begin() + position, static_cast<char>(byte));
    } else {
        field.cells[static_cast<std::size_t>(position)] = static_cast<char>(byte);
    }
    field.cursor = position + 1;
    field.modified = true;
    return true;
}

void EditMove(EditField &field, EditMotion motion) {
    field.selected = false;
    field.skipStart = -1;
    int length = EditLength(field);
    switch (motion) {
    case EditMotion::Left:
        if (Masked(field)) {
            int previous = PreviousEditable(field, field.cursor);
            if (previous >= 0) field.cursor = previous;
        } else {
            field.cursor = std::max(field.cursor - 1, 0);
        }
        break;
    case EditMotion::Right:
        field.cursor = Masked(field) ? NextEditable(field, field.cursor + 1) : std::min(field.cursor + 1, length);
        break;
    case EditMotion::Home: field.cursor = NextEditable(field, 0); break;
    case EditMotion::End: field.cursor = EndOfText(field); break;
    }
}

bool EditBackspace(EditField &field) {
    field.skipStart = -1;
    if (field.selected) {
        EditClear(field);
        return true;
    }
    int previous = PreviousEditable(field, field.cursor);
    if (previous < 0) return false;
    if (Masked(field)) {
        field.cells[static_cast<std::size_t>(previous)] = ' ';
    } else {
        field.cells.erase(field.cells.begin() + previous);
        field.cells.push_back(' ');
    }
    field.cursor = previous;
    field.modified = true;
    return true;
}

bool EditDelete(EditField &field) {
    field.skipStart = -1;
    if (field.selected) {
        EditClear(field);
        return true;
    }
    if (!Editable(field, field.cursor)) return false;
    if (Masked(field)) {
        field.cells[static_cast<std::size_t>(field.cursor)] = ' ';
    } else {
        field.cells.erase(field.cells.begin() + field.cursor);
        field.cells.push_back(' ');
    }
    field.modified = true;
    return true;
}

std::string EditText(const EditField &field) {
    if (!field.modified) return field.original;
    if (Masked(field)) return field.cells;
    std::string text = field.cells;
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}
