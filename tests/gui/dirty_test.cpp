/*
 * Checks how invalidated views turn into platform invalid rectangles in frame coordinates, through
 * nested containers, clipping to each container, and frame zoom. Also checks that
 * invalidateDirtyViews turns dirty flags into redraws, and that rendering clips each view and
 * redraws only views inside the invalid region. Spill paints 30 points beyond its own rectangle
 * and counts its draws, so clipping and redraw selection show up in pixels and counts.
 */
#include <gtest/gtest.h>

#include "gui/gui_test_support.h"

namespace hv1::gui::test {
namespace {

// Fills more than its own rectangle and counts how often it is drawn.
class Spill : public CView {
public:
    Spill(const CRect& size, CColor color) : CView(size), color(color) {}
    void draw(CDrawContext* context) override
    {
        ++draws;
        CRect larger = size;
        larger.extend(30, 30);
        context->setFillColor(color);
        context->drawRect(larger, kDrawFilled);
        // Clearing the dirty flag after drawing keeps the frame from treating the view as still
        // needing a redraw.
        setDirty(false);
    }
    CColor color;
    int draws = 0;
};

TEST(DirtyRegions, InvalidRectReachesThePlatformInFrameCoordinates)
{
    HeadlessFrame frame(CRect(0, 0, 400, 300));
    auto* outer = new CViewContainer(CRect(100, 50, 300, 250));
    auto* inner = new CViewContainer(CRect(10, 10, 110, 110));
    auto* leaf = new CView(CRect(5, 5, 25, 15));
    auto* straddling = new CView(CRect(90, 90, 130, 130)); // partly outside inner
    inner->addView(leaf);
    inner->addView(straddling);
    outer->addView(inner);
    frame->addView(outer);
    // A full render first, so the rectangles read below come only from the two invalid() calls.
    frame.platform()->render(true);

    leaf->invalid();
    straddling->invalid();
    const auto& rects = frame.platform()->getInvalidRects();
    ASSERT_EQ(rects.size(), 2u);
    // Leaf (5, 5, 25, 15), shifted by inner's (10, 10) and outer's (100, 50), becomes (115, 65,
    // 135, 75).
    EXPECT_EQ(rects[0], CRect(115, 65, 135, 75));
    // The straddling view is cut to inner's width (x 90..100, y 90..100), then shifted by (110,
    // 60).
    EXPECT_EQ(rects[1], CRect(200, 150, 210, 160)) << "cut to the container";

    frame.platform()->render();
    frame->setZoom(2.);
    frame.platform()->render(true);
    leaf->invalid();
    ASSERT_EQ(frame.platform()->getInvalidRects().size(), 1u);
    // At zoom 2 the same leaf rectangle doubles: (115, 65, 135, 75) becomes (230, 130, 270, 150).
    EXPECT_EQ(frame.platform()->getInvalidRects()[0], CRect(230, 130, 270, 150));
}

TEST(DirtyRegions, InvalidateDirtyViewsTurnsDirtyFlagsIntoRedraws)
{
    HeadlessFrame frame(CRect(0, 0, 200, 100));
    auto* group = new CViewContainer(CRect(50, 0, 150, 100));
    auto* control = new CTextButton(CRect(10, 10, 40, 30));
    auto* hidden = new CTextButton(CRect(50, 10, 80, 30));
    group->addView(control);
    group->addView(hidden);
    frame->addView(group);
    // Hidden views are dirtied below but must produce no invalid rectangle.
    hidden->setVisible(false);
    frame.platform()->render(true);
    EXPECT_FALSE(frame->isDirty());

    control->setValue(1.f); // a control is dirty while its value was not drawn
    hidden->setValue(1.f);
    EXPECT_TRUE(control->isDirty());
    EXPECT_TRUE(group->isDirty()) << "a dirty child makes its container dirty";
    frame->invalidateDirtyViews();
    const auto& rects = frame.platform()->getInvalidRects();
    ASSERT_EQ(rects.size(), 1u);
    // The visible button at 10..40, inside the group at x 50, gives 60..90.
    EXPECT_EQ(rects[0], CRect(60, 10, 90, 30));
    EXPECT_FALSE(control->isDirty());

    frame.platform()->render();
    frame->invalidateDirtyViews();
    // After a render no view is dirty, so nothing new is invalidated.
    EXPECT_TRUE(frame.platform()->getInvalidRects().empty());
}

TEST(DirtyRegions, DirtyCallsCanInvalidateAtOnce)
{
    HeadlessFrame frame;
    auto* view = new CView(CRect(0, 0, 10, 10));
    frame->addView(view);
    frame.platform()->render(true);
    const bool saved = CView::kDirtyCallAlwaysOnMainThread;
    // A static switch, saved and restored around the call; with it set, setDirty invalidates at
    // once and clears the flag.
    CView::kDirtyCallAlwaysOnMainThread = true;
    view->setDirty();
    CView::kDirtyCallAlwaysOnMainThread = saved;
    EXPECT_EQ(frame.platform()->getInvalidRects().size(), 1u);
    EXPECT_FALSE(view->isDirty());
}

TEST(Clipping, ViewsDrawOnlyInsideTheirRectangleAndOnlyWhenInvalid)
{
    HeadlessFrame frame(CRect(0, 0, 120, 60));
    frame->setBackgroundColor(kBlackCColor);
    auto* left = new Spill(CRect(10, 10, 50, 50), kRedCColor);
    auto* right = new Spill(CRect(70, 10, 110, 50), kBlueCColor);
    frame->addView(left);
    frame->addView(right);
    CBitmap* image = frame.platform()->render(true);
    EXPECT_EQ(pixel(image, 30, 30), kRedCColor);
    // Both Spills paint 30 points past their edges, yet x 9 and x 60 stay black because each view
    // is clipped to its rectangle.
    EXPECT_EQ(pixel(image, 9, 30), kBlackCColor) << "clipped to the view";
    EXPECT_EQ(pixel(image, 60, 30), kBlackCColor);
    EXPECT_EQ(pixel(image, 90, 30), kBlueCColor);
    EXPECT_EQ(left->draws, 1);

    right->color = kGreenCColor;
    right->invalid();
    image = frame.platform()->render();
    EXPECT_EQ(pixel(image, 90, 30), kGreenCColor);
    // Only the right view was invalidated, so the left one is not drawn again.
    EXPECT_EQ(left->draws, 1) << "views outside the invalid region are not drawn";
    EXPECT_EQ(right->draws, 2);
}

TEST(Clipping, ContainersClipTheirChildrenAndApplyTheirAlpha)
{
    HeadlessFrame frame(CRect(0, 0, 100, 100));
    frame->setBackgroundColor(kBlackCColor);
    auto* group = new CViewContainer(CRect(20, 20, 60, 60));
    group->setBackgroundColor(kTransparentCColor);
    // The child paints far beyond the group, but only the group's 20..60 square shows.
    group->addView(new Spill(CRect(-10, -10, 100, 100), kWhiteCColor));
    frame->addView(group);
    CBitmap* image = frame.platform()->render(true);
    EXPECT_EQ(pixel(image, 40, 40), kWhiteCColor);
    EXPECT_EQ(pixel(image, 19, 40), kBlackCColor);
    EXPECT_EQ(pixel(image, 61, 61), kBlackCColor);

    group->setAlphaValue(0.5f);
    image = frame.platform()->render();
    // White at half alpha over black comes out near mid grey.
    EXPECT_TRUE(near(pixel(image, 40, 40), CColor(128, 128, 128, 255)));
}

} // namespace
} // namespace hv1::gui::test
