// What a render costs besides its pixels: the OpenFX bundle's render action
// through the test host, with the full look, over a window too small for its
// pixels to matter (one pixel; 64 × 8, which wakes the worker pool) and over
// a 1920 × 1080 float frame, once with the parameters left as they are and
// once with one value changed before every render (which makes the lattice be
// composed again). The After Effects bundle's frame (set-up, render through
// the host's iterators, set-down) is measured the same way, at 8 bits.
//
// With FIXED_COST_BASELINE_BUNDLE naming the module of another build of the
// bundle (its Contents/Resources beside it, as in the build's bundle folder),
// every case also runs through that module, loaded into the same process, so
// that both can be interleaved:
//
//   export FIXED_COST_BASELINE_BUNDLE=/tmp/old/velmoraofx.ofx.bundle/Contents/Linux-x86-64/velmoraofx.ofx
//   fixed_cost_bench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
//                    --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "bench_look.h"
#include "shared/dispatch.h"
#include "testing/hosts/ae/ae_test_host.h"
#include "testing/hosts/ofx/test_host.h"

namespace hv1::bench {
namespace {

using test::ofx::bit_depth;
using test::ofx::frame;

constexpr int hd_width = 1920;
constexpr int hd_height = 1080;

// One instance of one module with the full look.
struct graded_instance {
    explicit graded_instance(const std::filesystem::path& module) : host(module)
    {
        host.start();
        instance = host.create_instance();
        for (const auto& [name, value] : full_look_settings())
            instance->set_value(name, value);
    }

    test::ofx::test_host host;
    std::unique_ptr<test::ofx::test_instance> instance;
};

frame random_frame(int width, int height)
{
    frame picture(bit_depth::f32, {0, 0, width, height});
    std::mt19937 random(20261212u);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.set(x, y, {unit(random), unit(random), unit(random), 1.0});
    return picture;
}

enum class values { unchanged, changed };

void render_frames(benchmark::State& state, graded_instance* effect, int width, int height, values change)
{
    frame source = random_frame(width, height);
    frame output(bit_depth::f32, source.bounds());
    test::ofx::test_instance& instance = *effect->instance;
    // One render first, so that an unchanged render finds the look composed.
    if (instance.render(source, output) != kOfxStatOK) {
        state.SkipWithError("the render action failed");
        return;
    }
    const double hue = instance.value("Master Hue");
    bool flip = false;
    for (auto _ : state) {
        if (change == values::changed) {
            flip = !flip;
            instance.set_value("Master Hue", flip ? hue + 1.0 : hue);
        }
        if (instance.render(source, output) != kOfxStatOK) {
            state.SkipWithError("the render action failed");
            break;
        }
        benchmark::ClobberMemory();
    }
    instance.set_value("Master Hue", hue);
    state.SetItemsProcessed(state.iterations() * width * height);
}

// One After Effects effect with the full look.
struct graded_ae_effect {
    graded_ae_effect()
    {
        effect = &host.apply_effect();
        for (const auto& [name, value] : full_look_settings())
            host.set_param(*effect, name, static_cast<double>(value));
    }

    test::ae_host host{test::host_kind::after_effects};
    test::ae_effect* effect = nullptr;
};

void render_ae_frames(benchmark::State& state, graded_ae_effect* ae, int width, int height, values change)
{
    test::ae_frame input(width, height, false);
    std::mt19937 random(20261212u);
    std::uniform_int_distribution<int> code(0, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            input.pixel8(x, y) = {255, static_cast<A_u_char>(code(random)), static_cast<A_u_char>(code(random)),
                                  static_cast<A_u_char>(code(random))};
    test::ae_frame output(width, height, false);
    if (!ae->host.render(*ae->effect, input, output).ok()) {
        state.SkipWithError("a frame command failed");
        return;
    }
    bool flip = false;
    for (auto _ : state) {
        if (change == values::changed) {
            flip = !flip;
            ae->host.set_param(*ae->effect, "Master Hue", flip ? 201.0 : 200.0);
        }
        if (!ae->host.render(*ae->effect, input, output).ok()) {
            state.SkipWithError("a frame command failed");
            break;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}

void register_ae_cases(graded_ae_effect* ae)
{
    for (const auto& [size, width, height] : {std::tuple{"1x1", 1, 1}, std::tuple{"1920x1080", hd_width, hd_height}})
        for (const values change : {values::unchanged, values::changed}) {
            const std::string name = std::string("ae_render/8_bit/") + size + "/" +
                                     (change == values::unchanged ? "unchanged" : "changed");
            benchmark::RegisterBenchmark(name.c_str(), render_ae_frames, ae, width, height, change)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
        }
}

// A loop of nine empty tasks on the worker pool, the workers asleep as they
// are between frames: what handing rows to the workers costs apart from the
// rows (waking them and waiting for the loop's end), as every render of more
// than one band pays it.
void pool_round_trip(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        state.ResumeTiming();
        dispatch_apply(9, [](std::size_t i) { benchmark::DoNotOptimize(i); });
    }
}

void register_cases(const std::string& bundle, graded_instance* effect)
{
    struct size_case {
        const char* name;
        int width;
        int height;
    };
    constexpr size_case sizes[] = {{"1x1", 1, 1}, {"64x8", 64, 8}, {"1920x1080", hd_width, hd_height}};
    for (const size_case& size : sizes)
        for (const values change : {values::unchanged, values::changed}) {
            const std::string name = "ofx_render/" + bundle + "/" + size.name + "/" +
                                     (change == values::unchanged ? "unchanged" : "changed");
            benchmark::RegisterBenchmark(name.c_str(), render_frames, effect, size.width, size.height, change)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
        }
}

} // namespace
} // namespace hv1::bench

int main(int argc, char** argv)
{
    using namespace hv1::bench;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    graded_instance current(hv1::test::ofx::test_host::default_bundle());
    register_cases("current", &current);
    std::unique_ptr<graded_instance> baseline;
    if (const char* path = std::getenv("FIXED_COST_BASELINE_BUNDLE"); path != nullptr && *path != '\0') {
        baseline = std::make_unique<graded_instance>(path);
        register_cases("baseline", baseline.get());
    }

    graded_ae_effect ae;
    register_ae_cases(&ae);
    benchmark::RegisterBenchmark("dispatch_apply/9_empty_tasks", pool_round_trip)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
