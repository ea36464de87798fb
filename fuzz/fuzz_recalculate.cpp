// Recalculate over arbitrary texts in all ConverterItemCount items (terminated or filling
// all 512 bytes), an arbitrary activated index, either decimal separator,
// one of a few UTC offsets and an arbitrary present moment for "&Now".
//
// The items lie in one block of exactly ConverterItemCount items; while Recalculate runs,
// the fields before each Data are poisoned, so that reading past the end of
// one Data (or before its start) is reported at once, as reading past the
// last item is by the block's end.
//
// Checked: no fault; no field but the texts changes; the texts Recalculate
// must not write stay byte for byte; ItemMessage holds nothing or exactly
// one of the messages ("&Copy" leaves it and every other text alone); a
// failure leaves the input fields, the local fields, the weekdays and the
// sunspot number alone and empties the derived fields; a success writes
// every field in its form, with the weekdays of the dates shown; and a
// UTC date or a Julian-calendar date written by a success, activated in
// turn, gives the same UTC date and time again.
//
// Input: an index byte (0xF0 and above: a raw 32-bit index follows), a
// flags byte (bits 0-2 the offset, bit 3 "," as separator, bit 4 a present
// moment of 16 bytes follows, bits 5-7 the filler of unterminated fields),
// a byte with one "unterminated" bit per input field, then the texts
// separated by zero bytes, input fields first.
#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>

#include "FuzzCheck.h"
#include "FuzzMessages.h"
#include "engine/Recalculate.h"
#include "fields/FieldText.h"
#include "fields/Sunspot.h"
#include "fields/SunspotText.h"
#include "plugin/ConverterItemMap.h"

