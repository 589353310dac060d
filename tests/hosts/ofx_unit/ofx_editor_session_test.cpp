#include "ofx_editor_session.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "shared/log.h"

namespace hv1 {
namespace {

ofx_image_view frame(int depth, std::ptrdiff_t row_bytes, std::uint8_t* data)
{
    ofx_image_view view;
    view.depth = depth;
    view.bounds = {-2, 5, 6, 9}; // 8 × 4
    view.data = data;
    view.row_bytes = row_bytes;
    return view;
}

TEST(OfxEditorSource, DepthChoosesTheRgbaFormat)
{
    std::vector<std::uint8_t> pixels(8 * 4 * 16);
    const struct {
        int depth;
        image_format format;
    } cases[] = {{8, image_format_rgba8}, {16, image_format_rgba16}, {32, image_format_rgba_float}};
    for (const auto& c : cases) {
        const auto picture = editor_source_image(frame(c.depth, 8 * ofx_pixel_bytes(c.depth), pixels.data()));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->format, c.format);
        EXPECT_EQ(picture->width, 8u);
        EXPECT_EQ(picture->height, 4u);
        EXPECT_FALSE(picture->owns_data);
    }
    EXPECT_EQ(editor_source_image(frame(ofx_depth_none, 32, pixels.data())), nullptr);
}

// Logical row 0 of the editor's picture is the top row (y2 − 1) whichever way
// the host stores its rows, and the row distance is the host's.
TEST(OfxEditorSource, RowsFollowTheHostsRowBytes)
{
    std::vector<std::uint8_t> pixels(4 * 40);
    const std::ptrdiff_t stride = 40; // 32 bytes of pixels, 8 of padding

    const auto upwards = editor_source_image(frame(8, stride, pixels.data()));
    ASSERT_NE(upwards, nullptr);
    EXPECT_EQ(upwards->row_bytes, 40u);
    EXPECT_EQ(upwards->row(0), pixels.data() + 3 * stride);
    EXPECT_EQ(upwards->row(3), pixels.data());

    // Row y1 at the highest address: data points there.
    const auto downwards = editor_source_image(frame(8, -stride, pixels.data() + 3 * stride));
    ASSERT_NE(downwards, nullptr);
    EXPECT_EQ(downwards->row_bytes, 40u);
    EXPECT_EQ(downwards->row(0), pixels.data());
    EXPECT_EQ(downwards->row(3), pixels.data() + 3 * stride);
}

} // namespace
} // namespace hv1
