// The batch host as a whole process: one million Julian Days on standard
// input, TSV on standard output, single thread (target: at most 0.25 s; with
// --ephemeris at most 2.5 s), and,
// in the same run, the peers' astropy + jdcal script on the same million
// instants (UTC date and time, Julian-calendar date, decimal year). The
// benchmarks run interleaved at random, several times each; the minimum of
// each is reported and their ratio printed at the end.
//
//   zv_bench_convert [google-benchmark options]
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

extern char **environ;

namespace {

constexpr int InstantCount = 1000000;
const std::string InputPath = ZV_BENCH_SCRATCH "/jd-1m.txt";

// One million Julian Days between 1800 and 2100, four decimals, from a fixed
// seed: the same file for every program and every run.
void WriteInput() {
    std::FILE *file = std::fopen(InputPath.c_str(), "wb");
    if (file == nullptr) return;
    std::uint64_t state = 0x5A56;
    for (int i = 0; i < InstantCount; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        double unit = static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
        std::fprintf(file, "%.4f\n", 2378496.5 + unit * 109573.0);
    }
    std::fclose(file);
}

// Runs argv with standard input from InputPath and standard output and
// error to /dev/null; returns the exit status, or -1 when it could not run.
int RunProcess(const std::vector<std::string> &arguments) {
    std::vector<char *> argv;
    for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, InputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void TimeProcess(benchmark::State &state, const std::vector<std::string> &arguments) {
    for (auto _ : state) {
        int status = RunProcess(arguments);
        if (status != 0) {
            state.SkipWithError(("exit status " + std::to_string(status) + " from " + arguments[0]).c_str());
            break;
        }
    }
    state.counters["instants_per_s"] = benchmark::Counter(InstantCount, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ZentrovelConvert(benchmark::State &state) {
    TimeProcess(state, {ZV_ZENTROVEL, "convert", "--from", "jd", "--format", "tsv"});
}

// The same with the Sun's P, B0, L0 and radius for every line (target: at
// most 2.5 s).
void BM_ZentrovelConvertEphemeris(benchmark::State &state) {
    TimeProcess(state, {ZV_ZENTROVEL, "convert", "--from", "jd", "--format", "tsv", "--ephemeris"});
}

void BM_AstropyJdcal(benchmark::State &state) {
    TimeProcess(state, {ZV_PYTHON, ZV_SOURCE_DIR "/bench/convert/astropy_jdcal.py"});
}

double Minimum(const std::vector<double> &values) { return *std::min_element(values.begin(), values.end()); }

// Whole processes: the parent waits, so wall-clock time is what counts.
BENCHMARK(BM_ZentrovelConvert)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->ComputeStatistics("min", Minimum);
BENCHMARK(BM_ZentrovelConvertEphemeris)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->ComputeStatistics("min", Minimum);
BENCHMARK(BM_AstropyJdcal)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->ComputeStatistics("min", Minimum);

// Keeps the minimum of the repetitions of every benchmark.
class MinimumReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "min" || run.error_occurred) continue;
            minimum[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> minimum;  // milliseconds
};

}  // namespace

int main(int argc, char **argv) {
    // Defaults: five repetitions each, interleaved at random; the command
    // line may override them.
    std::vector<char *> arguments(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    arguments.insert(arguments.begin() + 1, {repetitions.data(), interleaving.data(), aggregates.data()});
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    WriteInput();

    MinimumReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto ours = reporter.minimum.find("BM_ZentrovelConvert");
    auto peers = reporter.minimum.find("BM_AstropyJdcal");
    if (ours != reporter.minimum.end()) {
        std::printf("\nzentrovel convert, %d JD lines to TSV: %.0f ms (min), target 250 ms\n", InstantCount,
                    ours->second);
    }
    auto withEphemeris = reporter.minimum.find("BM_ZentrovelConvertEphemeris");
    if (withEphemeris != reporter.minimum.end()) {
        std::printf("zentrovel convert --ephemeris, the same: %.0f ms (min), target 2500 ms", withEphemeris->second);
        if (ours != reporter.minimum.end()) {
            std::printf("; the ephemeris columns %.0f ms of it", withEphemeris->second - ours->second);
        }
        std::printf("\n");
    }
    if (ours != reporter.minimum.end() && peers != reporter.minimum.end() && ours->second > 0) {
        std::printf("astropy + jdcal, the same instants: %.0f ms (min); ratio %.1f\n", peers->second,
                    peers->second / ours->second);
    }
    return 0;
}
