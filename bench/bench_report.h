#pragma once

// The frame throughput counters of the Google Benchmark runs.

#include <benchmark/benchmark.h>

#include "bench_look.h"

namespace hv1::bench {

// Items (pixels) per second, and the same in millions ("Mpixel", shown as a rate).
inline void count_frame_pixels(benchmark::State& state)
{
    const auto pixels = static_cast<std::int64_t>(frame_width * frame_height);
    state.SetItemsProcessed(state.iterations() * pixels);
    state.counters["Mpixel"] = benchmark::Counter(
        static_cast<double>(pixels) * static_cast<double>(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

} // namespace hv1::bench
