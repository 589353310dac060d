/*
 * Tests plain CView behaviour: attributes stored as bytes under four-character IDs, the mouseable
 * area and the choice of background, then an auto-layout container and mouse cancel on controls.
 * Row counts its layouts and places its children left to right, 4 points apart, so the tests can
 * tell when layout runs and what it did. The mouse-cancel test presses a button and a slider
 * through the headless frame and checks that cancelling restores their values and ends each
 * gesture.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gui/gui_test_support.h"

namespace hv1::gui::test {
namespace {

constexpr CViewAttributeID kLinkedArc = fourCharCode('r', 's', 'a', 't');

TEST(ViewAttributes, AnyIdHoldsBytesAndAPointerFitsInEightOfThem)
{
    CView view(CRect(0, 0, 10, 10));
    CView other(CRect(0, 0, 10, 10));
    EXPECT_EQ(kLinkedArc, 0x72736174u);
    CView* target = &other;
    // The pointer value itself is stored as the attribute's bytes, 8 of them, as the size check
    // shows.
    ASSERT_TRUE(view.setAttribute(kLinkedArc, target));
    std::uint32_t size = 0;
    ASSERT_TRUE(view.getAttributeSize(kLinkedArc, size));
    EXPECT_EQ(size, 8u);
    CView* read = nullptr;
    ASSERT_TRUE(view.getAttribute(kLinkedArc, read));
    EXPECT_EQ(read, &other);

    char small[4] = {};
    std::uint32_t outSize = 0;
    // Asking with a 4-byte buffer fails, because the stored 8 bytes don't fit.
    EXPECT_FALSE(view.getAttribute(kLinkedArc, sizeof small, small, outSize)) << "the buffer is too small";
    EXPECT_FALSE(view.getAttributeSize(kCViewTooltipAttribute, size));

    view.setTooltipText("tip");
    char text[8] = {};
    ASSERT_TRUE(view.getAttribute(kCViewTooltipAttribute, sizeof text, text, outSize));
    // The tooltip is kept as a string with its terminating zero, so "tip" takes 4 bytes.
    EXPECT_EQ(outSize, 4u);
    EXPECT_STREQ(text, "tip");

    // A copy of the view takes its attributes along.
    const auto copy = owned(view.newCopy());
    EXPECT_TRUE(copy->getAttribute(kLinkedArc, read));
    EXPECT_TRUE(view.removeAttribute(kLinkedArc));
    EXPECT_FALSE(view.removeAttribute(kLinkedArc));
    // Setting a null tooltip removes the attribute, so asking for its size fails afterwards.
    view.setTooltipText(nullptr);
    EXPECT_FALSE(view.getAttributeSize(kCViewTooltipAttribute, size));
}

TEST(ViewGeometry, MouseableAreaMovesWithTheView)
{
    CView view(CRect(0, 0, 100, 20));
    view.setMouseableArea(CRect(83, 0, 100, 20));
    view.setViewSize(CRect(20, 10, 120, 30));
    // The area moves by the same (20, 10) as the view, from (83, 0, 100, 20) to (103, 10, 120,
    // 30). x 30 is inside the view but outside that area, so that hit test fails.
    EXPECT_EQ(view.getMouseableArea(), CRect(103, 10, 120, 30));
    EXPECT_TRUE(view.hitTest(CPoint(110, 15)));
    EXPECT_FALSE(view.hitTest(CPoint(30, 15)));
}

TEST(ViewGeometry, DisabledBackgroundIsDrawnWhileTheMouseIsDisabled)
{
    auto normal = makeOwned<CBitmap>(1., 1.);
    auto disabled = makeOwned<CBitmap>(1., 1.);
    CView view(CRect(0, 0, 10, 10));
    view.setBackground(normal);
    EXPECT_EQ(view.getDrawBackground(), normal.get());
    view.setDisabledBackground(disabled);
    view.setMouseEnabled(false);
    // The disabled background is used only while the mouse is disabled; turning the mouse back on
    // returns to the normal one.
    EXPECT_EQ(view.getDrawBackground(), disabled.get());
    view.setMouseEnabled(true);
    EXPECT_EQ(view.getDrawBackground(), normal.get());
}

// Counts its layouts and places its children in a row.
class Row : public CAutoLayoutContainerView {
public:
    using CAutoLayoutContainerView::CAutoLayoutContainerView;
    void layoutViews() override
    {
        ++layouts;
        CCoord x = 0.;
        for (const auto& child : getChildren()) {
            CRect r = child->getViewSize();
            r.moveTo(x, 0.);
            child->setViewSize(r);
            // The next child starts 4 points after this one's right edge, so a 10-wide first child
            // at 0 puts the second at 14 to 24.
            x = r.right + 4.;
        }
    }
    int layouts = 0;
};

TEST(AutoLayout, LaysOutWhenAttachedResizedOrItsChildrenChange)
{
    HeadlessFrame frame;
    auto* row = new Row(CRect(0, 0, 100, 20));
    auto* first = new CView(CRect(50, 5, 60, 15));
    row->addView(first);
    EXPECT_EQ(row->layouts, 0) << "not attached yet";
    frame->addView(row);
    // Layout first runs on attachment, moving the first child from (50, 5) to the row's origin.
    EXPECT_EQ(row->layouts, 1);
    EXPECT_EQ(first->getViewSize(), CRect(0, 0, 10, 10));
    auto* second = new CView(CRect(0, 0, 10, 10));
    row->addView(second);
    EXPECT_EQ(row->layouts, 2);
    EXPECT_EQ(second->getViewSize(), CRect(14, 0, 24, 10));
    row->setViewSize(CRect(0, 0, 200, 20));
    EXPECT_EQ(row->layouts, 3);
    // Removing the first child lays the row out again, so the second child moves back to x 0.
    row->removeView(first);
    EXPECT_EQ(row->layouts, 4);
    EXPECT_EQ(second->getViewSize(), CRect(0, 0, 10, 10));
}

TEST(MouseCancel, GesturesEndAndValuesGoBack)
{
    HeadlessFrame frame(CRect(0, 0, 300, 100));
    struct Ends : IControlListener {
        void valueChanged(CControl*) override {}
        void controlEndEdit(CControl*) override { ++ends; }
        int ends = 0;
    } listener;
    auto* button = new CTextButton(CRect(0, 0, 40, 20), &listener);
    auto* slider = new CHorizontalSlider(CRect(50, 0, 150, 10), &listener, 1, 50, 150, nullptr, nullptr);
    frame->addView(button);
    frame->addView(slider);

    frame.down(CPoint(10, 10));
    // Pressing the button sets its value to 1 while the mouse is still down.
    EXPECT_FLOAT_EQ(button->getValue(), 1.f);
    frame->platformOnMouseCancel();
    EXPECT_FLOAT_EQ(button->getValue(), 0.f);
    EXPECT_FALSE(button->isEditing());

    frame.down(CPoint(120, 5));
    // x 120 is 70 points into the 100-point slider, so its value goes above 0.6 on the press
    // alone.
    EXPECT_GT(slider->getValue(), 0.6f);
    frame->platformOnMouseCancel();
    // Cancelling returns the slider to its value from before the press and ends the edit;
    // listener.ends counts one end for each of the two gestures.
    EXPECT_FLOAT_EQ(slider->getValue(), 0.f);
    EXPECT_FALSE(slider->isEditing());
    EXPECT_EQ(listener.ends, 2);
    frame.up(CPoint(120, 5)); // the gesture is gone: nothing happens
    EXPECT_FLOAT_EQ(slider->getValue(), 0.f);
}

} // namespace
} // namespace hv1::gui::test
