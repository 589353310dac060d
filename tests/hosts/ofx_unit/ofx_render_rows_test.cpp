#include "ofx_render_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "shared/ccomponent.h"

namespace hv1 {
namespace {

// Inverts colour, keeps alpha, and records where it was asked to work.
class inverting_component : public ccomponent_v1 {
public:
    void transform_pixel(std::int64_t x, std::int64_t y, const argb_float* in, argb_float* out) override
    {
        visited.push_back({x, y});
        *out = {in->a, 1.0f - in->r, 1.0f - in->g, 1.0f - in->b};
    }

    struct point {
        std::int64_t x, y;
        bool operator==(const point&) const = default;
    };
    std::vector<point> visited;
};

constexpr std::uint8_t sentinel = 0xA5;

// Host-like image storage: rows of the bounds' width plus pad bytes, stored
// upwards (row y1 first) or, with negative row bytes, downwards.
struct host_image {
    host_image(int depth, OfxRectI bounds, std::ptrdiff_t pad = 0, bool downwards = false)
    {
        const std::ptrdiff_t width = bounds.x2 - bounds.x1;
        const std::ptrdiff_t height = bounds.y2 - bounds.y1;
        const std::ptrdiff_t stride = width * ofx_pixel_bytes(depth) + pad;
        storage.assign(static_cast<std::size_t>(stride * height), sentinel);
        view.depth = depth;
        view.bounds = bounds;
        view.row_bytes = downwards ? -stride : stride;
        view.data = downwards ? storage.data() + (height - 1) * stride : storage.data();
    }

    std::uint8_t* at(int x, int y) { return ofx_pixel_address(view, x, y); }

    std::vector<std::uint8_t> storage;
    ofx_image_view view;
};

// Source bytes that differ per pixel and channel.
std::uint8_t code_of(int x, int y, int channel)
{
    return static_cast<std::uint8_t>(x * 7 + y * 31 + channel * 3);
}

void fill_bytes(host_image& image)
{
    for (int y = image.view.bounds.y1; y < image.view.bounds.y2; ++y)
        for (int x = image.view.bounds.x1; x < image.view.bounds.x2; ++x)
            for (int c = 0; c < 4; ++c)
                image.at(x, y)[c] = code_of(x, y, c);
}

void render_all(const ofx_row_renderer& renderer)
{
    for (std::size_t i = 0; i < renderer.row_count(); ++i)
        renderer.render_rows(i);
}

bool untouched(const std::uint8_t* pixel, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; ++i)
        if (pixel[i] != sentinel)
            return false;
    return true;
}

// Every layout of rows gives the same picture: the output pixel at (x, y) is
// the inverted source pixel at (x, y), and no padding byte is written.
TEST(OfxRenderRows, RowsAreAddressedByTheirRowBytes)
{
    struct layout_case {
        const char* name;
        std::ptrdiff_t source_pad;
        bool source_down;
        std::ptrdiff_t output_pad;
        bool output_down;
    };
    const std::vector<layout_case> cases = {
        {"packed", 0, false, 0, false},
        {"padded rows", 12, false, 20, false},
        {"source stored downwards", 0, true, 4, false},
        {"both downwards and padded", 8, true, 16, true},
    };
    const OfxRectI bounds{10, 20, 14, 23};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_image source(ofx_depth_byte, bounds, c.source_pad, c.source_down);
        host_image output(ofx_depth_byte, bounds, c.output_pad, c.output_down);
        fill_bytes(source);
        inverting_component component;
        const ofx_row_renderer renderer(source.view, output.view, bounds, component);
        ASSERT_EQ(renderer.row_count(), 3u);
        render_all(renderer);

        for (int y = bounds.y1; y < bounds.y2; ++y) {
            for (int x = bounds.x1; x < bounds.x2; ++x) {
                const std::uint8_t* out = output.at(x, y);
                EXPECT_EQ(out[0], 255 - code_of(x, y, 0)) << x << "," << y;
                EXPECT_EQ(out[1], 255 - code_of(x, y, 1));
                EXPECT_EQ(out[2], 255 - code_of(x, y, 2));
                EXPECT_EQ(out[3], code_of(x, y, 3)); // alpha kept
            }
        }
        // The pads hold what the host left there.
        const std::size_t stride = 4 * 4 + static_cast<std::size_t>(c.output_pad);
        for (std::size_t row = 0; row < 3; ++row)
            EXPECT_TRUE(untouched(output.storage.data() + row * stride + 16, stride - 16)) << row;
    }
}

TEST(OfxRenderRows, OnlyPixelsInsideWindowAndBothImagesAreWritten)
{
    // Window 0..8 × 0..6; source covers x 2..8, y 0..4; output x 0..6, y 1..6.
    host_image source(ofx_depth_byte, {2, 0, 8, 4});
    host_image output(ofx_depth_byte, {0, 1, 6, 6});
    fill_bytes(source);
    inverting_component component;
    const ofx_row_renderer renderer(source.view, output.view, {0, 0, 8, 6}, component);
    EXPECT_EQ(renderer.row_count(), 6u);
    render_all(renderer);

    for (int y = 1; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool inside_source = x >= 2 && y < 4;
            SCOPED_TRACE(testing::Message() << x << "," << y);
            if (inside_source)
                EXPECT_EQ(output.at(x, y)[0], 255 - code_of(x, y, 0));
            else
                EXPECT_TRUE(untouched(output.at(x, y), 4));
        }
    }
    // The transform sees absolute coordinates, each pixel once.
    std::vector<inverting_component::point> expected;
    for (int y = 1; y < 4; ++y)
        for (int x = 2; x < 6; ++x)
            expected.push_back({x, y});
    EXPECT_EQ(component.visited, expected);
}

