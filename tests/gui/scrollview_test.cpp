/*
 * Tests CScrollView inside a headless frame. The fixture places a 100 by 100 scroll view at (50,
 * 50) in the frame, holding 88 by 300 striped content and only a vertical bar. The tests check bar
 * layout, then scrolling through the bar value, the mouse wheel and a scroller drag. They read the
 * offset, the content rectangle, rendered pixels and routed clicks. Two stand-alone tests cover
 * bars that hide themselves and clamping of the offset when the view shrinks.
 */
#include <gtest/gtest.h>

#include "gui/gui_test_support.h"

namespace hv1::gui::test {
namespace {

// Content striped every 100 points: red, green, blue from the top.
class Stripes : public CView {
public:
    using CView::CView;
    void draw(CDrawContext* context) override
    {
        const CColor colors[] = {kRedCColor, kGreenCColor, kBlueCColor};
        for (int i = 0; i < 3; ++i) {
            // Band i spans 100 points from size.top + 100 * i, so it moves with the content's
            // rectangle when the view scrolls.
            CRect band(size.left, size.top + 100. * i, size.right, size.top + 100. * (i + 1));
            context->setFillColor(colors[i]);
            context->drawRect(band, kDrawFilled);
        }
        setDirty(false);
    }
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState&) override
    {
        // Records the point as handed in, so the tests can see which coordinates a routed click
        // arrives in.
        lastDown = where;
        return kMouseEventHandled;
    }
    CPoint lastDown;
};

class ScrollViewTest : public ::testing::Test {
protected:
    ScrollViewTest() : frame(CRect(0, 0, 200, 200))
    {
        scroll = new CScrollView(CRect(50, 50, 150, 150), CRect(0, 0, 88, 300),
                                 CScrollView::kVerticalScrollbar | CScrollView::kDontDrawFrame, 16);
        // A width of 12 replaces the 16 given to the constructor, leaving 100 - 12 = 88 points,
        // exactly the content width, so only vertical scrolling is needed.
        scroll->setScrollbarWidth(12);
        content = new Stripes(CRect(0, 0, 88, 300));
        scroll->addView(content);
        frame->addView(scroll);
    }

