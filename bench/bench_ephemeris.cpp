// Speed of the Sun's physical ephemeris (hosts/ephemeris) on the 2000
// instants of tests/data/reference/ephemeris_sunpy.tsv, one instant per
// iteration; bench/sunpy_ephemeris.py times SunPy on the same instants and
// prints the ratio. Target: SunEphemeris at most 2 µs.
//
// The split: UtcToDynamical (ERFA's UTC to TAI to TT, and TDB), the Earth
// from the table, and the rest of SunEphemeris (the vectors, precession and
// nutation, aberration). Beside them ERFA's eraEpv00 and eraDtdb, the full
// series that the table and the two-term TDB stand in for.
#ifdef ZV_HAVE_EPHEMERIS
#include <benchmark/benchmark.h>

#include <erfa.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EarthOrbit.h"
#include "SolarEphemeris.h"

namespace {

const std::vector<double> &ReferenceInstants() {
    // clang-format off
    static const std::vector<double> instants = [] {
        std::vector<double> jd;
        std::ifstream in(ZV_TEST_DATA_DIR "/reference/ephemeris_sunpy.tsv");
        std::string line;
        std::getline(in, line);  // header
        while (std::getline(in, line)) jd.push_back(std::stod(line));
        if (jd.empty()) std::fprintf(stderr, "bench_ephemeris: no reference instants\n");
        return jd;
    }();
    // clang-format on
    return instants;
}

// The TDB instants of the same UTC instants.
const std::vector<DynamicalTime> &ReferenceTimes() {
    // clang-format off
    static const std::vector<DynamicalTime> times = [] {
        std::vector<DynamicalTime> out;
        for (double jd : ReferenceInstants()) {
            DynamicalTime time{};
            if (UtcToDynamical(jd, 0.0, time)) out.push_back(time);
        }
        return out;
    }();
    // clang-format on
    return times;
}

void BM_SunEphemeris(benchmark::State &state) {
    const auto &instants = ReferenceInstants();
    std::size_t i = 0;
    for (auto _ : state) {
        SolarEphemeris ephemeris;
        benchmark::DoNotOptimize(SunEphemeris(instants[i], 0.0, ephemeris));
        benchmark::DoNotOptimize(ephemeris);
        if (++i == instants.size()) i = 0;
    }
}
BENCHMARK(BM_SunEphemeris);

void BM_UtcToDynamical(benchmark::State &state) {
    const auto &instants = ReferenceInstants();
    std::size_t i = 0;
    for (auto _ : state) {
        DynamicalTime time;
        benchmark::DoNotOptimize(UtcToDynamical(instants[i], 0.0, time));
        benchmark::DoNotOptimize(time);
        if (++i == instants.size()) i = 0;
    }
}
BENCHMARK(BM_UtcToDynamical);

void BM_EarthFromTable(benchmark::State &state) {
    const auto &times = ReferenceTimes();
    std::size_t i = 0;
    for (auto _ : state) {
        double position[3], velocity[3];
        benchmark::DoNotOptimize(EarthFromTable(times[i].tdb1, times[i].tdb2, position, velocity));
        benchmark::DoNotOptimize(position);
        benchmark::DoNotOptimize(velocity);
        if (++i == times.size()) i = 0;
    }
}
BENCHMARK(BM_EarthFromTable);

void BM_Erfa_eraEpv00(benchmark::State &state) {
    const auto &times = ReferenceTimes();
    std::size_t i = 0;
    for (auto _ : state) {
        double heliocentric[2][3], barycentric[2][3];
        benchmark::DoNotOptimize(eraEpv00(times[i].tdb1, times[i].tdb2, heliocentric, barycentric));
        benchmark::DoNotOptimize(heliocentric);
        if (++i == times.size()) i = 0;
    }
}
BENCHMARK(BM_Erfa_eraEpv00);

void BM_Erfa_eraDtdb(benchmark::State &state) {
    const auto &times = ReferenceTimes();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(eraDtdb(times[i].tt1, times[i].tt2, 0.0, 0.0, 0.0, 0.0));
        if (++i == times.size()) i = 0;
    }
}
BENCHMARK(BM_Erfa_eraDtdb);

}  // namespace
#endif
