// The recalculation: one activated field becomes one Julian Day, and every
// other field is derived from it and written back, or one message is shown
// and the derived fields are blanked.
#include "engine/Recalculate.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/ItemText.h"
#include "fields/FieldText.h"
#include "fields/Sunspot.h"
#include "mCalendar/RealOps.h"
#include "mCalendar/mCalendar.h"

namespace {

// ---- Messages, beside the steps that set them ---------------------------

// Date and time input.
constexpr const char *MessageDateFormat = "Wrong date/time format !";  // a piece is no integer
constexpr const char *MessageNotLeap = "This year is not leap !";      // 29 February, common year
constexpr const char *MessageWrongDate = "Wrong date/time !";          // DateToJD refuses the record
// Julian Day, rotation and year input.
constexpr const char *MessageJDFormat = "Wrong JD format !";
constexpr const char *MessageCarRotFormat = "Wrong CarRot format !";
constexpr const char *MessageYearFormat = "Wrong year format !";
constexpr const char *MessageWrongYear = "Wrong year";  // YearToJD fails
// Derivation.
constexpr const char *MessageDateConversion = "Wrong JD to Date conversion ?!";
constexpr const char *MessageLocalConversion = "Wrong JD to DateL conversion ?!";
constexpr const char *MessageJulianConversion = "Wrong JD to DateJ conversion ?!";
constexpr const char *MessageYearConversion = "Wrong JD to Year conversion ?!";
// Range: date or year fields, the Julian Day's span, the fractional year.
constexpr const char *MessageOutOfRange = "Year out of range [-9999,32767]";

constexpr std::int32_t FirstYear = -32768;
constexpr std::int32_t LastYear = 32767;

// Everything derived from one instant.
struct Derived {
    SYSTEMTIME utc;
    SYSTEMTIME local;  // unset when localIsUtc
    bool localIsUtc;   // no offset: the local instant is the UTC one
    CivilDate julian;  // the UTC day in the Julian calendar
    double rotation;
    int longitude;
    double year;
    std::int32_t sunspot;
};

// ---- Reading the input ---------------------------------------------------

// Reads a date text ("dd.mm.yyyyy") and a time text ("hh:mm") into record.
// Day and month are read as they stand, so " 5" reads and "5 " does not;
// the year columns, hours and minutes are trimmed first. Returns the message
// of the first failure, or null.
const char *ReadDateAndTime(std::string_view date, std::string_view time, SYSTEMTIME &record) {
    std::int32_t day = 0, month = 0, year = 0, hour = 0, minute = 0;
    try {
        day = ParseInteger(SubText(date, 1, 2));
        month = ParseInteger(SubText(date, 4, 2));
        year = ParseInteger(TrimBlanks(SubText(date, 7, 5)));
        hour = ParseInteger(TrimBlanks(SubText(time, 1, 2)));
        minute = ParseInteger(TrimBlanks(SubText(time, 4, 2)));
    } catch (const ConversionError &) {
        return MessageDateFormat;
    }
    if (year < FirstYear || year > LastYear) return MessageOutOfRange;
    // Stored in the 16-bit fields: a negative month, day or time is then far
    // out of range for DateToJD.
    record = SYSTEMTIME{};
    record.wYear = static_cast<WORD>(year);
    record.wMonth = static_cast<WORD>(month);
    record.wDay = static_cast<WORD>(day);
    record.wHour = static_cast<WORD>(hour);
    record.wMinute = static_cast<WORD>(minute);
    return nullptr;
}

std::int32_t SignedYear(const SYSTEMTIME &record) { return static_cast<std::int16_t>(record.wYear); }

bool IsLeapDay(const SYSTEMTIME &record) { return record.wMonth == 2 && record.wDay == 29; }

// A UTC or a local date and time; local input is moved to UTC by offset.
const char *ReadGregorianInput(std::string_view date, std::string_view time, double offset, double &jd) {
    SYSTEMTIME record{};
    if (const char *message = ReadDateAndTime(date, time, record)) return message;
    if (IsLeapDay(record) && !IsGregorianLeap(SignedYear(record))) return MessageNotLeap;
    try {
        jd = DateToJD(record) + offset;
    } catch (const ConversionError &) {
        return MessageWrongDate;
    }
    return nullptr;
}

// A date of the Julian calendar with the UTC time.
const char *ReadJulianInput(std::string_view date, std::string_view time, double &jd) {
    SYSTEMTIME record{};
    if (const char *message = ReadDateAndTime(date, time, record)) return message;
    if (IsLeapDay(record) && !IsJulianLeap(SignedYear(record))) return MessageNotLeap;
    try {
        jd = JulianDateToJD(record);
    } catch (const ConversionError &) {
        return MessageWrongDate;
    }
    return nullptr;
}

// Reads the whole text of a field as a real number rounded to double; a
// value beyond the double range becomes infinite, which the range guard
// refuses.
bool ReadFieldReal(std::string_view text, double &value) { return ParseRealAsDouble(text, value); }

const char *ReadYearInput(std::string_view text, double &jd) {
    double year = 0;
    if (!ReadFieldReal(text, year)) return MessageYearFormat;
    // trunc(year) within the years YearToJD takes; NaN fails here too.
    if (!(year > FirstYear - 1.0 && year < LastYear + 1.0)) return MessageOutOfRange;
    try {
        jd = YearToJD(year);
    } catch (const ConversionError &) {
        return MessageWrongYear;
    }
    return nullptr;
}

// ---- Deriving every scale ------------------------------------------------

// Derives every scale from jd in order; each step runs only while no
// message is set, but the local date is tried even after the UTC date
// failed, and its message then wins. Returns the message, or null.
const char *Derive(double jd, double utcOffsetDays, Derived &out) {
    // The range guard. At the bottom of the span it is on the value itself
    // (NaN fails here too); at the top on the instant as JDToDate rounds it
    // to the millisecond, so that the last half millisecond of year 32767,
    // whose record would be of 32768, is out of range too. JDToDate fails
    // exactly where the rounded instant is unsupported, so that part is
    // asked only after a failure, and a good instant is decoded once.
    if (!(jd >= FirstSupportedJD)) return MessageOutOfRange;
    const char *message = nullptr;
    DecodedInstant utc;  // read only when decoded
    try {
        utc = JDToDecodedInstant(jd);
        out.utc = utc.record;
    } catch (const ConversionError &) {
        if (!IsSupportedJD(jd)) return MessageOutOfRange;
        message = MessageDateConversion;
    }

    // The local instant fails where it leaves the span by the same guard.
    // With no offset it is the UTC instant, bit for bit, already decoded.
    const double localJD = jd + utcOffsetDays;
    try {
        if (!(localJD >= FirstSupportedJD)) throw ConversionError();
        out.localIsUtc = localJD == jd && message == nullptr;
        if (!out.localIsUtc) out.local = JDToDecodedInstant(localJD).record;
    } catch (const ConversionError &) {
        message = MessageLocalConversion;
    }
    if (message != nullptr) return message;

    // The Julian-calendar date of the UTC day, from the day decoding found.
    try {
        out.julian = JulianDateOfDecoded(utc);
    } catch (const ConversionError &) {
        return MessageJulianConversion;
    }

    out.rotation = JDToCarRot(jd);
    out.longitude = CentralMeridianLongitude(out.rotation);

    try {
        out.year = JDToYearOfDecoded(jd, SignedYear(out.utc));  // the year of the decode above
    } catch (const ConversionError &) {
        return MessageYearConversion;
    }

    out.sunspot = LookupSunspot(SignedYear(out.utc));

    // Year -10000 still shows, after its first instant; NaN fails.
    if (!(out.year > -10000.0)) return MessageOutOfRange;
    return nullptr;
}

// ---- Writing the result --------------------------------------------------

// Every text is written straight into its item's Data; the writers return
// its length.
std::size_t WriteDate(FarDialogItem &item, const SYSTEMTIME &record) {
    TextBuffer text = ItemTextBuffer(item);
    FormatDate(text, record);
    return text.length;
}

// A date alone: FormatDate reads only the date fields of its record.
void WriteDate(FarDialogItem &item, const CivilDate &date) {
    SYSTEMTIME record{};
    record.wYear = static_cast<WORD>(date.year);
    record.wMonth = static_cast<WORD>(date.month);
    record.wDay = static_cast<WORD>(date.day);
    WriteDate(item, record);
}

std::size_t WriteTime(FarDialogItem &item, const SYSTEMTIME &record) {
    TextBuffer text = ItemTextBuffer(item);
    FormatTime(text, record);
    return text.length;
}

// Gives to the text of from, length long, and its terminator. A short text
// goes as one block of 16 bytes, bytes past its terminator included: they
// are no part of it, and a copy of fixed size takes no call.
void CopyItemText(FarDialogItem &to, const FarDialogItem &from, std::size_t length) {
    constexpr std::size_t Block = 16;
    static_assert(sizeof to.Data >= Block);
    if (length < Block) std::memcpy(to.Data, from.Data, Block);
    else std::memcpy(to.Data, from.Data, length + 1);
}

// "(Sat)": the length of WriteWeekday's text.
constexpr std::size_t WeekdayTextLength = 5;

// "(Sun)" to "(Sat)", and "(   )" for a weekday out of range, each with its
// terminator in a block of eight bytes, built once when the module loads from
// the weekday names. A weekday's text is then one copy of its block; the two
// bytes past the terminator are no part of the text.
struct WeekdayTexts {
    char block[8][8];
};

WeekdayTexts BuildWeekdayTexts() {
    WeekdayTexts texts{};
    for (int weekday = 0; weekday < 8; ++weekday) {
        const std::string_view name = WeekdayName(weekday);  // three letters, or none past Saturday
        char *const text = texts.block[weekday];
        text[0] = '(';
        for (std::size_t i = 0; i < 3; ++i) text[1 + i] = name.size() == 3 ? name[i] : ' ';
        text[4] = ')';
    }
    return texts;
}

const WeekdayTexts ShownWeekdays = BuildWeekdayTexts();

// The record is decoded from a Julian Day, so its weekday is filled in.
void WriteWeekday(FarDialogItem &item, const SYSTEMTIME &record) {
    const unsigned weekday = record.wDayOfWeek < 7 ? record.wDayOfWeek : 7;  // [0, 7]
    static_assert(sizeof item.Data >= sizeof ShownWeekdays.block[0]);
    std::memcpy(item.Data, ShownWeekdays.block[weekday], sizeof ShownWeekdays.block[0]);
}

// A number as FormatText writes it for "%<width>.<precision>f" or
// "%<width>d", without reading the format each time.
void WriteReal(FarDialogItem &item, double value, int width, int precision) {
    TextBuffer text = ItemTextBuffer(item);
    FormatReal(text, value, width, precision);
}

void WriteInteger(FarDialogItem &item, std::int32_t value, int width) {
    TextBuffer text = ItemTextBuffer(item);
    FormatInteger(text, value, width, -1);
}

// " NO DATA" for a year without a sunspot number: its text and terminator
// as one copy of fixed size, which takes no call.
void WriteNoData(FarDialogItem &item) {
    constexpr char NoData[] = " NO DATA";
    static_assert(sizeof item.Data >= sizeof NoData);
    std::memcpy(item.Data, NoData, sizeof NoData);
}

void WriteDerived(FarDialogItem *items, double jd, const Derived &derived) {
    const std::size_t dateLength = WriteDate(items[ItemDateUTC], derived.utc);
    const std::size_t timeLength = WriteTime(items[ItemTimeUTC], derived.utc);
    WriteWeekday(items[ItemDowUTC], derived.utc);
    if (derived.localIsUtc) {
        // The same record: its texts are copied, not formatted again.
        CopyItemText(items[ItemDateLoc], items[ItemDateUTC], dateLength);
        CopyItemText(items[ItemTimeLoc], items[ItemTimeUTC], timeLength);
        CopyItemText(items[ItemDowLoc], items[ItemDowUTC], WeekdayTextLength);
    } else {
        WriteDate(items[ItemDateLoc], derived.local);
        WriteTime(items[ItemTimeLoc], derived.local);
        WriteWeekday(items[ItemDowLoc], derived.local);
    }
    WriteDate(items[ItemDateJul], derived.julian);
    WriteReal(items[ItemJD], jd, 13, 4);                    // "%13.4f"
    WriteReal(items[ItemCarRot], derived.rotation, 10, 4);  // "%10.4f"
    WriteInteger(items[ItemCMLong], derived.longitude, 3);  // "%3d"
    WriteReal(items[ItemYear], derived.year, 11, 5);        // "%11.5f"
    if (derived.sunspot < 0) WriteNoData(items[ItemWolf]);
    else WriteInteger(items[ItemWolf], derived.sunspot, 3);  // "%3d"
}

// After a failure each derived scale is emptied; the fields that served as
// input keep what the user typed. The local fields, the weekdays, the
// longitude and the sunspot number keep the last good texts.
struct BlankingRule {
    int item;
    int keptWhenActivated[3];  // -1: no further index
};

constexpr BlankingRule BlankingTable[] = {
    {ItemDateUTC, {ItemDateUTC, ItemTimeUTC, -1}},
    {ItemTimeUTC, {ItemDateUTC, ItemTimeUTC, ItemDateJul}},  // the Julian date's time
    {ItemDateJul, {ItemDateJul, -1, -1}},
    {ItemJD, {ItemJD, -1, -1}},
    {ItemCarRot, {ItemCarRot, -1, -1}},
    {ItemYear, {ItemYear, -1, -1}},
};

void BlankDerived(FarDialogItem *items, int activated) {
    for (const BlankingRule &rule : BlankingTable) {
        bool kept = false;
        for (int index : rule.keptWhenActivated) kept = kept || index == activated;
        if (!kept) SetItemText(items[rule.item], "");
    }
}

// "&Now": the present local moment into the local fields, whole texts.
void TakePresentMoment(const ConverterContext &context) {
    if (context.captureNow != nullptr) context.captureNow();
    FarDialogItem *items = context.items;
    if (context.savedLocalDate != nullptr)
        SetItemText(items[ItemDateLoc], {context.savedLocalDate, strnlen(context.savedLocalDate, 11)});
    if (context.savedLocalTime != nullptr)
        SetItemText(items[ItemTimeLoc], {context.savedLocalTime, strnlen(context.savedLocalTime, 5)});
}

void CopyToHostClipboard(const ConverterContext &context) {
    char text[ClipboardBufferSize];
    ClipboardText(context.items, text);
    if (context.copyToClipboard != nullptr) context.copyToClipboard(text);
}

void RecalculateItems(const ConverterContext &context, int index) {
    FarDialogItem *items = context.items;
    if (index == ItemCopy) {
        // The export changes no item, the message line included.
        CopyToHostClipboard(context);
        return;
    }

    const char *message = nullptr;
    double jd = 0;
    int activated = index;
    switch (index) {
    case ItemNow:
        // From here on "&Now" is a local input, for the blanking as well.
        TakePresentMoment(context);
        activated = ItemDateLoc;
        [[fallthrough]];
    case ItemDateLoc:
    case ItemTimeLoc:
        message =
            ReadGregorianInput(ItemText(items[ItemDateLoc]), ItemText(items[ItemTimeLoc]), -context.utcOffsetDays, jd);
        break;
    case ItemDateUTC:
    case ItemTimeUTC:
        message = ReadGregorianInput(ItemText(items[ItemDateUTC]), ItemText(items[ItemTimeUTC]), 0.0, jd);
        break;
    case ItemDateJul: message = ReadJulianInput(ItemText(items[ItemDateJul]), ItemText(items[ItemTimeUTC]), jd); break;
    case ItemJD:
        if (!ReadFieldReal(ItemText(items[ItemJD]), jd)) message = MessageJDFormat;
        break;
    case ItemCarRot: {
        double rotation = 0;
        if (ReadFieldReal(ItemText(items[ItemCarRot]), rotation)) jd = CarRotToJD(rotation);
        else message = MessageCarRotFormat;
        break;
    }
    case ItemYear: message = ReadYearInput(ItemText(items[ItemYear]), jd); break;
    default:
        // No input: nothing is read, derived or blanked.
        ClearItemText(items[ItemMessage]);
        return;
    }

    // Left unset: Derive fills every field when it gives no message, and
    // after a message nothing of it is read.
    Derived derived;
    if (message == nullptr) message = Derive(jd, context.utcOffsetDays, derived);
    if (message == nullptr) {
        WriteDerived(items, jd, derived);
        ClearItemText(items[ItemMessage]);
    } else {
        BlankDerived(items, activated);
        SetItemText(items[ItemMessage], message);
    }
}

}  // namespace

// Counted from the top of the rotation: 360 * (1 - fraction) for a rotation
// number of 0 or more, and -360 * fraction below 0, where the fraction
// carries the minus sign; 360 is the same meridian as 0. Both products lie
// from 0 to 360, where the small-number rounding serves; a rotation that is
// not finite has a NaN fraction and gives 0.
int CentralMeridianLongitude(double rotation) {
    const double fraction = Frac(rotation);                                               // (-1, 1) or NaN
    const double degrees = rotation >= 0 ? (1.0 - fraction) * 360.0 : -fraction * 360.0;  // [0, 360] or NaN
    if (!(degrees >= 0.0)) return 0;
    const std::uint32_t rounded = RoundSmall(degrees);  // [0, 360]
    return rounded == 360 ? 0 : static_cast<int>(rounded);
}

void Recalculate(const ConverterContext &context, int index) {
    if (context.items == nullptr) return;
    try {
        RecalculateItems(context, index);
    } catch (...) {
        // No step allocates and the weekday is asked only of decoded dates,
        // so nothing is expected here; the host must never see a failure.
    }
}
