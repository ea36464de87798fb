// Speed of the calendar core against ERFA's counterparts on the same dates,
// and of the real-number field texts. Each benchmark converts one input per
// iteration, cycling through a fixed set, so its time is the time per call.
//
//   DateToJD    vs eraCal2jd (date only) and eraDtf2d (date and time)
//   JDToDate    vs eraJd2cal (date and day fraction) and eraD2dtf (to ms)
//   JDToCarRot, FormatText("%13.4f"), the field texts of a recalculation,
//   ParseReal, ParseRealAsDouble
//
// Input sets: "modern" instants of years 1000..2100; "wide" of -4713..32767,
// which ERFA also takes; "full" of -32768..32767, the converter's range. ERFA
// refuses years before -4799, so "full" has no ERFA run of its own: its times
// are held against ERFA's on "wide". The target is a ratio of at most 1 for
// DateToJD against eraCal2jd and JDToDate against eraJd2cal on every set.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fields/FieldText.h"
#include "mCalendar/mCalendar.h"

#ifdef ZV_HAVE_ERFA
#include <erfa.h>
#endif

namespace {

constexpr std::size_t InputCount = 4096;  // a power of two: the index wraps by mask

enum InputSet { Modern, Wide, Full };

// A small deterministic generator, so every run times the same inputs.
struct Lcg {
    std::uint64_t state;
    std::uint32_t Next(std::uint32_t bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>((state >> 33) % bound);
    }
};

int FirstYear(InputSet set) { return set == Modern ? 1000 : set == Wide ? -4713 : -32768; }
int LastYear(InputSet set) { return set == Modern ? 2100 : 32767; }

const std::vector<SYSTEMTIME> &Records(InputSet set) {
    static std::vector<SYSTEMTIME> sets[3];
    std::vector<SYSTEMTIME> &records = sets[set];
    if (records.empty()) {
        Lcg random{0x5eed0000u + static_cast<unsigned>(set)};
        const int first = FirstYear(set);
        const auto span = static_cast<std::uint32_t>(LastYear(set) - first + 1);
        for (std::size_t i = 0; i < InputCount; ++i) {
            SYSTEMTIME r{};
            const int year = first + static_cast<int>(random.Next(span));
            r.wYear = static_cast<WORD>(static_cast<std::int16_t>(year));
            r.wMonth = static_cast<WORD>(1 + random.Next(12));
            const bool leap = IsGregorianLeap(year);
            r.wDay = static_cast<WORD>(1 + random.Next(MonthDays[leap ? 1 : 0][r.wMonth - 1]));
            r.wHour = static_cast<WORD>(random.Next(24));
            r.wMinute = static_cast<WORD>(random.Next(60));
            r.wSecond = static_cast<WORD>(random.Next(60));
            r.wMilliseconds = static_cast<WORD>(random.Next(1000));
            records.push_back(r);
        }
    }
    return records;
}

const std::vector<double> &JulianDays(InputSet set) {
    static std::vector<double> sets[3];
    std::vector<double> &days = sets[set];
    if (days.empty()) {
        for (const SYSTEMTIME &r : Records(set)) days.push_back(DateToJD(r));
    }
    return days;
}

void BM_DateToJD(benchmark::State &state) {
    const std::vector<SYSTEMTIME> &records = Records(static_cast<InputSet>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DateToJD(records[i]));
        i = (i + 1) & (InputCount - 1);
    }
}

void BM_JDToDate(benchmark::State &state) {
    const std::vector<double> &days = JulianDays(static_cast<InputSet>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(JDToDate(days[i]));
        i = (i + 1) & (InputCount - 1);
    }
}

void BM_JDToCarRot(benchmark::State &state) {
    const std::vector<double> &days = JulianDays(static_cast<InputSet>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(JDToCarRot(days[i]));
        i = (i + 1) & (InputCount - 1);
    }
}

void BM_FormatText(benchmark::State &state) {
    const std::vector<double> &days = JulianDays(Modern);
    std::size_t i = 0;
    char text[64];
    for (auto _ : state) {
        TextBuffer out = TextOver(text);
        FormatText(out, "%13.4f", {days[i]});
        benchmark::DoNotOptimize(text[0]);
        i = (i + 1) & (InputCount - 1);
    }
}

// The field texts of one recalculation, of varied instants: the three
// reals as the dialog writes them ("%13.4f", "%10.4f", "%11.5f"), the
// longitude and a sunspot number ("%3d"), a date and a time.
void BM_FieldTexts(benchmark::State &state) {
    struct Fields {
        double jd, rotation, year;
        std::int32_t longitude;
        SYSTEMTIME record;
    };
    std::vector<Fields> inputs;
    for (const SYSTEMTIME &record : Records(Modern)) {
        const double jd = DateToJD(record);
        const double rotation = JDToCarRot(jd);
        inputs.push_back({jd, rotation, JDToYear(jd), static_cast<std::int32_t>(jd) % 360, record});
    }
    std::size_t i = 0;
    char text[64];
    for (auto _ : state) {
        const Fields &fields = inputs[i];
        TextBuffer out = TextOver(text);
        FormatReal(out, fields.jd, 13, 4);
        FormatReal(out, fields.rotation, 10, 4);
        FormatReal(out, fields.year, 11, 5);
        FormatInteger(out, fields.longitude, 3, -1);
        FormatInteger(out, fields.longitude / 3, 3, -1);
        FormatDate(out, fields.record);
        FormatTime(out, fields.record);
        benchmark::DoNotOptimize(text[0]);
        i = (i + 1) & (InputCount - 1);
    }
}

