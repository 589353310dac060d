// The session's previews: their size for frames of every shape, their
// pixels from 8- and 16-bit frames however the host lays the rows out.

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "hosts/ae/preview_image.h"

namespace hv1 {
namespace {

struct size_case {
    std::uint64_t width, height;
    preview_size expected;
};

class AePreviewSize : public ::testing::TestWithParam<size_case> {};

TEST_P(AePreviewSize, LongerSideHeldTo1600)
{
    const size_case& c = GetParam();
    EXPECT_EQ(preview_size_for(c.width, c.height), c.expected) << c.width << " x " << c.height;
}

INSTANTIATE_TEST_SUITE_P(
    frames, AePreviewSize,
    ::testing::Values(size_case{1920, 1080, {1600, 900}},  // 1600 / (1920 / 1080)
                      size_case{1080, 1920, {900, 1600}},
                      size_case{4096, 2160, {1600, 843}},  // 843.75 truncated
                      size_case{1000, 500, {1000, 500}},   // small frames keep their size
                      size_case{2000, 2000, {1600, 1600}}, // square: the height branch
                      size_case{20000, 20000, {1600, 1600}},
                      size_case{1, 1, {1, 1}},
                      // A thin frame stays one pixel across instead of vanishing.
                      size_case{1, 10000, {1, 1600}}, size_case{10000, 1, {1600, 1}},
                      size_case{0, 0, {0, 0}}, size_case{0, 100, {0, 0}}, size_case{100, 0, {0, 0}}));

// An 8- or 16-bit host frame with padded rows, each row running upwards in
// memory when bottom_up (negative row bytes, as hosts give for such frames).
struct host_frame {
    host_frame(int width, int height, bool deep, int padding, bool bottom_up)
    {
        const int pixel = deep ? 8 : 4;
        const int stride = width * pixel + padding;
        bytes.assign(static_cast<std::size_t>(stride * height), 0xEE);
        layer.width = width;
        layer.height = height;
        layer.world_flags = deep ? PF_WorldFlag_DEEP : 0;
        layer.rowbytes = bottom_up ? -stride : stride;
        layer.data = bottom_up ? bytes.data() + static_cast<std::ptrdiff_t>(stride) * (height - 1) : bytes.data();
    }

    std::uint8_t* row(int y) { return static_cast<std::uint8_t*>(layer.data) + static_cast<std::ptrdiff_t>(y) * layer.rowbytes; }
    void set8(int x, int y, PF_Pixel8 p) { std::memcpy(row(y) + x * 4, &p, 4); }
    void set16(int x, int y, PF_Pixel16 p) { std::memcpy(row(y) + x * 8, &p, 8); }