namespace {

constexpr std::size_t HeaderSize = offsetof(FarDialogItem, Data);
constexpr int InputFields[] = {ItemDateUTC, ItemTimeUTC, ItemDateLoc, ItemTimeLoc,
                               ItemDateJul, ItemJD,      ItemCarRot,  ItemYear};
// The order in which the input's texts fill the items.
constexpr int TextOrder[ConverterItemCount] = {
    ItemDateUTC,     ItemTimeUTC,     ItemDateLoc,     ItemTimeLoc, ItemDateJul,    ItemJD,         ItemCarRot,
    ItemYear,        ItemMessage,     ItemDowUTC,      ItemDowLoc,  ItemCMLong,     ItemWolf,       ItemFrame,
    ItemDateUTC - 1, ItemDateLoc - 1, ItemDateJul - 1, ItemJD - 1,  ItemCarRot - 1, ItemCMLong - 1, ItemYear - 1,
    ItemWolf - 1,    ItemNow,         ItemCopy};  // a label is the item just before its field

// Local time minus UTC, in days: none, whole hours both ways, odd minutes,
// and one a few milliseconds past a whole number of minutes.
constexpr double Offsets[] = {0.0,        0.125,        -0.5,          14.0 / 24,
                              -12.0 / 24, 825.0 / 1440, -570.0 / 1440, 0.125 + 7.0 / 86400000};
constexpr char Fillers[] = {' ', '0', '9', '\x01', 'e', '.', '\xFF', '\0'};  // '\0': the text repeated

// The present moment "&Now" takes, exactly 11 and 5 bytes, no terminator.
char *SavedDate;
char *SavedTime;
char PendingDate[11];
char PendingTime[5];
int Captures;
void CaptureNowForTest() {
    ++Captures;
    std::memcpy(SavedDate, PendingDate, sizeof PendingDate);
    std::memcpy(SavedTime, PendingTime, sizeof PendingTime);
}

int Copies;
std::size_t CopiedLength;
int ZV_STDCALL CopyForTest(const char *text) {
    ++Copies;
    CopiedLength = std::strlen(text);
    return 1;
}

bool Trace;  // ZV_FUZZ_TRACE set: each call's texts go to stderr

FarDialogItem *Items;  // the block Recalculate works on
FarDialogItem Before[ConverterItemCount];
char Separator;
double Offset;

void Poison(bool forCopy) {
    for (int i = 0; i < ConverterItemCount; ++i) {
        ASAN_POISON_MEMORY_REGION(&Items[i], HeaderSize);
        // The export reads the rows.
        if (forCopy) ASAN_UNPOISON_MEMORY_REGION(&Items[i].Y1, sizeof Items[i].Y1);
    }
}

void Unpoison() {
    for (int i = 0; i < ConverterItemCount; ++i) ASAN_UNPOISON_MEMORY_REGION(&Items[i], HeaderSize);
}

std::string_view Text(int item) { return {Items[item].Data, strnlen(Items[item].Data, DialogDataSize)}; }

FUZZ_ORACLE std::string Describe(int index) {
    std::string text = "activated " + std::to_string(index) + ", separator '" + Separator + "'; texts before:";
    for (int i : InputFields) {
        std::string_view before(Before[i].Data, strnlen(Before[i].Data, DialogDataSize));
        text += "\n  item " + std::to_string(i) + ": " + Escaped(before.substr(0, 80)) +
                (before.size() == DialogDataSize ? " (unterminated)" : "");
    }
    text += "\nafter:";
    for (int i = ItemDateUTC; i < ConverterItemCount; ++i)
        text += "\n  item " + std::to_string(i) + ": " + Escaped(Text(i).substr(0, 80));
    return text;
}

bool SameText(int item) { return std::memcmp(Items[item].Data, Before[item].Data, DialogDataSize) == 0; }

void RunRecalculate(const ConverterContext &context, int index) {
    Poison(index == ItemCopy);
    Recalculate(context, index);
    Unpoison();
}

bool IsInputIndex(int index) {
    for (int i : InputFields)
        if (index == i) return true;
    return index == ItemNow;
}

// After a successful call: every field in its form.
FUZZ_ORACLE void CheckWritten(int index) {
    const std::string where = Describe(index);
    long utcYear = 0, localYear = 0, julianYear = 0;
    FUZZ_CHECK(IsDateText(Text(ItemDateUTC), utcYear), "UTC date; " + where);
    FUZZ_CHECK(IsTimeText(Text(ItemTimeUTC)), "UTC time; " + where);
    FUZZ_CHECK(IsDateText(Text(ItemDateLoc), localYear), "local date; " + where);
    FUZZ_CHECK(IsTimeText(Text(ItemTimeLoc)), "local time; " + where);
    FUZZ_CHECK(IsDateText(Text(ItemDateJul), julianYear), "Julian date; " + where);
    FUZZ_CHECK(IsWeekdayText(Text(ItemDowUTC)), "UTC weekday; " + where);
    FUZZ_CHECK(IsWeekdayText(Text(ItemDowLoc)), "local weekday; " + where);
    FUZZ_CHECK(IsNumberText(Text(ItemJD), 13, 4, Separator), "JD; " + where);
    FUZZ_CHECK(IsNumberText(Text(ItemCarRot), 10, 4, Separator), "rotation; " + where);
    FUZZ_CHECK(IsNumberText(Text(ItemCMLong), 3, 0, Separator) && Text(ItemCMLong).size() == 3 &&
                   std::stoi(std::string(Text(ItemCMLong))) < 360,
               "longitude; " + where);
    FUZZ_CHECK(IsNumberText(Text(ItemYear), 11, 5, Separator), "year; " + where);
    FUZZ_CHECK(Text(ItemWolf) == " NO DATA" || IsNumberText(Text(ItemWolf), 3, 0, Separator), "sunspot; " + where);
    // The Julian Day shown lies in the minute the UTC fields show (it is
    // rounded to 4 decimals, the time cut to the minute), the local fields
    // show that instant plus the offset, and the Julian-calendar date names
    // the UTC day.
    const auto day = [](std::string_view date, long year) {
        return GregorianDayNumber(year, TwoDigits(date.substr(3, 2)), TwoDigits(date.substr(0, 2)));
    };
    const auto minutes = [](std::string_view time) {
        return (TwoDigits(time.substr(0, 2)) * 60 + TwoDigits(time.substr(3, 2))) / 1440.0;
    };
    std::string shownJD(Text(ItemJD));
    for (char &c : shownJD) c = c == Separator ? '.' : c;
    const double jd = std::strtod(shownJD.c_str(), nullptr);
    constexpr double minute = 1.0 / 1440, slack = 1e-4;
    if (utcYear > -10000) {
        const double start = static_cast<double>(day(Text(ItemDateUTC), utcYear)) - 0.5 + minutes(Text(ItemTimeUTC));
        FUZZ_CHECK(jd >= start - slack && jd < start + minute + slack, "JD against the UTC fields; " + where);
        if (julianYear > -10000) {
            const std::string_view julian = Text(ItemDateJul);
            FUZZ_CHECK(JulianDayNumber(julianYear, TwoDigits(julian.substr(3, 2)), TwoDigits(julian.substr(0, 2))) ==
                           day(Text(ItemDateUTC), utcYear),
                       "the Julian-calendar date is not the UTC day; " + where);
        }
    }
    if (localYear > -10000) {
        const double start = static_cast<double>(day(Text(ItemDateLoc), localYear)) - 0.5 + minutes(Text(ItemTimeLoc));
        const double local = jd + Offset;
        FUZZ_CHECK(local >= start - slack && local < start + minute + slack, "JD against the local fields; " + where);
    }
    for (auto [date, weekday, year] :
         {std::tuple{ItemDateUTC, ItemDowUTC, utcYear}, std::tuple{ItemDateLoc, ItemDowLoc, localYear}}) {
        if (year <= -10000) continue;
        const std::string_view text = Text(date);
        const std::string expected = WeekdayTextOf(year, static_cast<unsigned>(TwoDigits(text.substr(3, 2))),
                                                   static_cast<unsigned>(TwoDigits(text.substr(0, 2))));
        FUZZ_CHECK(Text(weekday) == expected, "weekday of item " + std::to_string(date) + "; " + where);
    }
}

// After a failed call: the derived fields emptied, the rest as they were.
FUZZ_ORACLE void CheckBlanked(int index) {
    const std::string where = Describe(index);
    const int activated = index == ItemNow ? ItemDateLoc : index;
    struct Rule {
        int item;
        int kept[3];
    };
    // clang-format off
    constexpr Rule rules[] = {
        {ItemDateUTC, {ItemDateUTC, ItemTimeUTC, -1}}, {ItemTimeUTC, {ItemDateUTC, ItemTimeUTC, ItemDateJul}},
        {ItemDateJul, {ItemDateJul, -1, -1}},          {ItemJD, {ItemJD, -1, -1}},
        {ItemCarRot, {ItemCarRot, -1, -1}},            {ItemYear, {ItemYear, -1, -1}},
    };
    // clang-format on
    for (const Rule &rule : rules) {
        bool kept = false;
        for (int k : rule.kept) kept = kept || k == activated;
        if (kept) FUZZ_CHECK(SameText(rule.item), "input item " + std::to_string(rule.item) + " changed; " + where);
        else FUZZ_CHECK(Text(rule.item).empty(), "item " + std::to_string(rule.item) + " not emptied; " + where);
    }
    for (int item : {ItemDowUTC, ItemDowLoc, ItemWolf})
        FUZZ_CHECK(SameText(item), "item " + std::to_string(item) + " changed by a failure; " + where);
    if (index == ItemNow) {
        const std::size_t date = strnlen(PendingDate, sizeof PendingDate),
                          time = strnlen(PendingTime, sizeof PendingTime);
        FUZZ_CHECK(Text(ItemDateLoc).substr(0, date) == std::string_view(PendingDate, date), "&Now date; " + where);
        FUZZ_CHECK(Text(ItemTimeLoc).substr(0, time) == std::string_view(PendingTime, time), "&Now time; " + where);
    } else {
        FUZZ_CHECK(SameText(ItemDateLoc) && SameText(ItemTimeLoc), "local fields changed by a failure; " + where);
    }
    FUZZ_CHECK(SameText(ItemCMLong) || Text(ItemCMLong).empty(), "longitude; " + where);
}

FUZZ_ORACLE void CheckCall(int index) {
    const std::string_view message = Text(ItemMessage);
    for (int i = 0; i < ConverterItemCount; ++i)
        FUZZ_CHECK(std::memcmp(&Items[i], &Before[i], HeaderSize) == 0,
                   "type, place, mask or flags of item " + std::to_string(i) + " changed; " + Describe(index));
    FUZZ_CHECK(Captures == (index == ItemNow ? 1 : 0),
               "the present moment taken " + std::to_string(Captures) + " times");

    if (index == ItemCopy) {
        FUZZ_CHECK(Copies == 1 && CopiedLength <= 511,
                   "clipboard: " + std::to_string(Copies) + " copies, " + std::to_string(CopiedLength) + " characters");
        for (int i = 0; i < ConverterItemCount; ++i)
            FUZZ_CHECK(SameText(i), "&Copy changed item " + std::to_string(i) + "; " + Describe(index));
        return;
    }
    FUZZ_CHECK(Copies == 0, "clipboard used for index " + std::to_string(index));
    FUZZ_CHECK(message.size() < DialogDataSize, "ItemMessage unterminated; " + Describe(index));
    FUZZ_CHECK(IsRecalculateMessage(message), "ItemMessage " + Escaped(message) + "; " + Describe(index));

    // What no call writes: the frame, the labels and the buttons.
    constexpr int written[] = {ItemDateUTC, ItemTimeUTC, ItemDowUTC, ItemDateLoc, ItemTimeLoc, ItemDowLoc, ItemDateJul,
                               ItemJD,      ItemCarRot,  ItemCMLong, ItemYear,    ItemWolf,    ItemMessage};
    for (int i = 0; i < ConverterItemCount; ++i) {
        bool mayWrite = false;
        for (int w : written) mayWrite = mayWrite || (i == w && (IsInputIndex(index) || i == ItemMessage));
        if (!mayWrite) FUZZ_CHECK(SameText(i), "item " + std::to_string(i) + " written; " + Describe(index));
    }
    if (!IsInputIndex(index)) {
        FUZZ_CHECK(message.empty(), "a message for an index that is no input; " + Describe(index));
        return;
    }
    if (message.empty()) CheckWritten(index);
    else CheckBlanked(index);
}

// A UTC date and a Julian-calendar date that a success wrote, activated in
// turn, give the same UTC date and time. Left out near the ends of the
// range, where moving the instant back to the whole minute may cross one.
void CheckReactivation(const ConverterContext &context, int index) {
    long utcYear = 0, julianYear = 0;
    if (!IsDateText(Text(ItemDateUTC), utcYear) || utcYear < -9998 || utcYear > 32766) return;
    const std::string date(Text(ItemDateUTC)), time(Text(ItemTimeUTC)), julian(Text(ItemDateJul));
    for (int again : {static_cast<int>(ItemDateUTC), static_cast<int>(ItemDateJul)}) {
        if (again == ItemDateJul && (!IsDateText(julian, julianYear) || julianYear < -9999)) return;
        std::memcpy(Before, Items, sizeof Before);
        RunRecalculate(context, again);
        const std::string where = "activated " + std::to_string(again) + " after " + std::to_string(index) + ": UTC " +
                                  Escaped(date) + " " + Escaped(time) + ", Julian " + Escaped(julian) + "; now " +
                                  Escaped(Text(ItemDateUTC)) + " " + Escaped(Text(ItemTimeUTC)) + " " +
                                  Escaped(Text(ItemDateJul)) + ", message " + Escaped(Text(ItemMessage));
        FUZZ_CHECK(Text(ItemMessage).empty() && Text(ItemDateUTC) == date && Text(ItemTimeUTC) == time &&
                       Text(ItemDateJul) == julian,
                   where);
    }
}

void FillItem(FarDialogItem &item, std::string_view text, bool unterminated, char filler) {
    const std::size_t length = text.size() < DialogDataSize ? text.size() : DialogDataSize;
    if (length > 0) std::memcpy(item.Data, text.data(), length);
    if (unterminated) {
        for (std::size_t i = length; i < DialogDataSize; ++i)
            item.Data[i] = filler != '\0' || length == 0 ? filler : text[i % length];
        if (filler == '\0' && length == 0) std::memset(item.Data, '5', DialogDataSize);
    } else {
        // After the terminator, bytes that no reading may see.
        std::memset(item.Data + length, '\xA5', DialogDataSize - length);
        if (length < DialogDataSize) item.Data[length] = '\0';
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // A small table, so that the sunspot field shows numbers too.
    static const char table[] = "1700 5.0\r\n1999 136.3\r\n2000 173.9\r\n2024 154.6\r\n-44 1234\r\n32767 7\r\n";
    ParseSunspotText(SunspotTable, table, sizeof table - 1);
    Trace = std::getenv("ZV_FUZZ_TRACE") != nullptr;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    InputReader input(data, size);
    const std::uint8_t selector = input.Byte();
    const int index = selector >= 0xF0 ? input.Raw<std::int32_t>() : selector % 27 - 1;  // -1 .. 25
    const std::uint8_t flags = input.Byte();
    const std::uint8_t unterminated = input.Byte();
    const double offset = Offsets[flags & 7];
    Offset = offset;
    Separator = (flags & 8) != 0 ? ',' : '.';
    const char filler = Fillers[flags >> 5];
    if ((flags & 16) != 0) {
        std::string_view moment = input.Bytes(16);
        std::memset(PendingDate, 0, sizeof PendingDate);
        std::memset(PendingTime, 0, sizeof PendingTime);
        if (!moment.empty()) std::memcpy(PendingDate, moment.data(), moment.size() < 11 ? moment.size() : 11);
        if (moment.size() > 11) std::memcpy(PendingTime, moment.data() + 11, moment.size() - 11);
    } else {
        std::memcpy(PendingDate, "01.01. 2000", 11);
        std::memcpy(PendingTime, "12:00", 5);
    }

    Items = static_cast<FarDialogItem *>(std::malloc(sizeof(FarDialogItem) * ConverterItemCount));
    SavedDate = static_cast<char *>(std::malloc(11));
    SavedTime = static_cast<char *>(std::malloc(5));
    std::memcpy(SavedDate, "31.12. 1999", 11);
    std::memcpy(SavedTime, "23:59", 5);
    for (int i = 0; i < ConverterItemCount; ++i) {
        FarDialogItem &item = Items[i];
        std::memset(&item, 0, HeaderSize);
        item.Type = 100 + i;
        item.X1 = i;
        item.Y1 = i / 3;
        item.X2 = 1000 + i;
        item.Y2 = -i;
        item.Focus = i == ItemDateUTC;
        item.Selected = static_cast<std::intptr_t>(0x5A5A0000 + i);
        item.Flags = 0x80000000u | static_cast<ZvDword>(i);
        item.DefaultButton = i == ItemNow;
    }
    const std::string_view rest = input.Rest();
    std::size_t position = 0;
    for (int n = 0; n < ConverterItemCount; ++n) {
        std::string_view text;
        if (position <= rest.size()) {
            std::size_t end = rest.find('\0', position);
            if (end == std::string_view::npos) end = rest.size();
            text = rest.substr(position, end - position);
            position = end + 1;
        }
        FillItem(Items[TextOrder[n]], text, n < 8 && ((unterminated >> n) & 1) != 0, filler);
    }

    const char savedSeparator = DecimalSeparator;
    DecimalSeparator = Separator;
    const ConverterContext context{Items, offset, SavedDate, SavedTime, CaptureNowForTest, CopyForTest};
    std::memcpy(Before, Items, sizeof Before);
    Captures = 0;
    Copies = 0;
    RunRecalculate(context, index);
    if (Trace) std::fprintf(stderr, "%s\n", Describe(index).c_str());
    CheckCall(index);
    if (IsInputIndex(index) && Text(ItemMessage).empty()) CheckReactivation(context, index);
    DecimalSeparator = savedSeparator;

    std::free(SavedTime);
    std::free(SavedDate);
    std::free(Items);
    return 0;
}