TEST(OfxRenderRows, NothingIsWrittenWithoutSourcePixelsOrAKnownDepthPair)
{
    struct skip_case {
        const char* name;
        int source_depth;
        int output_depth;
        bool null_source_data;
    };
    const std::vector<skip_case> cases = {
        {"unknown source depth", ofx_depth_none, ofx_depth_byte, false},
        {"unknown output depth", ofx_depth_byte, ofx_depth_none, false},
        {"no source data", ofx_depth_byte, ofx_depth_byte, true},
    };
    const OfxRectI bounds{0, 0, 3, 2};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Storage sized as bytes so that an unknown depth still has a buffer.
        host_image source(ofx_depth_byte, bounds);
        host_image output(ofx_depth_byte, bounds);
        source.view.depth = c.source_depth;
        output.view.depth = c.output_depth;
        if (c.null_source_data)
            source.view.data = nullptr;
        inverting_component component;
        const ofx_row_renderer renderer(source.view, output.view, bounds, component);
        render_all(renderer);
        EXPECT_TRUE(component.visited.empty());
        EXPECT_TRUE(untouched(output.storage.data(), output.storage.size()));
    }
}

TEST(OfxRenderRows, DepthsConvertOnTheWayInAndOut)
{
    // A 16-bit source read at 65535 full scale, written as float and as bytes.
    const OfxRectI bounds{0, 0, 1, 1};
    host_image source(ofx_depth_short, bounds);
    const std::uint16_t samples[4] = {65535, 0, 32768, 65535};
    std::memcpy(source.view.data, samples, sizeof samples);

    host_image as_float(ofx_depth_float, bounds);
    host_image as_bytes(ofx_depth_byte, bounds);
    inverting_component component;
    render_all(ofx_row_renderer(source.view, as_float.view, bounds, component));
    render_all(ofx_row_renderer(source.view, as_bytes.view, bounds, component));

    float stored[4];
    std::memcpy(stored, as_float.view.data, sizeof stored);
    EXPECT_EQ(stored[0], 0.0f);
    EXPECT_EQ(stored[1], 1.0f);
    EXPECT_EQ(stored[2], 1.0f - 32768 / 65535.0f);
    EXPECT_EQ(stored[3], 1.0f);
    const std::uint8_t* bytes = as_bytes.view.data;
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 255);
    EXPECT_EQ(bytes[2], 127); // 1 - 0.500008 = 0.499992 → 127.498
    EXPECT_EQ(bytes[3], 255);
}

// Rows go through in blocks; widths around the block size must lose or
// repeat no pixel.
TEST(OfxRenderRows, WideRowsCoverEveryPixelOnce)
{
    for (const int width : {63, 64, 65, 150}) {
        SCOPED_TRACE(width);
        const OfxRectI bounds{-3, 0, width - 3, 2};
        host_image source(ofx_depth_byte, bounds);
        host_image output(ofx_depth_byte, bounds);
        fill_bytes(source);
        inverting_component component;
        render_all(ofx_row_renderer(source.view, output.view, bounds, component));
        EXPECT_EQ(component.visited.size(), static_cast<std::size_t>(2 * width));
        for (int y = 0; y < 2; ++y)
            for (int x = bounds.x1; x < bounds.x2; ++x)
                ASSERT_EQ(output.at(x, y)[1], 255 - code_of(x, y, 1)) << x << "," << y;
    }
}

TEST(OfxRenderRows, EmptyWindowHasNoRows)
{
    host_image source(ofx_depth_byte, {0, 0, 2, 2});
    host_image output(ofx_depth_byte, {0, 0, 2, 2});
    inverting_component component;
    EXPECT_EQ(ofx_row_renderer(source.view, output.view, {0, 2, 2, 2}, component).row_count(), 0u);
    EXPECT_EQ(ofx_row_renderer(source.view, output.view, {0, 3, 2, 1}, component).row_count(), 0u);
}

TEST(OfxRenderRows, OffsetsAreSixtyFourBit)
{
    // Row distances whose products with the row index leave 32 bits.
    ofx_image_view view;
    view.depth = ofx_depth_float;
    view.bounds = {-5, -7, 70000, 70000};
    view.row_bytes = 70005 * 16;
    EXPECT_EQ(ofx_pixel_offset(view, 69999, 69999),
              std::ptrdiff_t{70006} * 70005 * 16 + std::ptrdiff_t{70004} * 16);
    view.row_bytes = -70005 * 16;
    EXPECT_EQ(ofx_pixel_offset(view, -5, 69999), -std::ptrdiff_t{70006} * 70005 * 16);
}

} // namespace
} // namespace hv1
