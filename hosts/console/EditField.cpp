/*
 * Keeps one dialog field as a row of single-byte cells and turns typing, motion, deletion and
 * pasting into changes of that row. EditLoad must run first: it sizes `cells` to EditLength, and
 * the edits afterwards keep that size, so an insertion gives up a trailing blank and a deletion
 * adds one. Masked and unmasked fields share the same cell searches, since in an unmasked field
 * each cell counts as editable. `selected` and `skipStart` carry meaning from one key to the next,
 * while `modified` decides whether EditText returns the loaded text or the cells.
 */
#include "EditField.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t MaxText = 511;  // the item's buffer less its terminator

bool Masked(const EditField &field) { return !field.mask.empty(); }

// Positions outside the field are simply not editable, so callers may pass a cursor that stands
// just past the last cell.
bool Editable(const EditField &field, int position) {
    if (position < 0 || position >= EditLength(field)) return false;
    return !Masked(field) || MaskCellEditable(field.mask[static_cast<std::size_t>(position)]);
}

// The first cell at or after `position` that the user fills, or the length.
int NextEditable(const EditField &field, int position) {
    int length = EditLength(field);
    while (position < length && !Editable(field, position)) ++position;
    // A start beyond the end is cut back to the length: moving right from the end asks for length
    // + 1 and stays put.
    return std::min(position, length);
}

// The last cell before `position` that the user fills, or -1.
int PreviousEditable(const EditField &field, int position) {
    // Stepping back first leaves out the cell under the cursor and makes the length itself a valid
    // start.
    --position;
    while (position >= 0 && !Editable(field, position)) --position;
    return position;
}

// Just past the last filled cell that is not blank.
int EndOfText(const EditField &field) {
    int end = EditLength(field);
    while (end > 0 && (field.cells[static_cast<std::size_t>(end - 1)] == ' ' || !Editable(field, end - 1))) --end;
    // In a masked field the end moves on over fixed cells to where typing continues: "01.  " under
    // "99.99" stops at 2, then gives 3.
    return Masked(field) ? NextEditable(field, end) : end;
}

// Fixed characters do not count, so a date field showing only its dots is empty and does not get
// selected.
bool HasText(const EditField &field) {
    for (int position = 0; position < EditLength(field); ++position)
        if (Editable(field, position) && field.cells[static_cast<std::size_t>(position)] != ' ') return true;
    return false;
}

bool Printable(unsigned char byte) { return byte >= 0x20 && byte != 0x7F; }

struct Group {
    int start = 0, end = 0;  // [start, end): a run of editable cells
};

// Splits at fixed cells only, not where the mask character changes, so "X####" is one group.
// "99.99.9999" gives [0,2), [3,5) and [6,10).
std::vector<Group> Groups(const EditField &field) {
    std::vector<Group> groups;
    int length = EditLength(field);
    for (int position = NextEditable(field, 0); position < length;) {
        Group group{position, position};
        while (group.end < length && Editable(field, group.end)) ++group.end;
        groups.push_back(group);
        position = NextEditable(field, group.end);
    }
    return groups;
}

// The view points into `text`, which must stay alive and unchanged while it is used; EditText
// therefore settles the numbers in a copy.
std::string_view Cells(const std::string &text, const Group &group) {
    return std::string_view(text).substr(static_cast<std::size_t>(group.start),
                                         static_cast<std::size_t>(group.end - group.start));
}

// Puts a number into its group in the group's form, when it is one.
bool SettleGroup(EditField &field, const Group &group, std::string_view number) {
    std::string settled = NumberInGroup(
        std::string_view(field.mask)
            .substr(static_cast<std::size_t>(group.start), static_cast<std::size_t>(group.end - group.start)),
        number);
    if (settled.empty()) return false;
    // The settled form has as many characters as the group has cells, so the replacement never
    // shifts the cells after it.
    field.cells.replace(static_cast<std::size_t>(group.start), settled.size(), settled);
    return true;
}

