// The conversion of preview pictures into the 8-bit display bitmap.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "editor/preview/preview_bitmap.h"
#include "preview_fixtures.h"

namespace hv1 {
namespace {

using preview_test::make_image;
using preview_test::put_pixel;
using VSTGUI::IPlatformBitmapPixelAccess;

using bytes4 = std::array<std::uint8_t, 4>;

// Fills a one-row destination of kARGB pixels and returns it.
std::vector<bytes4> fill_argb(const image& picture)
{
    // Prefilled with 7s so any byte the conversion skips stays visible. Row stride is width * 4,
    // so rows are packed.
    std::vector<bytes4> out(picture.width * picture.height, bytes4{7, 7, 7, 7});
    fill_display_pixels(picture, {out.front().data(), static_cast<std::uint32_t>(picture.width * 4),
                                  IPlatformBitmapPixelAccess::kARGB});
    return out;
}

// One source format: the name for test output, a function writing pixel (0, 0), and the expected
// display bytes.
struct format_case {
    const char* name;
    image_format format;
    std::function<void(image&)> fill; // writes pixel (0, 0)
    bytes4 expected;                   // a, r, g, b
};

// The case's name, not the bytes of its std::function, in test names.
void PrintTo(const format_case& c, std::ostream* out)
{
    *out << c.name;
}

// Parameterised over format_case; each instance converts one 1x1 picture.
class PreviewBitmapFormat : public ::testing::TestWithParam<format_case> {};

TEST_P(PreviewBitmapFormat, ConvertsColourBytesByFormatWithOpaqueAlpha)
{
    const format_case& c = GetParam();
    auto picture = make_image(c.format, 1, 1);
    c.fill(*picture);
    EXPECT_EQ(fill_argb(*picture)[0], c.expected);
}

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

// Every case expects alpha 255 whatever the source holds. The name generator uses each case's
// name. For rgba16, 32768 * 255 / 65535 = 127.5 gives 127. For floats, 1.2 * 255 = 306 wraps to
// 50, and -0.1 * 255 = -25.5 truncates to -25, giving 231.
INSTANTIATE_TEST_SUITE_P(
    AllFormats, PreviewBitmapFormat,
    ::testing::Values(
        format_case{"argb8_bytes_as_they_are", image_format_argb8,
                    [](image& p) { put_pixel<std::uint8_t>(p, 0, 0, 9, 10, 20, 30); }, {255, 10, 20, 30}},
        // × 1/256: 65535 → 255, 511 → 1, 255 → 0.
        format_case{"argb16_times_1_over_256", image_format_argb16,
                    [](image& p) { put_pixel<std::uint16_t>(p, 0, 0, 0, 65535, 511, 255); }, {255, 255, 1, 0}},
        // × 255/32768, low eight bits: 65535 → 509 → 253 (wraps, no clamp).
        format_case{"argb16_alt_times_255_over_32768", image_format_argb16_alt,
                    [](image& p) { put_pixel<std::uint16_t>(p, 0, 0, 0, 32768, 32767, 65535); }, {255, 255, 254, 253}},
        // × 255, truncated, low eight bits: 1.2 → 50, -0.1 → 231.
        format_case{"argb_float_wraps_outside_range", image_format_argb_float,
                    [](image& p) { put_pixel<float>(p, 0, 0, 0.f, 1.2f, -0.1f, 1.f); }, {255, 50, 231, 255}},
        format_case{"argb_float_alpha_is_ignored", image_format_argb_float,
                    [](image& p) { put_pixel<float>(p, 0, 0, 0.f, 0.5f, 0.25f, 0.f); }, {255, 127, 63, 0}},
        // Products beyond the 32-bit range have no defined conversion: 0.
        format_case{"argb_float_non_finite_gives_zero", image_format_argb_float,
                    [](image& p) { put_pixel<float>(p, 0, 0, 0.f, nan, inf, 1e30f); }, {255, 0, 0, 0}},
        format_case{"rgba8_bytes_as_they_are", image_format_rgba8,
                    [](image& p) { put_pixel<std::uint8_t>(p, 0, 0, 10, 20, 30, 9); }, {255, 10, 20, 30}},
        format_case{"rgba16_times_255_over_65535", image_format_rgba16,
                    [](image& p) { put_pixel<std::uint16_t>(p, 0, 0, 65535, 0, 32768, 0); }, {255, 255, 0, 127}},
        format_case{"rgba_float_times_255", image_format_rgba_float,
                    [](image& p) { put_pixel<float>(p, 0, 0, 0.5f, 1.2f, -0.1f, 0.f); }, {255, 127, 50, 231}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreviewBitmap, WritesEachPixelOrderOfThePlatform)
{
    auto picture = make_image(image_format_argb8, 1, 1);
    put_pixel<std::uint8_t>(*picture, 0, 0, 0, 10, 20, 30);
    // One pixel with channels 10, 20, 30. Each platform order must place those channels and opaque
    // alpha at its own byte positions.
    const struct {
        IPlatformBitmapPixelAccess::PixelFormat order;
        bytes4 expected;
    } cases[] = {
        {IPlatformBitmapPixelAccess::kARGB, {255, 10, 20, 30}},
        {IPlatformBitmapPixelAccess::kRGBA, {10, 20, 30, 255}},
        {IPlatformBitmapPixelAccess::kABGR, {255, 30, 20, 10}},
        {IPlatformBitmapPixelAccess::kBGRA, {30, 20, 10, 255}},
    };
    for (const auto& c : cases) {
        bytes4 out{};
        // A row stride of 4 bytes holds the single pixel.
        fill_display_pixels(*picture, {out.data(), 4, c.order});
        EXPECT_EQ(out, c.expected) << "order " << c.order;
    }
}

TEST(PreviewBitmap, FlippedPictureComesOutUprightAndPaddingIsLeftAlone)
{
    // Three logical rows 10, 20, 30 stored bottom-up, with padded source
    // rows and a destination with two spare pixels per row.
    auto picture = make_image(image_format_argb8, 2, 3, true, 5);
    for (std::uint64_t y = 0; y < 3; ++y)
        for (std::uint64_t x = 0; x < 2; ++x)
            put_pixel<std::uint8_t>(*picture, x, y, 0, static_cast<std::uint8_t>(10 * (y + 1)), 0, 0);
    // Offset 1 in argb8 is red, so the first logical row (value 10) lies in the last stored row.
    ASSERT_EQ(picture->data[2 * picture->row_bytes + 1], 10); // stored last

    // The destination is 4 pixels (16 bytes) wide for a 2-pixel picture. Pixels 2 and 3 of each
    // row must keep their 7s.
    std::vector<bytes4> out(4 * 3, bytes4{7, 7, 7, 7});
    fill_display_pixels(*picture, {out.front().data(), 16, IPlatformBitmapPixelAccess::kARGB});
    for (std::size_t y = 0; y < 3; ++y) {
        for (std::size_t x = 0; x < 2; ++x)
            EXPECT_EQ(out[y * 4 + x], (bytes4{255, static_cast<std::uint8_t>(10 * (y + 1)), 0, 0}));
        EXPECT_EQ(out[y * 4 + 2], (bytes4{7, 7, 7, 7}));
        EXPECT_EQ(out[y * 4 + 3], (bytes4{7, 7, 7, 7}));
    }
}

TEST(PreviewBitmap, UnknownFormatOrMissingPixelsWriteNothing)
{
    auto picture = make_image(image_format_argb8, 1, 1);
    // An unknown format value leaves the destination untouched.
    picture->format = 7;
    EXPECT_EQ(fill_argb(*picture)[0], (bytes4{7, 7, 7, 7}));
    picture->format = image_format_argb8; // a record of format 7 would keep its buffer

    // A default-constructed image; converting it must not write.
    image empty; // describes no picture
    bytes4 out{7, 7, 7, 7};
    fill_display_pixels(empty, {out.data(), 4, IPlatformBitmapPixelAccess::kARGB});
    EXPECT_EQ(out, (bytes4{7, 7, 7, 7}));
}

TEST(PreviewBitmap, DisplayBitmapHasThePictureSizeAndPixels)
{
    auto picture = make_image(image_format_argb_float, 3, 2);
    // Float 1, 0.5 and 0 become 255, 127 and 0 with alpha 255. CColor lists red, green, blue,
    // alpha.
    put_pixel<float>(*picture, 2, 1, 1.f, 1.f, 0.5f, 0.f);
    const auto bitmap = make_display_bitmap(*picture);
    ASSERT_TRUE(bitmap->getPlatformBitmap());
    EXPECT_EQ(bitmap->getPlatformBitmap()->getSize(), VSTGUI::CPoint(3, 2));
    EXPECT_EQ(preview_test::pixel_at(bitmap, 2, 1), VSTGUI::CColor(255, 127, 0, 255));
    // Pixel (0, 0) was never set and reads as opaque black.
    EXPECT_EQ(preview_test::pixel_at(bitmap, 0, 0), VSTGUI::CColor(0, 0, 0, 255));
}

TEST(PreviewBitmap, EmptyPictureGivesABitmapWithoutPixels)
{
    // A 0x0 picture still yields a bitmap object, with zero width and height.
    auto picture = make_image(image_format_argb_float, 0, 0);
    const auto bitmap = make_display_bitmap(*picture);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->getWidth(), 0.);
    EXPECT_EQ(bitmap->getHeight(), 0.);
}

} // namespace
} // namespace hv1