    std::vector<std::uint8_t> bytes;
    PF_LayerDef layer{};
};

argb_float preview_pixel(const image& preview, std::uint64_t x, std::uint64_t y)
{
    argb_float p;
    std::memcpy(&p, preview.row(y) + x * 16, sizeof p);
    return p;
}

TEST(AePreviewImage, EightBitFrameOfPreviewSizeReadsEachCodeOver255)
{
    for (const bool bottom_up : {false, true}) {
        host_frame frame(3, 2, false, 12, bottom_up);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                frame.set8(x, y, PF_Pixel8{255, static_cast<A_u_char>(10 * x), static_cast<A_u_char>(100 + y), 7});
        image source;
        describe_layer(source, frame.layer);
        EXPECT_EQ(source.format, image_format_argb8);
        EXPECT_EQ(source.flipped, bottom_up ? 1u : 0u);
        image preview;
        make_preview_image(preview, source);
        ASSERT_EQ(preview.width, 3u);
        ASSERT_EQ(preview.height, 2u);
        EXPECT_EQ(preview.format, image_format_argb_float);
        EXPECT_TRUE(preview.owns_data);
        for (std::uint64_t y = 0; y < 2; ++y)
            for (std::uint64_t x = 0; x < 3; ++x) {
                const argb_float p = preview_pixel(preview, x, y);
                EXPECT_EQ(p.a, 1.0f);
                EXPECT_EQ(p.r, static_cast<float>(10 * x) / 255.0f) << bottom_up;
                EXPECT_EQ(p.g, static_cast<float>(100 + y) / 255.0f) << bottom_up;
                EXPECT_EQ(p.b, 7.0f / 255.0f);
            }
    }
}

TEST(AePreviewImage, DeepFrameReadsAsSixteenBitsOver32767AndBoxFiltersDown)
{
    // 3200 × 2 → 1600 × 1: each preview pixel is the mean of a 2 × 2 box.
    host_frame frame(3200, 2, true, 8, false);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3200; ++x)
            frame.set16(x, y, PF_Pixel16{32767, static_cast<A_u_short>(x % 2 == 0 ? 0 : 32767),
                                         static_cast<A_u_short>(y == 0 ? 32767 : 0), 16384});
    image source;
    describe_layer(source, frame.layer);
    EXPECT_EQ(source.format, image_format_argb16_alt);
    image preview;
    make_preview_image(preview, source);
    ASSERT_EQ(preview.width, 1600u);
    ASSERT_EQ(preview.height, 1u);
    for (const std::uint64_t x : {0u, 799u, 1599u}) {
        const argb_float p = preview_pixel(preview, x, 0);
        EXPECT_EQ(p.a, 1.0f);
        EXPECT_FLOAT_EQ(p.r, 0.5f);
        EXPECT_FLOAT_EQ(p.g, 0.5f);
        EXPECT_FLOAT_EQ(p.b, 16384.0f / 32767.0f);
    }
}

TEST(AePreviewImage, HugeFrameBoxFiltersEveryPreviewPixelFromItsBox)
{
    // 20000 × 20000 8-bit pixels whose rows all lie on one stored row: the
    // arithmetic of a frame that size without its 1.6 GB.
    std::vector<std::uint8_t> row(20000 * 4);
    for (std::size_t x = 0; x < 20000; ++x) {
        const PF_Pixel8 p{255, static_cast<A_u_char>(x % 2 == 0 ? 200 : 100), 50, 0};
        std::memcpy(&row[x * 4], &p, 4);
    }
    image source;
    source.data = row.data();
    source.width = 20000;
    source.height = 20000;
    source.row_bytes = 0;
    source.format = image_format_argb8;
    image preview;
    make_preview_image(preview, source);
    ASSERT_EQ(preview.width, 1600u);
    ASSERT_EQ(preview.height, 1600u);
    // Boxes of 12 or 13 columns (scale 12.5) hold 6 or 7 columns of each kind.
    for (const std::uint64_t x : {0u, 1u, 800u, 1599u}) {
        const argb_float p = preview_pixel(preview, x, 1599);
        EXPECT_EQ(p.a, 1.0f);
        EXPECT_GT(p.r, 145.0f / 255.0f);
        EXPECT_LT(p.r, 155.0f / 255.0f);
        EXPECT_NEAR(p.g, 50.0f / 255.0f, 1e-5f); // a float sum over the box
    }
}

TEST(AePreviewImage, FrameWithoutPixelsGivesAnEmptyPreview)
{
    PF_LayerDef none{};
    none.width = 640;
    none.height = 480; // but no data
    image source;
    describe_layer(source, none);
    EXPECT_EQ(source.width, 0u);
    image preview;
    make_preview_image(preview, source);
    EXPECT_EQ(preview.width, 0u);
    EXPECT_EQ(preview.height, 0u);
    EXPECT_EQ(preview.data, nullptr);
    EXPECT_EQ(preview.format, image_format_argb_float);

    // Row bytes shorter than a row describe no readable frame either.
    host_frame frame(4, 4, false, 0, false);
    frame.layer.rowbytes = 8;
    describe_layer(source, frame.layer);
    EXPECT_EQ(source.data, nullptr);
}

TEST(AePreviewImage, MakingAgainReplacesTheOldPixels)
{
    host_frame small(2, 2, false, 0, false);
    host_frame wide(40, 10, false, 0, false);
    image source;
    image preview;
    describe_layer(source, small.layer);
    make_preview_image(preview, source);
    describe_layer(source, wide.layer);
    make_preview_image(preview, source);
    EXPECT_EQ(preview.width, 40u);
    EXPECT_EQ(preview.height, 10u);
    EXPECT_EQ(preview.row_bytes, 40u * 16u);
}

} // namespace
} // namespace hv1
