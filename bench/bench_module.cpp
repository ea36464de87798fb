// The module's own paths: a recalculation from a typed Julian Day or
// Julian-calendar date, the same split into its reading, calendar and text
// parts, the clipboard export, the building of the items for an opening,
// and the whole startup with a full sunspot file. Each path also reports
// its allocations per run ("allocs"): the dialog's paths make none.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CountingNew.h"
#include "engine/ItemText.h"
#include "fields/FieldText.h"
#include "fields/Sunspot.h"
#include "mCalendar/mCalendar.h"
#include "shell/ModuleState.h"

namespace {

constexpr double OffsetDays = 0.125;

// The shipped table, 313 years from 1700: a table by year.
void LoadShippedTable() { LoadSunspotTable(ZV_SOURCE_DIR "/data/Zentrovel.so"); }

// 3000 records that lack the year sought, spread by step years: a span of
// 3000 years for step 1 (a table by year), 30000 for step 10 (bisection).
void LoadFullTable(int step) {
    SunspotTable.count = SunspotSlots;
    for (int i = 0; i < SunspotSlots; ++i) SunspotTable.slots[i] = {5000 + step * i, i};
    IndexSunspotRecords(SunspotTable);
}

int IgnoreClipboard(const char *text) {
    benchmark::DoNotOptimize(text[0]);
    return 1;
}

// Recalculates from the item at index with its text set to text, over and
// over: every field derived and written, the dialog's commonest path.
void RunRecalculation(benchmark::State &state, int index, const char *text, const char *want) {
    FarDialogItem items[ConverterItemCount]{};
    ConverterContext context{items, OffsetDays, "05.01. 2000", "07:05", nullptr, nullptr};
    std::strcpy(items[index].Data, text);
    std::strcpy(items[ItemTimeUTC].Data, "12:00");
    const long long before = AllocationCount;
    for (auto _ : state) {
        Recalculate(context, index);
        benchmark::DoNotOptimize(items[ItemWolf].Data[0]);
    }
    ReportAllocations(state, before);
    if (std::strcmp(items[ItemDateUTC].Data, want) != 0) state.SkipWithError("wrong result");
}

void BM_RecalculateJulianDay(benchmark::State &state) {
    LoadShippedTable();
    RunRecalculation(state, ItemJD, " 2451545.0000", "01.01. 2000");
}
BENCHMARK(BM_RecalculateJulianDay);

// As above with a full table of 3000 records, spanning 3000 years (arg 1)
// or 30000 (arg 10).
void BM_RecalculateJulianDayFullTable(benchmark::State &state) {
    LoadFullTable(static_cast<int>(state.range(0)));
    RunRecalculation(state, ItemJD, " 2451545.0000", "01.01. 2000");
}
BENCHMARK(BM_RecalculateJulianDayFullTable)->ArgName("step")->Arg(1)->Arg(10);

// A Julian-calendar date typed and read back.
void BM_RecalculateJulianCalendarDate(benchmark::State &state) {
    LoadShippedTable();
    RunRecalculation(state, ItemDateJul, "29.02. 1900", "13.03. 1900");
}
BENCHMARK(BM_RecalculateJulianCalendarDate);

// ---- BM_RecalculateJulianDay in parts ---------------------------------------

// Reading: the Julian Day field's text as the double the engine keeps.
void BM_RecalculatePartReading(benchmark::State &state) {
    FarDialogItem item{};
    std::strcpy(item.Data, " 2451545.0000");
    double jd = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseRealAsDouble(ItemText(item), jd));
        benchmark::DoNotOptimize(jd);
    }
}
BENCHMARK(BM_RecalculatePartReading);

// The calendar: the UTC and local records, the Julian-calendar date, the rotation,
// the fractional year and the sunspot number of one instant.
void BM_RecalculatePartCalendar(benchmark::State &state) {
    LoadShippedTable();
    double jd = 2451545.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(jd);
        const DecodedInstant utc = JDToDecodedInstant(jd);
        const SYSTEMTIME local = JDToDecodedInstant(jd + OffsetDays).record;
        const CivilDate julian = JulianDateOfDecoded(utc);
        const double rotation = JDToCarRot(jd);
        const std::int32_t year = static_cast<std::int16_t>(utc.record.wYear);
        benchmark::DoNotOptimize(CentralMeridianLongitude(rotation));
        benchmark::DoNotOptimize(JDToYearOfDecoded(jd, year));
        benchmark::DoNotOptimize(LookupSunspot(year));
        benchmark::DoNotOptimize(local.wDay + julian.day);
    }
}
BENCHMARK(BM_RecalculatePartCalendar);

