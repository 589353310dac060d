#include "ofx_render_rows.h"
#include "ofx_pixel_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/velmora.h"
#include "shared/ccomponent.h"
#include "shared/chost.h"
#include "shared/cparameter_typed.h"
#include "shared/dispatch.h"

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
    // Only rows 1..4 lie in both images.
    EXPECT_EQ(renderer.row_count(), 3u);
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

// ---- the effect itself ---------------------------------------------------------

// The effect as the render action hands it to the rows: initialised, graded,
// its lattice rebuilt.
std::shared_ptr<velmora> graded_effect()
{
    auto effect = std::make_shared<velmora>();
    effect->initialize(std::make_shared<chost_v1>(effect));
    const std::pair<const char*, float> settings[] = {
        {"Sky Strength", 60.0f}, {"Mids Chroma", 40.0f}, {"Film Contrast Strength", 50.0f}};
    for (const auto& [name, value] : settings)
        std::dynamic_pointer_cast<cparameter_continuous_v1>(effect->get_parameter(std::string(name)))
            ->set_value(value, true);
    effect->notify(event{event_render_setup, invalid_id, {}, {}});
    return effect;
}

// Random samples of the image's depth; float samples include values outside
// 0..1, infinities and NaN.
void fill_random(host_image& image, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> code(0, 65535);
    std::uniform_real_distribution<float> wide(-0.25f, 1.25f);
    const float specials[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 1.0f, 0.0f};
    int n = 0;
    for (int y = image.view.bounds.y1; y < image.view.bounds.y2; ++y) {
        for (int x = image.view.bounds.x1; x < image.view.bounds.x2; ++x) {
            std::uint8_t* p = image.at(x, y);
            for (int c = 0; c < 4; ++c, ++n) {
                if (image.view.depth == ofx_depth_byte) {
                    p[c] = static_cast<std::uint8_t>(code(random));
                } else if (image.view.depth == ofx_depth_short) {
                    const auto s = static_cast<std::uint16_t>(code(random));
                    std::memcpy(p + 2 * c, &s, 2);
                } else {
                    const float f = n % 13 == 0 ? specials[(n / 13) % 5] : wide(random);
                    std::memcpy(p + 4 * c, &f, 4);
                }
            }
        }
    }
}

// The pixel path the rows must match: the scalar conversions around one
// transform_pixel call.
void expected_pixel(int in_depth, const std::uint8_t* in, int out_depth, std::uint8_t* out, icomponent_v1& effect)
{
    argb_float source{};
    switch (in_depth) {
    case ofx_depth_byte:
        source = ofx_load_pixel<ofx_depth_byte>(in);
        break;
    case ofx_depth_short:
        source = ofx_load_pixel<ofx_depth_short>(in);
        break;
    default:
        source = ofx_load_pixel<ofx_depth_float>(in);
        break;
    }
    argb_float result{};
    effect.transform_pixel(0, 0, &source, &result);
    switch (out_depth) {
    case ofx_depth_byte:
        ofx_store_pixel<ofx_depth_byte>(out, result);
        break;
    case ofx_depth_short:
        ofx_store_pixel<ofx_depth_short>(out, result);
        break;
    default:
        ofx_store_pixel<ofx_depth_float>(out, result);
        break;
    }
}

void expect_rows_match_pixel_path(const host_image& source, const host_image& output, icomponent_v1& effect)
{
    const OfxRectI& b = output.view.bounds;
    const auto bytes = static_cast<std::size_t>(ofx_pixel_bytes(output.view.depth));
    std::uint8_t expected[16];
    for (int y = b.y1; y < b.y2; ++y) {
        for (int x = b.x1; x < b.x2; ++x) {
            expected_pixel(source.view.depth, ofx_pixel_address(source.view, x, y), output.view.depth, expected,
                           effect);
            ASSERT_EQ(std::memcmp(ofx_pixel_address(output.view, x, y), expected, bytes), 0) << x << "," << y;
        }
    }
}

