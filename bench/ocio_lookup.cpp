/*
 * Builds an OpenColorIO CPU processor from the effect's exported lattice. The lattice is written
 * to a .cube file in a per-process temporary folder, loaded through a linear FileTransform on a
 * raw config, and the folder is removed when the function returns or throws. The other helpers
 * convert ARGB pixels to packed RGBA floats and compare OpenColorIO's output with the effect's
 * transform_pixel lane by lane.
 */
#include "ocio_lookup.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "bench_look.h"
#include "cube_file.h"

namespace OCIO = OCIO_NAMESPACE;

namespace hv1::bench {

namespace {

// A private folder for the ".cube" file, removed with everything in it.
class scratch_folder {
public:
    // The folder name carries the process id, so benchmark processes running at the same time get
    // separate folders. create_directories without an error_code throws on failure.
    scratch_folder()
        : path_(std::filesystem::temp_directory_path() / ("velmora_bench_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path_);
    }
    ~scratch_folder()
    {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

OCIO::ConstCPUProcessorRcPtr ocio_processor_for(icomponent_v1& effect)
{
    // The processor holds the lattice once made: the file can go after.
    const scratch_folder scratch;
    const std::filesystem::path cube = scratch.path() / "velmora_look.cube";
    if (!write_cube_file(exported_lattice(effect), cube))
        throw std::runtime_error("cannot write the .cube file");
    try {
        const OCIO::FileTransformRcPtr file = OCIO::FileTransform::Create();
        file->setSrc(cube.c_str());
        file->setInterpolation(OCIO::INTERP_LINEAR);
        file->setDirection(OCIO::TRANSFORM_DIR_FORWARD);
        return OCIO::Config::CreateRaw()->getProcessor(file)->getDefaultCPUProcessor();
    } catch (const OCIO::Exception& e) {
        // OpenColorIO exceptions are rewrapped so that callers need to catch only
        // std::runtime_error.
        throw std::runtime_error(e.what());
    }
}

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

float largest_difference(icomponent_v1& effect, const std::vector<argb_float>& pixels,
                         const std::vector<float>& theirs)
{
    float largest = 0.0f;
    // Stops at whichever runs out first: the pixels or the complete RGBA groups in theirs.
    for (std::size_t i = 0; i < pixels.size() && 4 * i + 3 < theirs.size(); ++i) {
        argb_float ours;
        // Every pixel is transformed at coordinates 0, 0; only the input value varies.
        effect.transform_pixel(0, 0, &pixels[i], &ours);
        const float lanes[4] = {ours.r - theirs[4 * i], ours.g - theirs[4 * i + 1], ours.b - theirs[4 * i + 2],
                                ours.a - theirs[4 * i + 3]};
        for (const float d : lanes)
            largest = std::isnan(d) ? INFINITY : std::max(largest, std::fabs(d));
    }
    return largest;
}

std::string ocio_name()
{
    return std::string("OpenColorIO ") + OCIO::GetVersion();
}

} // namespace hv1::bench