    HeadlessFrame frame;
    CScrollView* scroll;
    Stripes* content;
};

TEST_F(ScrollViewTest, BarsAreLaidOutForTheirWidthAndTheContentGoesInside)
{
    ASSERT_NE(scroll->getVerticalScrollbar(), nullptr);
    EXPECT_EQ(scroll->getHorizontalScrollbar(), nullptr);
    EXPECT_EQ(scroll->getVerticalScrollbar()->getViewSize(), CRect(88, 0, 100, 100));
    EXPECT_EQ(scroll->getNbViews(), 1u);
    EXPECT_EQ(scroll->getView(0), content);
    EXPECT_EQ(scroll->getVisibleClientRect(), CRect(0, 0, 88, 100));
    EXPECT_EQ(scroll->getActiveScrollbars(), CScrollView::kVerticalScrollbarActive);
}

TEST_F(ScrollViewTest, BarValueScrollsTheContent)
{
    CScrollbar* bar = scroll->getVerticalScrollbar();
    // The scroll range is 300 - 100 = 200 points, so the value 0.5 gives an offset of 100 and
    // moves the content's top to -100.
    bar->setValue(0.5f);
    scroll->valueChanged(bar);
    EXPECT_EQ(scroll->getScrollOffset(), CPoint(0, 100));
    EXPECT_EQ(content->getViewSize(), CRect(0, -100, 88, 200));
    EXPECT_EQ(scroll->getVisibleClientRect(), CRect(0, 100, 88, 200));

    CBitmap* image = frame.platform()->render(true);
    // Frame point (60, 60) is (10, 10) in the scroll view and y 110 in the content, inside the
    // green band from 100 to 200; (60, 140) reaches content y 190, still green.
    EXPECT_EQ(pixel(image, 60, 60), kGreenCColor);
    EXPECT_EQ(pixel(image, 60, 140), kGreenCColor);
    // y 45 lies above the scroll view's top at 50, so something opaque other than the content must
    // show there.
    EXPECT_EQ(pixel(image, 60, 45).alpha, 255);
    EXPECT_NE(pixel(image, 60, 45), kGreenCColor) << "clipped to the scroll view";

    // Clicks reach the content where it now lies: 110 points into it.
    frame.click(CPoint(60, 60));
    // The content gets the click in its parent's coordinates, where its top is -100, so 10 -
    // (-100) = 110.
    EXPECT_EQ(content->lastDown, CPoint(10, 10));
    EXPECT_EQ(content->lastDown.y - content->getViewSize().top, 110.);
}

TEST_F(ScrollViewTest, WheelOverContentScrollsTheVerticalBar)
{
    scroll->getVerticalScrollbar()->setWheelInc(0.1f);
    // A distance of -2 with a wheel increment of 0.1 raises the value to 0.2, and 0.2 * 200 gives
    // the offset 40.
    EXPECT_TRUE(frame->platformOnMouseWheel(CPoint(60, 60), kMouseWheelAxisY, -2.f, CButtonState()));
    EXPECT_NEAR(scroll->getVerticalScrollbar()->getValue(), 0.2f, 1e-6);
    EXPECT_EQ(scroll->getScrollOffset(), CPoint(0, 40));
    // A large step the other way would go past the start, so the value is clamped to 0 and so is
    // the offset.
    EXPECT_TRUE(frame->platformOnMouseWheel(CPoint(60, 60), kMouseWheelAxisY, 10.f, CButtonState()));
    EXPECT_EQ(scroll->getScrollOffset(), CPoint(0, 0)) << "kept within the content";
}

TEST_F(ScrollViewTest, DraggingTheScrollerScrolls)
{
    const CRect scroller = scroll->getVerticalScrollbar()->getScrollerRect();
    CPoint start = scroller.getCenter();
    // The scroller rectangle is in scroll-view coordinates, so the scroll view's origin (50, 50)
    // turns it into a frame point.
    start.offset(50, 50); // frame coordinates
    frame.down(start);
    // A drag of 500 points runs far past the end of the track, so the value stops at 1 and the
    // offset at the full range of 200.
    frame.moved(CPoint(start.x, start.y + 500));
    frame.up(CPoint(start.x, start.y + 500));
    EXPECT_FLOAT_EQ(scroll->getVerticalScrollbar()->getValue(), 1.f);
    EXPECT_EQ(scroll->getScrollOffset(), CPoint(0, 200));
}

TEST(ScrollView, AutoHiddenBarsExistButShowOnlyWhenTheContentDoesNotFit)
{
    const std::int32_t style =
        CScrollView::kHorizontalScrollbar | CScrollView::kVerticalScrollbar | CScrollView::kAutoHideScrollbars;
    // The content exactly fills the view, so both bars exist but stay hidden and neither counts as
    // active.
    auto fits = makeOwned<CScrollView>(CRect(0, 0, 100, 100), CRect(0, 0, 100, 100), style, 16);
    ASSERT_NE(fits->getHorizontalScrollbar(), nullptr);
    ASSERT_NE(fits->getVerticalScrollbar(), nullptr);
    EXPECT_FALSE(fits->getHorizontalScrollbar()->isVisible());
    EXPECT_FALSE(fits->getVerticalScrollbar()->isVisible());
    EXPECT_EQ(fits->getActiveScrollbars(), 0);

    // 80 points wide fits but 300 tall does not, so only the vertical bar is activated.
    fits->setContainerSize(CRect(0, 0, 80, 300));
    EXPECT_EQ(fits->getActiveScrollbars(), CScrollView::kVerticalScrollbarActive);
    EXPECT_TRUE(fits->getVerticalScrollbar()->isVisible());
    // With the vertical bar the width no longer fits either.
    fits->setContainerSize(CRect(0, 0, 95, 300));
    EXPECT_EQ(fits->getActiveScrollbars(),
              CScrollView::kVerticalScrollbarActive | CScrollView::kHorizontalScrollbarActive);
}

TEST(ScrollView, ResizingKeepsTheScrollPositionWithinTheContent)
{
    // The content is 84 wide, the view width less the 16 passed in, and 400 tall, so the range is
    // 300 and the value 1 scrolls by all of it.
    auto scroll = makeOwned<CScrollView>(CRect(0, 0, 100, 100), CRect(0, 0, 84, 400), CScrollView::kVerticalScrollbar, 16);
    scroll->addView(new CView(CRect(0, 0, 84, 400)));
    scroll->getVerticalScrollbar()->setValue(1.f);
    scroll->valueChanged(scroll->getVerticalScrollbar());
    EXPECT_EQ(scroll->getScrollOffset(), CPoint(0, 300));
    // At height 200 the largest offset is 400 - 200 = 200, so the offset of 300 is clamped, the
    // content's top moves to -200, and the value still reads 1 because the view stays at the end.
    scroll->setViewSize(CRect(0, 0, 100, 200));
    EXPECT_EQ(scroll->getScrollOffset(), CPoint(0, 200));
    EXPECT_EQ(scroll->getView(0)->getViewSize(), CRect(0, -200, 84, 200));
    EXPECT_FLOAT_EQ(scroll->getVerticalScrollbar()->getValue(), 1.f);
}

} // namespace
} // namespace hv1::gui::test