// The modern Julian Days as the Julian Day field shows them ("%13.4f").
std::vector<std::string> JulianDayFieldTexts() {
    std::vector<std::string> texts;
    char text[64];
    for (double jd : JulianDays(Modern)) {
        TextBuffer out = TextOver(text);
        FormatText(out, "%13.4f", {jd});
        texts.emplace_back(TextOf(out));
    }
    return texts;
}

void BM_ParseReal(benchmark::State &state) {
    const std::vector<std::string> texts = JulianDayFieldTexts();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseReal(texts[i]));
        i = (i + 1) & (InputCount - 1);
    }
}

BENCHMARK(BM_DateToJD)->ArgName("set")->Arg(Modern)->Arg(Wide)->Arg(Full);
BENCHMARK(BM_JDToDate)->ArgName("set")->Arg(Modern)->Arg(Wide)->Arg(Full);
BENCHMARK(BM_JDToCarRot)->ArgName("set")->Arg(Modern)->Arg(Full);
// The same texts read as the engine reads a field: straight to double.
void BM_ParseRealAsDouble(benchmark::State &state) {
    const std::vector<std::string> texts = JulianDayFieldTexts();
    std::size_t i = 0;
    double value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseRealAsDouble(texts[i], value));
        benchmark::DoNotOptimize(value);
        i = (i + 1) & (InputCount - 1);
    }
}

BENCHMARK(BM_FormatText);
BENCHMARK(BM_FieldTexts);
BENCHMARK(BM_ParseReal);
BENCHMARK(BM_ParseRealAsDouble);

#ifdef ZV_HAVE_ERFA

void BM_eraCal2jd(benchmark::State &state) {
    const std::vector<SYSTEMTIME> &records = Records(static_cast<InputSet>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        const SYSTEMTIME &r = records[i];
        double djm0 = 0.0;
        double djm = 0.0;
        benchmark::DoNotOptimize(eraCal2jd(static_cast<std::int16_t>(r.wYear), r.wMonth, r.wDay, &djm0, &djm));
        benchmark::DoNotOptimize(djm0 + djm);
        i = (i + 1) & (InputCount - 1);
    }
}

void BM_eraDtf2d(benchmark::State &state) {
    const std::vector<SYSTEMTIME> &records = Records(static_cast<InputSet>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        const SYSTEMTIME &r = records[i];
        double d1 = 0.0;
        double d2 = 0.0;
        // A scale other than "UTC": plain 86 400-second days.
        benchmark::DoNotOptimize(eraDtf2d("TAI", static_cast<std::int16_t>(r.wYear), r.wMonth, r.wDay, r.wHour,
                                          r.wMinute, r.wSecond + r.wMilliseconds / 1000.0, &d1, &d2));
        benchmark::DoNotOptimize(d1 + d2);
        i = (i + 1) & (InputCount - 1);
    }
}

void BM_eraJd2cal(benchmark::State &state) {
    const std::vector<double> &days = JulianDays(static_cast<InputSet>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        int year = 0;
        int month = 0;
        int day = 0;
        double fraction = 0.0;
        benchmark::DoNotOptimize(eraJd2cal(days[i], 0.0, &year, &month, &day, &fraction));
        benchmark::DoNotOptimize(year + month + day + fraction);
        i = (i + 1) & (InputCount - 1);
    }
}

void BM_eraD2dtf(benchmark::State &state) {
    const std::vector<double> &days = JulianDays(static_cast<InputSet>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        int year = 0;
        int month = 0;
        int day = 0;
        int fields[4] = {0, 0, 0, 0};
        benchmark::DoNotOptimize(eraD2dtf("TAI", 3, days[i], 0.0, &year, &month, &day, fields));
        benchmark::DoNotOptimize(year + month + day + fields[3]);
        i = (i + 1) & (InputCount - 1);
    }
}

BENCHMARK(BM_eraCal2jd)->ArgName("set")->Arg(Modern)->Arg(Wide);
BENCHMARK(BM_eraDtf2d)->ArgName("set")->Arg(Modern)->Arg(Wide);
BENCHMARK(BM_eraJd2cal)->ArgName("set")->Arg(Modern)->Arg(Wide);
BENCHMARK(BM_eraD2dtf)->ArgName("set")->Arg(Modern)->Arg(Wide);

#endif

}  // namespace