// The separator typed at the cursor: the group's number is settled and the
// cursor goes to the next group. False when `byte` is not the fixed
// character that ends the cursor's group.
bool TypeSeparator(EditField &field, unsigned char byte) {
    int length = EditLength(field);
    int separator = field.cursor;
    while (separator < length && Editable(field, separator)) ++separator;
    // The last group may run to the end of the mask; it then has no closing character, and the
    // length test must come before the mask is read.
    if (separator >= length || field.mask[static_cast<std::size_t>(separator)] != static_cast<char>(byte)) return false;
    int start = PreviousEditable(field, field.cursor) + 1;
    while (start > 0 && Editable(field, start - 1)) --start;
    // Only the cells from the group's start up to the cursor count as typed. With "1" in "99.99"
    // the cursor is at 1 and the separator at 2, so "1" settles as "01" and the cursor goes to 3.
    std::string typed =
        field.cells.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(field.cursor - start));
    // Without anything typed before the cursor the group keeps its content, and the separator only
    // moves on. This also holds right after EditFocus, when the selected text has its cursor on
    // the first cell.
    if (typed.find_first_not_of(' ') != std::string::npos) {
        // What was typed goes to the right end of the group; the rest of it
        // is dropped, as the group now holds a whole number.
        if (SettleGroup(field, Group{start, separator}, typed)) field.modified = true;
    }
    field.selected = false;
    field.cursor = NextEditable(field, separator + 1);
    return true;
}

}  // namespace

std::string NumberInGroup(std::string_view mask, std::string_view number) {
    std::size_t first = number.find_first_not_of(' ');
    if (first == std::string_view::npos || mask.empty()) return std::string();
    number = number.substr(first, number.find_last_not_of(' ') - first + 1);
    char sign = 0;
    if (number[0] == '+' || number[0] == '-') {
        sign = number[0];
        number.remove_prefix(1);
    }
    // A sign alone is refused here, and so is a blank or other character between the digits;
    // blanks around the number are already gone.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) return std::string();
    // A first cell that takes more than digits holds the sign, or a blank.
    bool signCell = mask.size() > 1 && mask[0] != '9';
    std::size_t digitCells = mask.size() - (signCell ? 1 : 0);
    std::string form;
    if (sign == 0 && number.size() > digitCells && number.size() == mask.size()) {
        form = number;  // "12345": the digits fill the sign cell too
    } else {
        // Beyond rejecting "100" or "-5" for "99", this keeps the subtraction for the zero padding
        // from wrapping around, as both sizes are unsigned.
        if (number.size() > digitCells || (sign != 0 && !signCell)) return std::string();
        if (signCell) form += sign != 0 ? sign : ' ';
        form.append(digitCells - number.size(), '0');
        form += number;
    }
    // The finished form must still suit each cell: with mask "9.9" the number "1" becomes "001",
    // and the fixed middle cell rejects it.
    for (std::size_t i = 0; i < form.size(); ++i)
        if (!MaskCellAccepts(mask[i], static_cast<unsigned char>(form[i]))) return std::string();
    return form;
}

// Must list the same characters as MaskCellAccepts: one added only here would make a cell where
// the cursor stops but nothing can be typed.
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

int EditLength(const EditField &field) { return Masked(field) ? static_cast<int>(field.mask.size()) : field.width; }

void EditLoad(EditField &field, std::string_view text, int width, const char *mask) {
    field = EditField{};
    field.width = std::clamp(width, 1, static_cast<int>(MaxText));
    // Kept apart from the cells and not cut to the field's width, so a text longer than the field
    // survives a showing in which nothing is changed.
    field.original = std::string(text.substr(0, std::min(text.size(), MaxText)));
    std::size_t textLength = std::min(text.size(), static_cast<std::size_t>(field.width));
    // The search for the terminator stops at the field's width, so a mask without one is not read
    // further than that.
    if (mask != nullptr) field.mask.assign(mask, strnlen(mask, static_cast<std::size_t>(field.width)));

    // Fixed cells show the mask's own characters; the others the text's.
    int length = EditLength(field);
    field.cells.assign(static_cast<std::size_t>(length), ' ');
    for (int position = 0; position < length; ++position) {
        auto at = static_cast<std::size_t>(position);
        // Text and mask are matched by position, fixed cells included: for "01.02" under "99.99"
        // the text's own dot is passed over and "02" lands in cells 3 and 4.
        if (Masked(field) && !MaskCellEditable(field.mask[at])) field.cells[at] = field.mask[at];
        else if (at < textLength && text[at] != '\0') field.cells[at] = text[at];
    }
    field.cursor = NextEditable(field, 0);
}

void EditFocus(EditField &field) {
    // Forgets an earlier jump; otherwise a separator typed after the cursor was placed anew could
    // be taken as confirming it.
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
    // A click on fixed cells at the end goes back to the last cell that can be filled: in "(99)"
    // column 3 gives cell 2, while column 4, past the end, stays there.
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
    // Set even when the cells were blank already, so the text written back comes from the cells
    // and not from `original`.
    field.modified = true;
}

