// One lattice rebuild with every stage of the look active, as a render
// set-up (event 5) triggers it.

#include <benchmark/benchmark.h>

#include "bench_look.h"

namespace hv1::bench {

namespace {

void rebuild_full_look(benchmark::State& state)
{
    const std::shared_ptr<icomponent_v1> effect = make_graded_effect();
    icomponent_v1& component = *effect;
    const event setup = render_setup_event();
    for (auto _ : state) {
        component.notify(setup);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(rebuild_full_look)->Name("rebuild/every_stage_active")->Unit(benchmark::kMicrosecond);

} // namespace hv1::bench
