// The lattice rebuild with every stage of the look active, on the calling
// thread alone and on the worker pool, alternating within one run so that
// both sides see the same machine. Reports the median of each side and
// their ratio.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "bench_look.h"
#include "engine/look_model.h"
#include "engine/resource_luts.h"

namespace hv1::bench {

namespace {

double median(std::vector<double> samples)
{
    if (samples.empty())
        return 0.0;
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

look_settings full_look()
{
    look_settings settings = default_look_settings();
    for (const auto& [name, value] : full_look_settings())
        set_look_setting(settings, name, value);
    return settings;
}

void rebuild_calling_vs_pool(benchmark::State& state)
{
    static const velmora_luts luts; // the resource lattices next to the executable
    const look_resources resources = look_tables::shared().resources(&luts);
    const look_settings settings = full_look();
    lattice lut = identity_lattice();
    if (luts.by_index(0) == lut) {
        state.SkipWithError("no resource lattices next to the executable");
        return;
    }

    // Starts the pool's threads before anything is timed.
    rebuild_look(settings, resources, lut, rebuild_threads::pool);

    using clock = std::chrono::steady_clock;
    auto timed = [&](rebuild_threads threads) {
        const clock::time_point start = clock::now();
        rebuild_look(settings, resources, lut, threads);
        benchmark::ClobberMemory();
        return std::chrono::duration<double, std::micro>(clock::now() - start).count();
    };

    std::vector<double> alone;
    std::vector<double> pooled;
    alone.reserve(static_cast<std::size_t>(state.max_iterations));
    pooled.reserve(static_cast<std::size_t>(state.max_iterations));
    bool pool_first = false;
    for (auto _ : state) {
        double a = 0.0;
        double p = 0.0;
        if (pool_first) {
            p = timed(rebuild_threads::pool);
            a = timed(rebuild_threads::calling);
        } else {
            a = timed(rebuild_threads::calling);
            p = timed(rebuild_threads::pool);
        }
        pool_first = !pool_first;
        alone.push_back(a);
        pooled.push_back(p);
        state.SetIterationTime((a + p) * 1e-6);
    }

    const double alone_median = median(alone);
    const double pooled_median = median(pooled);
    state.counters["1_thread_us"] = alone_median;
    state.counters["pool_us"] = pooled_median;
    state.counters["pool_threads"] = static_cast<double>(std::thread::hardware_concurrency());
    state.counters["speedup"] = pooled_median > 0.0 ? alone_median / pooled_median : 0.0;
}

} // namespace

// One iteration is one rebuild of each kind; the reported time is their sum.
BENCHMARK(rebuild_calling_vs_pool)
    ->Name("rebuild/every_stage_active/calling_vs_pool")
    ->UseManualTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMicrosecond);

} // namespace hv1::bench
