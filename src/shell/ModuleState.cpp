// The module's state from load to unload, the UTC offset and the present
// moment.
#include "shell/ModuleState.h"

#include "fields/FieldText.h"
#include "mCalendar/RealOps.h"
#include "mCalendar/mCalendar.h"
#include "platform/Platform.h"
#include "shell/FloatingPointGuard.h"

PluginStartupInfo HostInfo;
FarStandardFunctions HostFunctions;
double UtcOffsetDays;
char SavedLocalDate[12];
char SavedLocalTime[6];
FarDialogItem ConverterItems[ConverterItemCount];

namespace {

constexpr double MinutesPerDay = 1440.0;

}  // namespace

// The local clock read right after the UTC clock; the difference is rounded
// to the whole minute, so that the milliseconds between the two readings do
// not pull a local 15:00 back to a UTC 11:59. A reading that cannot be
// converted leaves an offset of zero.
void MeasureUtcOffset() {
    SYSTEMTIME utcReading{};
    SYSTEMTIME localReading{};
    ReadUtcClock(&utcReading);
    ReadLocalClock(&localReading);
    try {
        double difference = RecordToSerial(localReading) - RecordToSerial(utcReading);
        UtcOffsetDays = static_cast<double>(Round(difference * MinutesPerDay)) / MinutesPerDay;
    } catch (const ConversionError &) {
        UtcOffsetDays = 0;
    }
}

// A fresh reading of the local clock, to the millisecond, with its weekday;
// one that cannot be read as a date leaves the saved texts as they were.
void CaptureNow() {
    SYSTEMTIME moment{};
    ReadLocalClock(&moment);
    try {
        moment.wDayOfWeek = static_cast<WORD>(RecordWeekday(moment));  // checks every field
    } catch (const ConversionError &) {
        return;
    }
    TextBuffer date = TextOver(SavedLocalDate);
    FormatDate(date, moment);
    TextBuffer time = TextOver(SavedLocalTime);
    FormatTime(time, moment);
}

namespace {

// The host's clipboard call, made in the host's floating-point state.
int ZV_STDCALL CopyThroughHost(const char *text) { return CallHost(HostFunctions.CopyToClipboard, text); }

}  // namespace

// Without the host's clipboard call the context has none either.
ConverterContext ModuleContext() {
    FARSTDCOPYTOCLIPBOARD copy = HostFunctions.CopyToClipboard != nullptr ? CopyThroughHost : nullptr;
    return ConverterContext{ConverterItems, UtcOffsetDays, SavedLocalDate, SavedLocalTime, CaptureNow, copy};
}
