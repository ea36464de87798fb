// The benchmark program's count of allocations through operator new.
#pragma once

#include <benchmark/benchmark.h>

// Allocations made so far by the whole program.
extern long long AllocationCount;

// Reports the allocations made since countBefore per iteration of state's
// loop, as the counter "allocs": 0 for a path that never allocates.
inline void ReportAllocations(benchmark::State &state, long long countBefore) {
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs"] = iterations > 0 ? static_cast<double>(AllocationCount - countBefore) / iterations : 0;
}
