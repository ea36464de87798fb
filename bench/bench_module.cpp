// The module's own paths: one recalculation from a typed Julian Day, and
// the whole startup with a full sunspot file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fields/Sunspot.h"
#include "shell/ModuleState.h"

namespace {

// Every field derived and written: the dialog's commonest path.
void BM_RecalculateJulianDay(benchmark::State &state) {
    LoadSunspotTable(ZV_SOURCE_DIR "/data/Zentrovel.so");  // the shipped table
    FarDialogItem items[ConverterItemCount]{};
    ConverterContext context{items, 0.125, "05.01. 2000", "07:05", nullptr, nullptr};
    std::strcpy(items[ItemJD].Data, " 2451545.0000");
    for (auto _ : state) {
        Recalculate(context, ItemJD);
        benchmark::DoNotOptimize(items[ItemWolf].Data[0]);
    }
    if (std::strcmp(items[ItemDateUTC].Data, "01.01. 2000") != 0) state.SkipWithError("wrong result");
}
BENCHMARK(BM_RecalculateJulianDay);

// As above, with a full table of 3000 records that lacks the year sought:
// the lookup's one pass goes through every slot.
void BM_RecalculateJulianDayFullTable(benchmark::State &state) {
    SunspotTable.count = SunspotSlots;
    for (int i = 0; i < SunspotSlots; ++i) SunspotTable.slots[i] = {5000 + i, i};
    FarDialogItem items[ConverterItemCount]{};
    ConverterContext context{items, 0.125, "05.01. 2000", "07:05", nullptr, nullptr};
    std::strcpy(items[ItemJD].Data, " 2451545.0000");
    for (auto _ : state) {
        Recalculate(context, ItemJD);
        benchmark::DoNotOptimize(items[ItemWolf].Data[0]);
    }
}
BENCHMARK(BM_RecalculateJulianDayFullTable);

// A Julian-calendar date typed and read back.
void BM_RecalculateJulianCalendarDate(benchmark::State &state) {
    SunspotTable.count = 0;
    FarDialogItem items[ConverterItemCount]{};
    ConverterContext context{items, 0.125, "05.01. 2000", "07:05", nullptr, nullptr};
    std::strcpy(items[ItemDateJul].Data, "29.02. 1900");
    std::strcpy(items[ItemTimeUTC].Data, "12:00");
    for (auto _ : state) {
        Recalculate(context, ItemDateJul);
        benchmark::DoNotOptimize(items[ItemWolf].Data[0]);
    }
}
BENCHMARK(BM_RecalculateJulianCalendarDate);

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
