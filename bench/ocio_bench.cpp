// The same composed lattice applied by OpenColorIO: written as a 17^3 ".cube"
// file, read through a FileTransform with linear interpolation and applied by
// its default CPU processor to the same frame, one thread, RGBA float.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <OpenColorIO/OpenColorIO.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "bench_look.h"
#include "bench_report.h"
#include "cube_file.h"

namespace OCIO = OCIO_NAMESPACE;

namespace hv1::bench {

namespace {

// Both engines interpolate trilinearly in single precision but in a
// different order of operations, so results differ by a few units in the
// last place (about 1.2e-7 on this frame). 1e-6 is well above that rounding
// noise and far below one 16-bit code (1/65535 = 1.5e-5); a wrong lattice
// order or grid mapping differs by orders of magnitude more.
constexpr float same_lattice_tolerance = 1e-6f;

// A private folder for the ".cube" file, removed with everything in it.
class scratch_folder {
public:
    scratch_folder()
        : path_(std::filesystem::temp_directory_path() / ("velmora_bench_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path_);
    }
    ~scratch_folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::vector<float> to_rgba(const std::vector<argb_float>& argb)
{
    std::vector<float> rgba(argb.size() * 4);
    for (std::size_t i = 0; i < argb.size(); ++i) {
        rgba[4 * i + 0] = argb[i].r;
        rgba[4 * i + 1] = argb[i].g;
        rgba[4 * i + 2] = argb[i].b;
        rgba[4 * i + 3] = argb[i].a;
    }
    return rgba;
}

// The largest difference over all lanes between our result and OpenColorIO's.
float largest_difference(const std::vector<argb_float>& ours, const std::vector<float>& theirs)
{
    float largest = 0.0f;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const float lanes[4] = {ours[i].r - theirs[4 * i], ours[i].g - theirs[4 * i + 1],
                                ours[i].b - theirs[4 * i + 2], ours[i].a - theirs[4 * i + 3]};
        for (const float d : lanes)
            largest = std::isnan(d) ? INFINITY : std::max(largest, std::fabs(d));
    }
    return largest;
}

void opencolorio_file_transform(benchmark::State& state)
{
    const std::shared_ptr<icomponent_v1> effect = make_graded_effect();
    effect->notify(render_setup_event());
    const std::vector<argb_float>& frame = uhd_frame();

    scratch_folder scratch;
    const std::filesystem::path cube = scratch.path() / "velmora_look.cube";
    if (!write_cube_file(exported_lattice(*effect), cube)) {
        state.SkipWithError("cannot write the .cube file");
        return;
    }

    OCIO::ConstCPUProcessorRcPtr cpu;
    try {
        const OCIO::FileTransformRcPtr file = OCIO::FileTransform::Create();
        file->setSrc(cube.c_str());
        file->setInterpolation(OCIO::INTERP_LINEAR);
        file->setDirection(OCIO::TRANSFORM_DIR_FORWARD);
        cpu = OCIO::Config::CreateRaw()->getProcessor(file)->getDefaultCPUProcessor();
    } catch (const OCIO::Exception& e) {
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
    std::vector<argb_float> ours(frame.size());
    for (std::size_t i = 0; i < frame.size(); ++i)
        effect->transform_pixel(0, 0, &frame[i], &ours[i]);
    const float difference = largest_difference(ours, out);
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
    state.counters["max_diff"] = difference;
}

} // namespace

BENCHMARK(opencolorio_file_transform)->Name(ocio_benchmark_name)->Unit(benchmark::kMillisecond);

} // namespace hv1::bench
