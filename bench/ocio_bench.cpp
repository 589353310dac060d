// The same composed lattice applied by OpenColorIO (ocio_lookup.h) to the
// same frame, one thread, RGBA float.

#include <benchmark/benchmark.h>

#include <stdexcept>

#include "bench_look.h"
#include "bench_report.h"
#include "ocio_lookup.h"

namespace OCIO = OCIO_NAMESPACE;

namespace hv1::bench {

namespace {

// Builds the processor from the effect's lattice after the render setup event. It checks once that
// the output agrees with the effect's own per-pixel result, and only then times apply over the
// whole UHD frame.
void opencolorio_file_transform(benchmark::State& state)
{
    const std::shared_ptr<icomponent_v1> effect = make_graded_effect();
    effect->notify(render_setup_event());
    const std::vector<argb_float>& frame = uhd_frame();

    OCIO::ConstCPUProcessorRcPtr cpu;
    // A failed .cube write and an OpenColorIO error both arrive as runtime_error, so either one
    // skips the benchmark instead of aborting it.
    try {
        cpu = ocio_processor_for(*effect);
    } catch (const std::runtime_error& e) {
        state.SkipWithError(e.what());
        return;
    }

    const auto width = static_cast<long>(frame_width);
    const auto height = static_cast<long>(frame_height);
    std::vector<float> in = to_rgba(frame);
    std::vector<float> out(in.size());
    OCIO::PackedImageDesc src(in.data(), width, height, 4);
    OCIO::PackedImageDesc dst(out.data(), width, height, 4);

    // Once, untimed: OpenColorIO must give our own result on this frame.
    cpu->apply(src, dst);
    const float difference = largest_difference(*effect, frame, out);
    // Written as a negated comparison so that a NaN difference would also skip. largest_difference
    // already turns NaN into infinity.
    if (!(difference <= same_lattice_tolerance)) {
        state.SkipWithError("OpenColorIO's result differs from ours: not the same lattice");
        return;
    }

    for (auto _ : state) {
        cpu->apply(src, dst);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    count_frame_pixels(state);
    // The accepted deviation is reported beside the timing.
    state.counters["max_diff"] = difference;
}

} // namespace

BENCHMARK(opencolorio_file_transform)->Name("opencolorio/file_transform_cube_linear_cpu")->Unit(benchmark::kMillisecond);

} // namespace hv1::bench