// The effect's rows go through its span lookup, a block at a time, and give
// exactly what one transform_pixel per pixel gives, for every pair of depths
// and across block boundaries.
TEST(OfxRenderRows, TheEffectsSpanLookupGivesThePixelPathsBits)
{
    const auto effect = graded_effect();
    const OfxRectI bounds{-3, 0, 147, 3};
    const int depths[] = {ofx_depth_byte, ofx_depth_short, ofx_depth_float};
    for (const int in_depth : depths) {
        for (const int out_depth : depths) {
            SCOPED_TRACE(testing::Message() << in_depth << " -> " << out_depth);
            host_image source(in_depth, bounds);
            host_image output(out_depth, bounds, 4);
            fill_random(source, static_cast<unsigned>(in_depth * 100 + out_depth));
            const ofx_row_renderer renderer(source.view, output.view, bounds, *effect);
            ASSERT_TRUE(renderer.uses_span_lookup());
            render_all(renderer);
            expect_rows_match_pixel_path(source, output, *effect);
        }
    }
    inverting_component other;
    host_image image(ofx_depth_float, bounds);
    EXPECT_FALSE(ofx_row_renderer(image.view, image.view, bounds, other).uses_span_lookup());
}

// A float window of the streaming size goes out with streaming stores on rows
// that start 16-byte aligned and plain stores on the others (rows 8 bytes
// longer than their pixels alternate), rendered on the worker pool as the
// render action does it: every pixel as the pixel path gives it, no pad byte
// touched. A small window is not streamed.
TEST(OfxRenderRows, LargeFloatWindowsAreStreamedWithTheSameResult)
{
    const auto effect = graded_effect();
    const int width = 1024;
    const int height = static_cast<int>(ofx_row_renderer::stream_min_bytes / (width * 16)) + 2;
    const OfxRectI bounds{0, 0, width, height};
    host_image source(ofx_depth_float, bounds);
    host_image output(ofx_depth_float, bounds, 8);
    fill_random(source, 3);
    const ofx_row_renderer renderer(source.view, output.view, bounds, *effect);
    // Only the vector kernels have streaming stores; the scalar form writes
    // the same pixels with plain ones.
    ASSERT_EQ(renderer.streams_output(), ofx_can_stream);
    dispatch_apply(renderer.row_count(), [&renderer](std::size_t i) { renderer.render_rows(i); });
    expect_rows_match_pixel_path(source, output, *effect);
    const std::size_t stride = width * 16 + 8;
    for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row)
        ASSERT_TRUE(untouched(output.storage.data() + row * stride + width * 16, 8)) << row;

    const OfxRectI tile{0, 0, width, 16};
    EXPECT_FALSE(ofx_row_renderer(source.view, output.view, tile, *effect).streams_output());
}

TEST(OfxRenderRows, EmptyWindowHasNoRows)
{
    host_image source(ofx_depth_byte, {0, 0, 2, 2});
    host_image output(ofx_depth_byte, {0, 0, 2, 2});
    inverting_component component;
    EXPECT_EQ(ofx_row_renderer(source.view, output.view, {0, 2, 2, 2}, component).row_count(), 0u);
    EXPECT_EQ(ofx_row_renderer(source.view, output.view, {0, 3, 2, 1}, component).row_count(), 0u);
    // A window beside the images, or one only as wide as the gap between them.
    EXPECT_EQ(ofx_row_renderer(source.view, output.view, {5, 0, 9, 2}, component).row_count(), 0u);
    EXPECT_EQ(ofx_row_renderer(source.view, output.view, {0, -4, 2, 0}, component).row_count(), 0u);
}

// Windows far larger than the images walk only the rows and columns the
// images share: a 1 x 1 image under a window of all of int has one row of
// one pixel, rendered as usual.
TEST(OfxRenderRows, HugeWindowsWalkOnlyTheImagesRows)
{
    constexpr int low = std::numeric_limits<int>::min();
    constexpr int high = std::numeric_limits<int>::max();
    struct window_case {
        const char* name;
        OfxRectI window;
    };
    const std::vector<window_case> cases = {
        {"all of int", {low, low, high, high}},
        {"2^26 rows tall", {0, 0, 8, 1 << 26}},
        {"endless row", {low, 7, high, 8}},
    };
    const OfxRectI bounds{3, 7, 4, 8};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_image source(ofx_depth_byte, bounds);
        host_image output(ofx_depth_byte, bounds);
        fill_bytes(source);
        inverting_component component;
        const ofx_row_renderer renderer(source.view, output.view, c.window, component);
        ASSERT_EQ(renderer.row_count(), 1u);
        render_all(renderer);
        EXPECT_EQ(component.visited, (std::vector<inverting_component::point>{{3, 7}}));
        EXPECT_EQ(output.at(3, 7)[0], 255 - code_of(3, 7, 0));
        EXPECT_EQ(output.at(3, 7)[3], code_of(3, 7, 3));
    }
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
