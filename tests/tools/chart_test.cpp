/*
 * Tests the colour chart and its PNG reading and writing. The chart's patches must match the chart
 * CSV file. In drawn frames of two sizes, every patch area, the background and both ramps must
 * hold the expected colours. Drawing must refuse frames that are not float ARGB, and floats must
 * round to the nearest 8-bit code. A PNG round trip, bottom-up input and failing paths are tested
 * too. PngFile gives each test a folder named after the process id, made in SetUp and removed in
 * TearDown.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "chart/colour_chart.h"
#include "chart/png_io.h"

namespace hv1::chart {
namespace {

// Reads pixel (x, y) as float ARGB whatever the frame's format: row(y) gives the row's start, and
// x whole pixels of bytes_per_pixel bytes step along it.
argb_float pixel_at(const image& frame, std::uint64_t x, std::uint64_t y)
{
    return read_pixel(frame.format, frame.row(y) + x * bytes_per_pixel(frame.format));
}

// A folder of its own for each test process, removed afterwards.
class PngFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps parallel test processes apart; tests within one process reuse the
        // name, which works because TearDown removes it before the next SetUp.
        folder = std::filesystem::temp_directory_path() / ("velmora_chart_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST(ColourChart, PatchesAreThoseOfTheChartFile)
{
    std::ifstream csv(CHART_CSV_PATH);
    ASSERT_TRUE(csv) << CHART_CSV_PATH;
    std::size_t count = 0;
    for (std::string line; std::getline(csv, line);) {
        // Blank lines, # comments and the header row starting with "index," are skipped; only data
        // rows are counted.
        if (line.empty() || line[0] == '#' || line.rfind("index,", 0) == 0)
            continue;
        std::stringstream fields(line);
        std::string index, name, r, g, b;
        // Each data row is index,name,r,g,b with a 1-based index: data row n (from 0) must match
        // table patch n and carry index n + 1.
        std::getline(fields, index, ',');
        std::getline(fields, name, ',');
        std::getline(fields, r, ',');
        std::getline(fields, g, ',');
        std::getline(fields, b, ',');
        // Stops before indexing past the table when the file has more data rows than patch_count.
        ASSERT_LT(count, patch_count);
        const chart_patch& patch = colour_checker_patches()[count];
        EXPECT_EQ(std::stoul(index), count + 1);
        EXPECT_EQ(patch.name, name);
        EXPECT_EQ(patch.r, std::stoi(r)) << name;
        EXPECT_EQ(patch.g, std::stoi(g)) << name;
        EXPECT_EQ(patch.b, std::stoi(b)) << name;
        ++count;
    }
    // Catches a file with fewer data rows than the table.
    EXPECT_EQ(count, patch_count);
}

TEST(ColourChart, EveryPatchAreaHoldsItsPublishedValue)
{
    struct size {
        std::uint64_t width, height;
    };
    // The default size, and one that does not divide into chart units.
    for (const size s : {size{default_width, default_height}, size{333, 201}}) {
        const auto frame = make_chart_image(s.width, s.height);
        ASSERT_EQ(frame->format, image_format_argb_float);
        std::uint64_t previous_right = 0;
        for (std::size_t i = 0; i < patch_count; ++i) {
            const pixel_rect area = patch_rect(i, s.width, s.height);
            ASSERT_LT(area.x0, area.x1) << i;
            ASSERT_LT(area.y0, area.y1) << i;
            // Reading order, with background between neighbours.
            if (i % patch_columns != 0) {
                // Patches run left to right in rows of patch_columns; x1 is exclusive, so a start
                // strictly greater than the left neighbour's x1 leaves at least one background
                // column between them.
                EXPECT_GT(area.x0, previous_right) << i;
            }
            previous_right = area.x1;
            const argb_float expected = patch_colour(colour_checker_patches()[i]);
            // Patch colours are the 0..255 codes scaled by 1/255: red 255 must give exactly 1.0.
            EXPECT_EQ(expected.r, colour_checker_patches()[i].r / 255.0f);
            for (std::uint64_t y = area.y0; y < area.y1; ++y)
                for (std::uint64_t x = area.x0; x < area.x1; ++x)
                    ASSERT_EQ(pixel_at(*frame, x, y), expected) << "patch " << i << " at " << x << "," << y;
            // One pixel diagonally past the area's exclusive corner must be opaque background
            // grey, which checks that the patch stops at x1 and y1.
            const argb_float outside = pixel_at(*frame, area.x1, area.y1);
            EXPECT_EQ(outside, (argb_float{1.0f, background_level, background_level, background_level})) << i;
        }
    }
}

TEST(ColourChart, RampsRunFromBlackToWhiteAndRoundTheHues)
{
    const auto frame = make_chart_image();
    // The grey ramp is in chart units 37..41 of 51, the hue ramp's top row at 42.
    const auto grey_y = static_cast<std::uint64_t>(39.0 / 51 * default_height);
    const auto hue_y = static_cast<std::uint64_t>(42.2 / 51 * default_height);
    // The ramps span chart units 1 to 54 of 55 across, so x from 1.2 to 53.8 units samples just
    // inside both ends.
    const auto first_x = static_cast<std::uint64_t>(1.2 / 55 * default_width);
    const auto last_x = static_cast<std::uint64_t>(53.8 / 55 * default_width);

    float previous = -1.0f;
    for (std::uint64_t x = first_x; x <= last_x; ++x) {
        const argb_float p = pixel_at(*frame, x, grey_y);
        ASSERT_EQ(p.r, p.g);
        ASSERT_EQ(p.g, p.b);
        // Strictly increasing from left to right; the starting value of -1 lets the first column
        // pass.
        ASSERT_GT(p.r, previous) << x;
        previous = p.r;
    }
    EXPECT_LT(pixel_at(*frame, first_x, grey_y).r, 0.01f);
    EXPECT_GT(pixel_at(*frame, last_x, grey_y).r, 0.99f);

    // Near the top row, nearly fully saturated: red at the left, green at a third, blue at two thirds.
    const auto at_hue = [&](double degrees) {
        // Maps degrees onto the ramp's 53 units starting at unit 1: 120° gives (1 + 17.67) / 55 ≈
        // 0.339 of the width.
        return pixel_at(*frame, static_cast<std::uint64_t>((1 + degrees / 360 * 53) / 55 * default_width), hue_y);
    };
    for (const auto& [degrees, dominant] : {std::pair{2.0, 0}, std::pair{120.0, 1}, std::pair{240.0, 2}}) {
        const argb_float p = at_hue(degrees);
        const float lanes[3] = {p.r, p.g, p.b};
        // dominant indexes r, g, b; the dominant lane must be near 1 and the other two together
        // under 0.1.
        EXPECT_GT(lanes[dominant], 0.98f) << degrees;
        EXPECT_LT(lanes[(dominant + 1) % 3] + lanes[(dominant + 2) % 3], 0.1f) << degrees;
    }
}

TEST(ColourChart, DrawsOnlyIntoFloatArgbFrames)
{
    image rgba;
    std::uint8_t bytes[16] = {};
    rgba.data = bytes;
    rgba.width = 2;
    rgba.height = 2;
    rgba.row_bytes = 8;
    rgba.format = image_format_rgba8;
    // A wrong format is refused, and the buffer is left untouched: all 16 bytes still zero.
    EXPECT_FALSE(draw_chart(rgba));
    for (const std::uint8_t b : bytes)
        EXPECT_EQ(b, 0);
    image empty;
    empty.format = image_format_argb_float;
    // A default-constructed image given only the float ARGB format must be refused as well.
    EXPECT_FALSE(draw_chart(empty));
}

TEST(Png, EightBitCodesRoundToNearest)
{
    // The cases cover clamping below 0 and above 1, a half rounding up (0.5 × 255 = 127.5 gives
    // 128), codes either side of 254.5, and NaN to 0 and infinity to 255.
    const struct {
        float value;
        std::uint8_t code;
    } cases[] = {
        {0.0f, 0},   {1.0f, 255}, {-0.5f, 0},          {3.0f, 255},       {0.5f, 128},
        {1.0f / 255.0f, 1}, {254.49f / 255.0f, 254}, {254.51f / 255.0f, 255},
        {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(to_8bit(c.value), c.code) << c.value;
}

TEST_F(PngFile, ChartSurvivesAPngRoundTrip)
{
    const auto chart = make_chart_image();
    const std::string path = (folder / "chart.png").string();
    std::string error;
    ASSERT_TRUE(write_png(*chart, path, error)) << error;

    const auto back = read_png(path, error);
    ASSERT_NE(back, nullptr) << error;
    ASSERT_EQ(back->width, chart->width);
    ASSERT_EQ(back->height, chart->height);
    ASSERT_EQ(back->format, image_format_argb_float);
    for (std::uint64_t y = 0; y < chart->height; ++y)
        for (std::uint64_t x = 0; x < chart->width; ++x) {
            const argb_float a = pixel_at(*chart, x, y);
            const argb_float b = pixel_at(*back, x, y);
            // Each read-back lane equals the original rounded to an 8-bit code and scaled back by
            // 1/255, in a, r, g, b order.
            ASSERT_EQ(b, (argb_float{to_8bit(a.a) / 255.0f, to_8bit(a.r) / 255.0f, to_8bit(a.g) / 255.0f,
                                     to_8bit(a.b) / 255.0f}))
                << x << "," << y;
        }
    // The patches come back as their published codes exactly.
    for (std::size_t i = 0; i < patch_count; ++i) {
        // Patch colours are whole codes over 255, so the pixels at the patches' centres lose
        // nothing in the 8-bit file.
        const pixel_rect area = patch_rect(i, chart->width, chart->height);
        EXPECT_EQ(pixel_at(*back, (area.x0 + area.x1) / 2, (area.y0 + area.y1) / 2),
                  patch_colour(colour_checker_patches()[i]))
            << i;
    }
}

TEST_F(PngFile, WritesOtherFormatsTopRowFirst)
{
    // Two rows, stored bottom-up in 8-bit RGBA: the top row is the second
    // stored row. Each pixel's alpha differs, so lane order shows too.
    std::uint8_t stored[] = {
        10, 20, 30, 200, 40, 50, 60, 210, // bottom row
        70, 80, 90, 220, 100, 110, 120, 230, // top row
    };
    image picture;
    picture.data = stored;
    picture.width = 2;
    picture.height = 2;
    picture.row_bytes = 8;
    picture.format = image_format_rgba8;
    // flipped = 1 marks rows as stored bottom-up, so the PNG's top row (y = 0) must be the second
    // stored row.
    picture.flipped = 1;

    const std::string path = (folder / "flipped.png").string();
    std::string error;
    ASSERT_TRUE(write_png(picture, path, error)) << error;
    const auto back = read_png(path, error);
    ASSERT_NE(back, nullptr) << error;
    // argb_float lists alpha first: the top-left pixel has alpha 220 and r, g, b of 70, 80, 90.
    EXPECT_EQ(pixel_at(*back, 0, 0), (argb_float{220 / 255.0f, 70 / 255.0f, 80 / 255.0f, 90 / 255.0f}));
    EXPECT_EQ(pixel_at(*back, 1, 0), (argb_float{230 / 255.0f, 100 / 255.0f, 110 / 255.0f, 120 / 255.0f}));
    EXPECT_EQ(pixel_at(*back, 0, 1), (argb_float{200 / 255.0f, 10 / 255.0f, 20 / 255.0f, 30 / 255.0f}));
}

TEST_F(PngFile, FailuresSayWhichFileAndWhy)
{
    const auto chart = make_chart_image(55, 51);
    std::string error;
    // The file cannot be created inside a folder that does not exist, and the error must name the
    // path.
    const std::string unwritable = (folder / "no-such-folder" / "chart.png").string();
    EXPECT_FALSE(write_png(*chart, unwritable, error));
    EXPECT_NE(error.find(unwritable), std::string::npos) << error;

    image unknown;
    unknown.format = 7;
    error.clear();
    // An image with a format the writer rejects must fail with some message.
    EXPECT_FALSE(write_png(unknown, (folder / "unknown.png").string(), error));
    EXPECT_FALSE(error.empty());

    const std::filesystem::path not_png = folder / "text.png";
    std::ofstream(not_png) << "not a picture";
    // A file that is not a PNG and a file that is absent must both fail, with the path in the
    // message.
    for (const std::string& path : {not_png.string(), (folder / "missing.png").string()}) {
        error.clear();
        EXPECT_EQ(read_png(path, error), nullptr) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

} // namespace
} // namespace hv1::chart
