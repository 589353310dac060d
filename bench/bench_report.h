#pragma once

// What the benchmarks report: the frame throughput counters, and the names
// of the two runs that the summary after the run compares.

#include <benchmark/benchmark.h>

#include "bench_look.h"

namespace hv1::bench {

inline constexpr const char* transform_benchmark_name = "transform_pixel/component_interface";
inline constexpr const char* ocio_benchmark_name = "opencolorio/file_transform_cube_linear_cpu";

// Items (pixels) per second, and the same in millions ("Mpixel", shown as a rate).
inline void count_frame_pixels(benchmark::State& state)
{
    const auto pixels = static_cast<std::int64_t>(frame_width * frame_height);
    state.SetItemsProcessed(state.iterations() * pixels);
    state.counters["Mpixel"] = benchmark::Counter(
        static_cast<double>(pixels) * static_cast<double>(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

} // namespace hv1::bench