// The texts: the twelve fields written into their items as the
// recalculation writes them, weekdays included.
void BM_RecalculatePartTexts(benchmark::State &state) {
    FarDialogItem items[ConverterItemCount]{};
    const double jd = 2451545.0;
    const SYSTEMTIME utc = JDToDate(jd);
    const SYSTEMTIME local = JDToDate(jd + OffsetDays);
    const SYSTEMTIME julian = ToJulianCalendar(utc);
    const double rotation = JDToCarRot(jd);
    const std::int32_t longitude = CentralMeridianLongitude(rotation);
    const double year = JDToYear(jd);
    const std::int32_t sunspot = 120;
    const auto real = [&](int index, double value, int width, int precision) {
        TextBuffer text = ItemTextBuffer(items[index]);
        FormatReal(text, value, width, precision);
    };
    const auto integer = [&](int index, std::int32_t value) {
        TextBuffer text = ItemTextBuffer(items[index]);
        FormatInteger(text, value, 3, -1);
    };
    const auto weekday = [&](int index, const SYSTEMTIME &record) {
        char text[] = "(   )";
        std::memcpy(text + 1, FormatWeekday(record).data(), 3);
        SetItemText(items[index], text);
    };
    const long long before = AllocationCount;
    for (auto _ : state) {
        TextBuffer date = ItemTextBuffer(items[ItemDateUTC]);
        FormatDate(date, utc);
        TextBuffer time = ItemTextBuffer(items[ItemTimeUTC]);
        FormatTime(time, utc);
        weekday(ItemDowUTC, utc);
        date = ItemTextBuffer(items[ItemDateLoc]);
        FormatDate(date, local);
        time = ItemTextBuffer(items[ItemTimeLoc]);
        FormatTime(time, local);
        weekday(ItemDowLoc, local);
        date = ItemTextBuffer(items[ItemDateJul]);
        FormatDate(date, julian);
        real(ItemJD, jd, 13, 4);
        real(ItemCarRot, rotation, 10, 4);
        integer(ItemCMLong, longitude);
        real(ItemYear, year, 11, 5);
        integer(ItemWolf, sunspot);
        benchmark::DoNotOptimize(items[ItemWolf].Data[0]);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_RecalculatePartTexts);

// ---- The clipboard export and an opening ------------------------------------

// "&Copy" after a recalculation: the seven lines handed to the host.
void BM_CopyExport(benchmark::State &state) {
    LoadShippedTable();
    FarDialogItem items[ConverterItemCount]{};
    ConverterContext context{items, OffsetDays, "05.01. 2000", "07:05", nullptr, IgnoreClipboard};
    for (int i = 1; i <= ItemWolf; ++i) items[i].Y1 = i;
    std::strcpy(items[ItemJD].Data, " 2451545.0000");
    Recalculate(context, ItemJD);
    const long long before = AllocationCount;
    for (auto _ : state) {
        Recalculate(context, ItemCopy);
        benchmark::DoNotOptimize(items[ItemWolf].Data[0]);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_CopyExport);

// What an opening does before it shows the dialog: the 24 items built anew
// and every field derived from the remembered local date and time.
void BM_BuildConverterItems(benchmark::State &state) {
    LoadShippedTable();
    std::memcpy(SavedLocalDate, "05.01. 2000", 12);
    std::memcpy(SavedLocalTime, "07:05", 6);
    UtcOffsetDays = OffsetDays;
    const long long before = AllocationCount;
    for (auto _ : state) {
        BuildConverterItems();
        Recalculate(ModuleContext(), ItemDateLoc);
        benchmark::DoNotOptimize(ConverterItems[ItemWolf].Data[0]);
    }
    ReportAllocations(state, before);
    if (std::strcmp(ConverterItems[ItemDateUTC].Data, "05.01. 2000") != 0) state.SkipWithError("wrong result");
}
BENCHMARK(BM_BuildConverterItems);

// ---- The startup ------------------------------------------------------------

// SetStartupInfo from the copy of the startup record to the copy of the
// host's functions, with a "yearly.plt" of 3000 records beside the module.
void BM_SetStartupInfoFullFile(benchmark::State &state) {
    char folder[] = "/tmp/zv_bench_XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string dataPath = std::string(folder) + "/yearly.plt";
    std::FILE *file = std::fopen(dataPath.c_str(), "wb");
    for (int i = 0; i < SunspotSlots; ++i) std::fprintf(file, "%d %d.%d\r\n", i - 1000, i % 300, i % 10);
    std::fclose(file);

    static FarStandardFunctions functions{};
    PluginStartupInfo info{};
    std::snprintf(info.ModuleName, sizeof info.ModuleName, "%s/Zentrovel.so", folder);
    info.FSF = &functions;
    for (auto _ : state) {
        SetStartupInfo(&info);
        benchmark::DoNotOptimize(SunspotTable.count);
    }
    if (SunspotTable.count != SunspotSlots) state.SkipWithError("table not full");
    std::remove(dataPath.c_str());
    rmdir(folder);
}
BENCHMARK(BM_SetStartupInfoFullFile)->Unit(benchmark::kMicrosecond);

}  // namespace
