// The converter dialog's 24 items, built anew at every opening.
#include <cstring>

#include "shell/ModuleState.h"

namespace {

// The edit masks, shared by the three date and the two time fields.
constexpr char DateMask[] = "99.99.X####";
constexpr char TimeMask[] = "99:99";

constexpr ZvDword OutputColour = DIF_SETCOLOR | 0x73;   // dark cyan on light grey
constexpr ZvDword MessageColour = DIF_SETCOLOR | 0x7C;  // bright red on light grey

// Where an item goes, each derived from the item built before it.
enum class Place {
    Frame,        // the whole dialog
    LabelRow,     // column 3, on the row below the previous label (the first on row 2)
    Beside,       // the previous item's row, `gap` columns right of its end
    Button,       // two rows below the last label, at (gap * DialogWidth) div 3 - 4
    MessageLine,  // column 3 of the row above the frame's bottom
};

// Where an item's text comes from; every item starts all zero, so each
// text ends in zeros to the end of its 512 bytes.
enum class Text {
    Whole,      // a constant text (empty for the fields the recalculation writes)
    SavedDate,  // the 11 characters of SavedLocalDate
    SavedTime,  // the 5 characters of SavedLocalTime
};

struct ItemLayout {
    int type;
    Place place;
    int gap;
    int columns;
    const char *mask;  // masked edit fields only
    ZvDword flags;
    Text source;
    const char *text;
};

// One row per item, in index order; a new item goes where its index is.
// clang-format off
constexpr ItemLayout ConverterLayout[] = {
    {DI_DOUBLEBOX, Place::Frame, 0, 0, nullptr, 0, Text::Whole, "Zentrovel, v." ZV_VERSION},  // ItemFrame
    {DI_TEXT, Place::LabelRow, 0, 11, nullptr, 0, Text::Whole, "&DateUTC   :"},
    {DI_FIXEDIT, Place::Beside, 1, 11, DateMask, DIF_MASKEDIT, Text::Whole, ""},  // ItemDateUTC
    {DI_FIXEDIT, Place::Beside, 2, 5, TimeMask, DIF_MASKEDIT, Text::Whole, ""},   // ItemTimeUTC
    {DI_TEXT, Place::Beside, 2, 5, nullptr, OutputColour, Text::Whole, "(   )"},      // ItemDowUTC
    {DI_TEXT, Place::LabelRow, 0, 11, nullptr, 0, Text::Whole, "Date&Loc   :"},
    {DI_FIXEDIT, Place::Beside, 1, 11, DateMask, DIF_MASKEDIT, Text::SavedDate, nullptr},  // ItemDateLoc
    {DI_FIXEDIT, Place::Beside, 2, 5, TimeMask, DIF_MASKEDIT, Text::SavedTime, nullptr},   // ItemTimeLoc
    {DI_TEXT, Place::Beside, 2, 5, nullptr, OutputColour, Text::Whole, "(   )"},           // ItemDowLoc
    {DI_TEXT, Place::LabelRow, 0, 11, nullptr, 0, Text::Whole, "DateJ&ul   :"},
    {DI_FIXEDIT, Place::Beside, 1, 11, DateMask, DIF_MASKEDIT, Text::Whole, ""},  // ItemDateJul
    {DI_TEXT, Place::LabelRow, 0, 11, nullptr, 0, Text::Whole, "&JD        :"},
    {DI_FIXEDIT, Place::Beside, 1, 13, nullptr, 0, Text::Whole, ""},  // ItemJD
    {DI_TEXT, Place::LabelRow, 0, 11, nullptr, 0, Text::Whole, "Car&Rot    :"},
    {DI_FIXEDIT, Place::Beside, 1, 12, nullptr, 0, Text::Whole, ""},  // ItemCarRot
    {DI_TEXT, Place::Beside, 2, 7, nullptr, 0, Text::Whole, "CMLong:"},
    {DI_TEXT, Place::Beside, 1, 3, nullptr, OutputColour, Text::Whole, ""},  // ItemCMLong
    {DI_TEXT, Place::LabelRow, 0, 11, nullptr, 0, Text::Whole, "&Year      :"},
    {DI_FIXEDIT, Place::Beside, 1, 12, nullptr, 0, Text::Whole, ""},  // ItemYear
    {DI_TEXT, Place::LabelRow, 0, 11, nullptr, 0, Text::Whole, "WolfNumber:"},
    {DI_TEXT, Place::Beside, 1, 12, nullptr, OutputColour, Text::Whole, ""},  // ItemWolf
    {DI_BUTTON, Place::Button, 1, 3, nullptr, 0, Text::Whole, "&Now"},        // ItemNow
    {DI_BUTTON, Place::Button, 2, 3, nullptr, 0, Text::Whole, "&Copy"},       // ItemCopy
    {DI_TEXT, Place::MessageLine, 0, 1, nullptr, MessageColour, Text::Whole, ""},  // ItemMessage
};
// clang-format on
static_assert(sizeof ConverterLayout / sizeof ConverterLayout[0] == ConverterItemCount);
// The frame is built first: every other item is placed inside it.
static_assert(ConverterLayout[ItemFrame].type == DI_DOUBLEBOX && ConverterLayout[ItemFrame].place == Place::Frame);

constexpr int LabelColumn = 3;
constexpr int FirstLabelRow = 2;

}  // namespace

// Every item is rebuilt whole: whatever the host or the last opening left
// in it is gone, the fields the layout does not name are zero, and every
// text is terminated within its 512 bytes. The UTC date, UTC time and
// Julian date start empty; the recalculation that follows writes them.
void BuildConverterItems() {
    int labelRow = FirstLabelRow - 1;
    for (int index = 0; index < ConverterItemCount; ++index) {
        const ItemLayout &layout = ConverterLayout[index];
        FarDialogItem &item = ConverterItems[index];
        std::memset(&item, 0, sizeof item);
        item.Type = layout.type;

        switch (layout.place) {
        case Place::Frame:
            item.X1 = 0;
            item.Y1 = 0;
            item.X2 = DialogWidth - 1;
            item.Y2 = DialogHeight - 1;
            break;
        case Place::LabelRow:
            item.X1 = LabelColumn;
            item.Y1 = ++labelRow;
            item.X2 = item.X1 + layout.columns - 1;
            break;
        case Place::Beside: {
            const FarDialogItem &previous = ConverterItems[index - 1];
            item.X1 = previous.X2 + layout.gap;
            item.Y1 = previous.Y1;
            item.X2 = item.X1 + layout.columns - 1;
            break;
        }
        case Place::Button:
            item.X1 = layout.gap * DialogWidth / 3 - 4;
            item.Y1 = labelRow + 2;
            item.X2 = item.X1 + layout.columns - 1;
            break;
        case Place::MessageLine:
            item.X1 = LabelColumn;
            item.Y1 = DialogHeight - 2;
            item.X2 = item.X1 + layout.columns - 1;
            break;
        }

        // Each opening starts in the UTC date field.
        item.Focus = index == ItemDateUTC ? 1 : 0;
        if (layout.mask != nullptr) item.Mask = layout.mask;
        item.Flags = layout.flags;

        switch (layout.source) {
        case Text::Whole: std::memcpy(item.Data, layout.text, std::strlen(layout.text)); break;
        case Text::SavedDate: std::memcpy(item.Data, SavedLocalDate, 11); break;
        case Text::SavedTime: std::memcpy(item.Data, SavedLocalTime, 5); break;
        }
    }
}
