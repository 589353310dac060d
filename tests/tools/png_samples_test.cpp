// PNG samples kept at their stored precision: what the render tool reads and
// writes for 8- and 16-bit pictures.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chart/png_io.h"

namespace hv1::chart {
namespace {

// Tests the PNG reading and writing of png_samples. A round trip at 8 and at 16 bits must give
// back the same width, height, depth and bytes. Grey and RGB files written straight through
// libpng's simplified API must read back as 8-bit RGBA with alpha 255. Bad files, bad pictures and
// unwritable paths must be refused, and the message must name the path. The fixture gives each
// test its own folder under the temporary directory, named with the process id, and removes it
// with all its contents afterwards.
class PngSamples : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time from sharing or removing
        // each other's folder.
        folder = std::filesystem::temp_directory_path() / ("velmora_png_samples_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(PngSamples, EveryValueSurvivesARoundTripAtBothDepths)
{
    for (const int depth : {8, 16}) {
        SCOPED_TRACE(depth);
        png_samples picture;
        picture.width = 300; // 1,200 samples: every 16-bit byte pair differs
        picture.height = 3;
        picture.bit_depth = depth;
        // The size is width × height × 4 channels × bytes per sample: 300 × 3 × 4 × 2 = 7200 bytes
        // at 16 bits, and 3600 at 8.
        picture.bytes.resize(std::size_t{picture.width} * picture.height * 4 * (depth / 8));
        // i * 7 alone would repeat every 256 bytes; adding i / 256 shifts each run, so byte 256 is
        // 1 where byte 0 is 0.
        for (std::size_t i = 0; i < picture.bytes.size(); ++i)
            picture.bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
        const std::string path = (folder / ("samples" + std::to_string(depth) + ".png")).string();
        std::string error;
        ASSERT_TRUE(write_png_samples(picture, path, error)) << error;

        png_samples back;
        ASSERT_TRUE(read_png_samples(path, back, error)) << error;
        EXPECT_EQ(back.width, picture.width);
        EXPECT_EQ(back.height, picture.height);
        // The depth must come back as written, so an 8-bit file is not widened and a 16-bit one is
        // not narrowed.
        EXPECT_EQ(back.bit_depth, depth);
        EXPECT_EQ(back.bytes, picture.bytes);
    }
}

TEST_F(PngSamples, GreyAndRgbBecomeOpaqueRgba)
{
    struct case_t {
        const char* name;
        png_uint_32 format;
        std::vector<std::uint8_t> stored;   // two pixels as the file holds them
        std::vector<std::uint8_t> expected; // as RGBA
    };
    const case_t cases[] = {
        {"grey", PNG_FORMAT_GRAY, {10, 200}, {10, 10, 10, 255, 200, 200, 200, 255}},
        {"rgb", PNG_FORMAT_RGB, {1, 2, 3, 250, 251, 252}, {1, 2, 3, 255, 250, 251, 252, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder / (std::string(c.name) + ".png")).string();
        // libpng's simplified API needs a zeroed png_image with only version, size and format set.
        png_image written{};
        written.version = PNG_IMAGE_VERSION;
        written.width = 2;
        written.height = 1;
        written.format = c.format;
        // A row stride of 0 lets libpng work out the stride from the width and format; a nonzero
        // return means the file was written.
        ASSERT_NE(png_image_write_to_file(&written, path.c_str(), 0, c.stored.data(), 0, nullptr), 0);

        png_samples back;
        std::string error;
        ASSERT_TRUE(read_png_samples(path, back, error)) << error;
        EXPECT_EQ(back.bit_depth, 8);
        EXPECT_EQ(back.bytes, c.expected);
    }
}

TEST_F(PngSamples, FailuresSayWhichFileAndWhy)
{
    std::string error;
    png_samples back;
    const std::filesystem::path not_png = folder / "text.png";
    std::ofstream(not_png) << "not a picture at all";
    // A file that is not a PNG and a file that does not exist must both fail, and each message
    // must contain its path.
    for (const std::string& path : {not_png.string(), (folder / "missing.png").string()}) {
        EXPECT_FALSE(read_png_samples(path, back, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }

    png_samples wrong;
    wrong.width = 2;
    wrong.height = 2;
    // The byte count fits 2 × 2 × 4 × 2, so only the depth of 12, which is neither 8 nor 16, can
    // cause the refusal.
    wrong.bit_depth = 12;
    wrong.bytes.resize(2 * 2 * 4 * 2);
    EXPECT_FALSE(write_png_samples(wrong, (folder / "wrong.png").string(), error));
    wrong.bit_depth = 16;
    // With 3 bytes against the 32 that a 2 × 2 picture needs at 16 bits, the data is too short.
    wrong.bytes.resize(3);
    EXPECT_FALSE(write_png_samples(wrong, (folder / "short.png").string(), error));
    wrong.bytes.resize(2 * 2 * 4 * 2);
    // The picture is valid again, so only the missing folder can fail, and the message must name
    // it.
    EXPECT_FALSE(write_png_samples(wrong, (folder / "no-such-folder" / "x.png").string(), error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
}

} // namespace
} // namespace hv1::chart
