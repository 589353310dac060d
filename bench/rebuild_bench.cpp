// One lattice rebuild with every stage of the look active, as a render
// set-up (event 5) triggers it after the user changed the look: each
// iteration sets another variant of the full look first (untimed), so that
// the rebuild cannot reuse anything. On all threads of the worker pool, and
// with the pool capped to the calling thread.

#include <benchmark/benchmark.h>

#include "bench_look.h"
#include "dispatch_limit.h"

namespace hv1::bench {

namespace {

void rebuild_full_look(benchmark::State& state, std::size_t threads)
{
    const std::shared_ptr<icomponent_v1> effect = make_graded_effect();
    icomponent_v1& component = *effect;
    const event setup = render_setup_event();
    const dispatch_limit limit(threads);
    unsigned variant = 0;
    for (auto _ : state) {
        state.PauseTiming();
        set_full_look_variant(component, ++variant);
        state.ResumeTiming();
        component.notify(setup);
        benchmark::ClobberMemory();
    }
}

} // namespace

// Wall-clock time: the stages may run on the pool's threads.
BENCHMARK_CAPTURE(rebuild_full_look, all_threads, 0)
    ->Name("rebuild/every_stage_active/all_threads")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(rebuild_full_look, one_thread, 1)
    ->Name("rebuild/every_stage_active/1_thread")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace hv1::bench
