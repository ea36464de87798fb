// One fixed-width edit field (DI_FIXEDIT), with or without a mask.
//
// The field holds single-byte characters. Unmasked, it is `width` cells that
// insert by default (Ins switches the dialog to overwrite); typing into a
// full field is refused, and the text written back loses its trailing
// blanks. Masked (DIF_MASKEDIT), each mask character is one cell: '9' takes
// a digit or blank, '#' a digit, blank, '+' or '-', 'X' any printable
// character, and every other mask character is fixed and shown as it is;
// typing overwrites and the cursor skips the fixed cells. Typing the fixed
// character that ends the current group (the "." of a date, the ":" of a
// time) right-aligns and zero-pads the number typed in the group and goes
// on to the next group: "1.1." gives "01.01.". The text written back has
// every number group in that form, so "2000" typed as a year reads " 2000".
//
// When the field gets the focus by a key, or has it as the dialog opens,
// its whole text is selected, so that typing replaces it (a movement key
// keeps the text). A field that was not changed during a showing gives back
// the item's text exactly as it was; Ctrl+Y empties a field.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct EditField {
    int width = 1;          // columns on screen
    std::string mask;       // the mask, at most `width` characters; empty: unmasked
    std::string cells;      // what the field shows: `width` bytes, or one per mask character
    std::string original;   // the item's text when the showing began
    int cursor = 0;         // 0 .. length: a cell, or just past the last one
    bool selected = false;  // the whole text is selected
    bool modified = false;  // changed since the showing began
    int skipStart = -1;     // first fixed cell the cursor has just jumped over, or -1
};

enum class EditMotion { Left, Right, Home, End };

// Returns true when a mask character marks a cell the user fills.
bool MaskCellEditable(char maskCharacter);

// Returns true when `byte` may stand in a cell of mask character `maskCharacter`.
bool MaskCellAccepts(char maskCharacter, unsigned char byte);

// Loads the item's text (at most 512 bytes, not necessarily terminated) into
// a field `width` columns wide; `mask` may be null or empty for an unmasked field.
void EditLoad(EditField &field, std::string_view text, int width, const char *mask);

// The field gets the focus by a key: its text is selected and the cursor
// put on the first cell (masked) or after the text (unmasked).
void EditFocus(EditField &field);

// The field gets the focus by a click on column `column` of the field.
void EditPlaceCursor(EditField &field, int column);

// Types one byte at the cursor. Returns false when the field refuses it.
bool EditType(EditField &field, unsigned char byte, bool overwrite);

void EditMove(EditField &field, EditMotion motion);
bool EditBackspace(EditField &field);
bool EditDelete(EditField &field);
void EditClear(EditField &field);

// Types text pasted at once, byte by byte, up to its first line end; bytes
// the field refuses are left out. Returns false when it took none.
bool EditPaste(EditField &field, std::string_view bytes, bool overwrite);

// Returns the number of editable groups of a masked field, and writes the
// fixed characters between them into `separators` when given ("..", ":").
int EditGroupCount(const EditField &field, std::string *separators = nullptr);

// Sets every group of a masked field from numbers ("1", "1", "2000"), each
// in the group's form ("01", "01", " 2000"). Returns false, changing
// nothing, when the count differs or a number does not fit its group.
bool EditSetGroups(EditField &field, const std::vector<std::string> &numbers);

// Returns a number in the form of a group with mask `mask`: right-aligned,
// zero-padded, a sign (or a blank) in the first cell where that cell takes
// one: ("99", "1") gives "01", ("X####", "2000") " 2000", ("X####", "-44")
// "-0044". Returns "" when the text is no number or does not fit.
std::string NumberInGroup(std::string_view mask, std::string_view number);

// Returns the text written back into the item when the dialog closes.
std::string EditText(const EditField &field);

// Returns the number of cells the cursor can stand before (mask length or width).
int EditLength(const EditField &field);
