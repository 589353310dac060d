/*
 * Tests CCachedNinePartTiledBitmap, which renders a nine-part source once for each size prepared
 * through a frame and draws a magenta placeholder for any size it has no image for.
 * counting_nine_part is the source; it counts its draws, so a test can see how many renders the
 * cache made. The fixture's draw_into draws the cached bitmap into a fresh offscreen image for
 * pixel checks. Sizes are prepared with prepare_size before drawing; drawing itself never renders
 * the source.
 */
#include "editor/controls/cached_nine_part_tiled_bitmap.h"

#include <gtest/gtest.h>

#include "gui/cframe.h"
#include "gui/coffscreencontext.h"
#include "tests/editor/controls_test_support.h"

namespace hv1::controls_test {
namespace {

using namespace VSTGUI;

// The placeholder colour the cache draws for a size it could not prepare, or never prepared.
constexpr CColor magenta{255, 0, 255};
constexpr CColor corner_colour{250, 250, 250};
constexpr CColor edge_colour{0, 0, 180};
constexpr CColor centre_colour{0, 180, 0};

// A 9 × 9 nine-part image with insets of 3: light corners, blue edges and a
// green centre; counts how often it is drawn.
class counting_nine_part : public CNinePartTiledBitmap {
public:
    counting_nine_part()
        : CNinePartTiledBitmap(make_bitmap(9, 9,
                                           [](std::uint32_t x, std::uint32_t y) {
                                               // Rows and columns 3 to 5 are the middle third of
                                               // the 9-pixel image, matching the insets of 3. For
                                               // example, (4, 4) is centre, (4, 0) is edge and (0,
                                               // 0) is corner.
                                               const bool mid_x = x >= 3 && x < 6;
                                               const bool mid_y = y >= 3 && y < 6;
                                               if (mid_x && mid_y)
                                                   return centre_colour;
                                               return mid_x || mid_y ? edge_colour : corner_colour;
                                           })
                                   ->getPlatformBitmap(),
                               CNinePartTiledDescription(3, 3, 3, 3))
    {
    }

    // Each render the cache makes of the source goes through here, so draws equals the number of
    // sizes it rendered.
    void draw(CDrawContext* context, const CRect& rect, const CPoint& offset, float alpha) override
    {
        ++draws;
        CNinePartTiledBitmap::draw(context, rect, offset, alpha);
    }

    int draws = 0;
};

class CachedNinePartTest : public ::testing::Test {
protected:
    // Draws the cached bitmap into a fresh w × h image.
    SharedPointer<CBitmap> draw_into(CCoord width, CCoord height)
    {
        // A null result makes the callers' ASSERT_TRUE fail instead of drawing into nothing.
        const auto context = COffscreenContext::create(CPoint(width, height));
        if (!context)
            return nullptr;
        context->beginDraw();
        cached->draw(context, CRect(0, 0, width, height));
        context->endDraw();
        return shared(context->getBitmap());
    }

    // Members are initialised in declaration order, so source exists before cached wraps it.
    SharedPointer<counting_nine_part> source = makeOwned<counting_nine_part>();
    SharedPointer<CCachedNinePartTiledBitmap> cached = makeOwned<CCachedNinePartTiledBitmap>(source);
    // A parentless 100 × 100 frame; prepare_size renders only when it is given a frame.
    SharedPointer<CFrame> frame = owned(new CFrame(CRect(0, 0, 100, 100), nullptr));
};

// Before any size is prepared, the cache reports a size of zero.
TEST_F(CachedNinePartTest, IsAnEmptyBitmap)
{
    EXPECT_EQ(cached->getWidth(), 0.);
    EXPECT_EQ(cached->getHeight(), 0.);
}

TEST_F(CachedNinePartTest, SizeNeverPreparedDrawsMagentaPlaceholder)
{
    cached->prepare_size(frame, 40, 30);
    // One point wider than the prepared 40 × 30, so the draw finds no cached image. The single
    // source draw is the one made by the prepare.
    const auto image = draw_into(41, 30);
    ASSERT_TRUE(image);
    EXPECT_PIXEL(image, 0, 0, magenta);
    EXPECT_PIXEL(image, 20, 15, magenta);
    EXPECT_PIXEL(image, 40, 29, magenta);
    EXPECT_EQ(source->draws, 1);
}

TEST_F(CachedNinePartTest, PreparedSizeDrawsTheNinePartImage)
{
    cached->prepare_size(frame, 40, 30);
    const auto image = draw_into(40, 30);
    ASSERT_TRUE(image);
    // In a 40 × 30 draw, (1, 1) and (38, 28) lie in the 3-point corners, (20, 1) in the top edge,
    // (1, 15) in the left edge and (20, 15) in the centre.
    EXPECT_PIXEL(image, 1, 1, corner_colour);
    EXPECT_PIXEL(image, 38, 28, corner_colour);
    EXPECT_PIXEL(image, 20, 1, edge_colour);
    EXPECT_PIXEL(image, 1, 15, edge_colour);
    EXPECT_PIXEL(image, 20, 15, centre_colour);
}

TEST_F(CachedNinePartTest, EachSizeIsRenderedOnce)
{
    cached->prepare_size(frame, 40, 30);
    // Preparing the same size again reuses the image. 30 × 40 is a different size from 40 × 30, so
    // it renders once more. The two draws that follow add no renders.
    cached->prepare_size(frame, 40, 30);
    EXPECT_EQ(source->draws, 1);
    cached->prepare_size(frame, 30, 40);
    EXPECT_EQ(source->draws, 2);
    draw_into(40, 30);
    draw_into(30, 40);
    EXPECT_EQ(source->draws, 2);
}

TEST_F(CachedNinePartTest, SizeThatCannotBeRenderedDrawsThePlaceholder)
{
    // No frame, a width of half a pixel, and zero height: none of these may render the source.
    const struct {
        const char* name;
        bool with_frame;
        CCoord width;
        CCoord height;
    } cases[] = {
        {"no frame", false, 20, 20},
        {"narrower than a pixel", true, 0.5, 20},
        {"no height", true, 20, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cached->prepare_size(c.with_frame ? frame.get() : nullptr, c.width, c.height);
        const auto context = COffscreenContext::create(CPoint(30, 30));
        ASSERT_TRUE(context);
        context->beginDraw();
        cached->draw(context, CRect(5, 5, 5 + c.width, 5 + c.height));
        context->endDraw();
        // A placeholder is only visible when the rect is at least one pixel each way. Pixel (0, 0)
        // lies outside the rect at (5, 5), so it stays transparent in every case.
        if (c.width >= 1 && c.height >= 1)
            EXPECT_PIXEL(context->getBitmap(), 10, 10, magenta);
        EXPECT_PIXEL(context->getBitmap(), 0, 0, CColor(0, 0, 0, 0));
    }
    EXPECT_EQ(source->draws, 0);
}

TEST_F(CachedNinePartTest, FailedSizeIsRenderedOnceAFrameIsGiven)
{
    // The size that failed for lack of a frame is not marked as done, so the later prepare that
    // has a frame renders it.
    cached->prepare_size(nullptr, 40, 30);
    cached->prepare_size(frame, 40, 30);
    EXPECT_EQ(source->draws, 1);
    EXPECT_PIXEL(draw_into(40, 30), 20, 15, centre_colour);
}

} // namespace
} // namespace hv1::controls_test
