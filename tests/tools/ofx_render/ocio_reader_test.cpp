// The written LUT files read by another program: OpenColorIO loads the
// ".cube" and ".3dl" files ofx_render writes for a graded look, and applied
// to the 4913 grid colours they give back the engine's lattice.

#include <gtest/gtest.h>

#include <OpenColorIO/OpenColorIO.h>

#include <cmath>
#include <string>
#include <vector>

#include "lut_reference.h"

namespace OCIO = OCIO_NAMESPACE;

namespace hv1::lut_test {
namespace {

// The grid colours (i / 16 per channel) as packed RGB, blue fastest like our
// lattice.
std::vector<float> grid_colours()
{
    std::vector<float> rgb;
    for (int r = 0; r < 17; ++r)
        for (int g = 0; g < 17; ++g)
            for (int b = 0; b < 17; ++b) {
                rgb.push_back(static_cast<float>(r) / 16.0f);
                rgb.push_back(static_cast<float>(g) / 16.0f);
                rgb.push_back(static_cast<float>(b) / 16.0f);
            }
    return rgb;
}

// The file applied by OpenColorIO to the grid colours, linear interpolation.
std::vector<float> apply_file(const std::string& path)
{
    const OCIO::FileTransformRcPtr file = OCIO::FileTransform::Create();
    file->setSrc(path.c_str());
    file->setInterpolation(OCIO::INTERP_LINEAR);
    file->setDirection(OCIO::TRANSFORM_DIR_FORWARD);
    const OCIO::ConstCPUProcessorRcPtr cpu = OCIO::Config::CreateRaw()->getProcessor(file)->getDefaultCPUProcessor();
    std::vector<float> rgb = grid_colours();
    OCIO::PackedImageDesc image(rgb.data(), 17 * 17 * 17, 1, 3);
    cpu->apply(image);
    return rgb;
}

class OpenColorIOReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        expected = reference_effect().lattice(full_look());
        for (const char* name : {"look.cube", "look.3dl"}) {
            const command_result run = export_lut(folder.file(name), full_look(), folder);
            ASSERT_EQ(run.exit_code, 0) << run.error_output;
        }
    }

    // The largest difference per lane between OpenColorIO's result and
    // `want` of each lattice entry.
    template <typename Want>
    float largest_difference(const std::vector<float>& theirs, Want want) const
    {
        float largest = 0.0f;
        for (std::size_t i = 0; i < expected.points.size(); ++i) {
            const argb_float& e = expected.points[i];
            const float ours[3] = {want(e.r), want(e.g), want(e.b)};
            for (int c = 0; c < 3; ++c) {
                const float d = std::fabs(theirs[3 * i + static_cast<std::size_t>(c)] - ours[c]);
                largest = std::isnan(d) ? INFINITY : std::max(largest, d);
            }
        }
        return largest;
    }

    scratch_folder folder;
    lut_argb_variable expected;
};

TEST_F(OpenColorIOReader, CubeFileGivesTheLattice)
{
    std::vector<float> theirs;
    try {
        theirs = apply_file(folder.file("look.cube"));
    } catch (const OCIO::Exception& e) {
        FAIL() << "OpenColorIO cannot read the .cube file: " << e.what();
    }
    // Four decimals: at most half a unit of the fourth off, plus float noise.
    const float difference = largest_difference(theirs, [](float v) { return v; });
    RecordProperty("largest_difference", std::to_string(difference));
    EXPECT_LE(difference, 1e-4f);
}

TEST_F(OpenColorIOReader, ThreedlFileGivesTheLatticeInTenBits)
{
    std::vector<float> theirs;
    try {
        theirs = apply_file(folder.file("look.3dl"));
    } catch (const OCIO::Exception& e) {
        FAIL() << "OpenColorIO cannot read the .3dl file: " << e.what();
    }
    // The file holds trunc(v x 1023): within one 10-bit code below the value.
    const float difference = largest_difference(theirs, [](float v) { return v; });
    RecordProperty("largest_difference", std::to_string(difference));
    EXPECT_LE(difference, 1.0f / 1023.0f + 1e-5f);
    // And the reader gives those codes back over 1023.
    const float code_difference =
        largest_difference(theirs, [](float v) { return std::trunc(v * 1023.0f) / 1023.0f; });
    RecordProperty("largest_code_difference", std::to_string(code_difference));
    EXPECT_LE(code_difference, 1e-5f);
}

} // namespace
} // namespace hv1::lut_test