bool EditType(EditField &field, unsigned char byte, bool overwrite) {
    if (!Printable(byte)) return false;
    int length = EditLength(field);
    // Taken and cleared at once, so a jump over fixed cells can be confirmed only by the next
    // printable byte.
    int skipStart = field.skipStart;
    field.skipStart = -1;

    if (Masked(field)) {
        // Typing a fixed character that the cursor has just jumped over (the
        // "." of a date) confirms it and changes nothing.
        if (!field.selected && skipStart >= 0 &&
            field.mask.find(static_cast<char>(byte), static_cast<std::size_t>(skipStart)) <
                static_cast<std::size_t>(field.cursor))
            return true;
        // Tried before the cell itself, because an 'X' cell would accept the separator as ordinary
        // text and the cursor would never leave the group early.
        if (!MaskCellEditable(static_cast<char>(byte)) && TypeSeparator(field, byte)) return true;
        int position = field.selected ? NextEditable(field, 0) : field.cursor;
        if (position >= length || !MaskCellAccepts(field.mask[static_cast<std::size_t>(position)], byte)) return false;
        // The selection is cleared only after the byte has been accepted, so a refused key leaves
        // the selected text intact.
        if (field.selected) EditClear(field);
        field.cells[static_cast<std::size_t>(position)] = static_cast<char>(byte);
        field.cursor = NextEditable(field, position + 1);
        // Typing cell 1 of "99.99" moves the cursor to 3 and records 2 here; a "." typed next is
        // found between the two and changes nothing.
        if (field.cursor > position + 1) field.skipStart = position + 1;
        field.modified = true;
        return true;
    }

    if (field.selected) EditClear(field);
    int position = field.cursor;
    // At the end nothing can be typed in either mode, even if blanks remain earlier in the field.
    if (position >= length) return false;
    if (!overwrite) {
        if (field.cells.back() != ' ') return false;  // full: nothing may fall off the end
        // Dropping the last blank before inserting keeps the length fixed; the cursor is below the
        // length, so the insertion point stays valid.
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
    // A movement drops the selection but not the text, so the next byte typed edits it instead of
    // replacing it.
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
        // Masked cells are blanked in place, since closing the gap would pull digits across fixed
        // cells into other groups. From cursor 3 in "99.99" this blanks cell 1.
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
    // Also refuses when the cursor stands past the last cell, where there is nothing to delete.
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

bool EditPaste(EditField &field, std::string_view bytes, bool overwrite) {
    bool took = false;
    for (char byte : bytes) {
        if (byte == '\r' || byte == '\n') break;
        // A refused byte does not end the paste. A separator that merely confirms a jump counts as
        // taken, so "01.02" fills "99.99" with each digit in its place.
        if (EditType(field, static_cast<unsigned char>(byte), overwrite)) took = true;
    }
    return took;
}

int EditGroupCount(const EditField &field, std::string *separators) {
    // An unmasked field returns before `separators` is touched, so the caller's string keeps its
    // old content.
    if (!Masked(field)) return 0;
    std::vector<Group> groups = Groups(field);
    if (separators != nullptr) {
        separators->clear();
        // Only the text between two groups is collected; fixed characters before the first or
        // after the last are left out.
        for (std::size_t i = 1; i < groups.size(); ++i)
            separators->append(field.mask, static_cast<std::size_t>(groups[i - 1].end),
                               static_cast<std::size_t>(groups[i].start - groups[i - 1].end));
    }
    return static_cast<int>(groups.size());
}

bool EditSetGroups(EditField &field, const std::vector<std::string> &numbers) {
    std::vector<Group> groups = Groups(field);
    if (!Masked(field) || groups.size() != numbers.size()) return false;
    // The numbers go into a copy, so that one failing in a later group leaves the real field as it
    // was.
    EditField changed = field;
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (!SettleGroup(changed, groups[i], numbers[i])) return false;
    changed.selected = false;
    changed.skipStart = -1;
    changed.modified = true;
    changed.cursor = NextEditable(changed, 0);
    field = changed;
    return true;
}

std::string EditText(const EditField &field) {
    if (!field.modified) return field.original;
    if (Masked(field)) {
        // Each number in its group's form: "1 " gives "01", "2000 " " 2000".
        EditField settled = field;
        // A group that is blank or holds no number is not settled and keeps its cells as typed.
        for (const Group &group : Groups(field)) SettleGroup(settled, group, Cells(field.cells, group));
        return settled.cells;
    }
    std::string text = field.cells;
    // For an all-blank field the search gives npos, and adding 1 wraps it to 0, so the whole text
    // is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}
