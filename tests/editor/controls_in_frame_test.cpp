// The controls inside an open (headless) frame, driven by the platform's
// mouse, wheel and key events as a window delivers them.

#include <gtest/gtest.h>

#include "editor/controls/chv_arrow_arc_slider.h"
#include "editor/controls/chv_button.h"
#include "editor/controls/chv_callout_slider.h"
#include "editor/controls/chv_color_wheel_xy_pad.h"
#include "gui/cframe.h"
#include "tests/editor/controls_test_support.h"

namespace hv1::controls_test {
namespace {

using namespace VSTGUI;

// A 300 × 200 frame: a button at (10, 10, 40, 30), a pad at (100, 0, 200,
// 100), a callout slider at (0, 120, 150, 150) and an arc slider at
// (220, 20, 280, 120).
class ControlsInFrameTest : public ::testing::Test {
protected:
    // Opens the frame headless before adding the views, so the events below pass through a live
    // frame. The frame owns each view once addView has taken it.
    ControlsInFrameTest()
    {
        frame->open(nullptr, PlatformType::kHeadless);
        button = new CHVButton(CRect(10, 10, 40, 30), &listener, -1, CTextButton::kKickStyle, nullptr);
        pad = new CHVColorWheelXYPad(CRect(100, 0, 200, 100), &listener, hv1::uid("Sky Angle"),
                                     hv1::uid("Sky Strength"), nullptr);
        callout = new CHVCalloutSlider(CRect(0, 120, 150, 150), &listener, 11, 0, 130, handle, background,
                                       CPoint());
        callout->setMin(-100.f);
        callout->setMax(100.f);
        callout->setDefaultValue(0.f);
        arc = new CHVArrowArcSlider(CRect(220, 20, 280, 120), &listener, 12, 30, 110, nullptr);
        arc->setDefaultValue(0.5f);
        for (CView* view : std::initializer_list<CView*>{button, pad, callout, arc})
            frame->addView(view);
        // kDefaultValueModifier is a static shared by every control. The destructor puts back the
        // value saved when the fixture was built.
        CControl::kDefaultValueModifier = kAlt; // as the panel sets it
    }
    ~ControlsInFrameTest() override
    {
        CControl::kDefaultValueModifier = saved_modifier;
        frame->close();
    }

    // down, moved and up go through the frame's platform entry points, so the frame's own hit
    // testing decides which view gets each event.
    CMouseEventResult down(CPoint where, std::int32_t buttons = kLButton)
    {
        return frame->platformOnMouseDown(where, buttons);
    }
    CMouseEventResult moved(CPoint where, std::int32_t buttons = kLButton)
    {
        return frame->platformOnMouseMoved(where, buttons);
    }
    CMouseEventResult up(CPoint where, std::int32_t buttons = kLButton)
    {
        return frame->platformOnMouseUp(where, buttons);
    }

    // Member initialisers run before the constructor body sets kAlt, so this holds the value from
    // before the fixture.
    const std::int32_t saved_modifier = CControl::kDefaultValueModifier;
    SharedPointer<CBitmap> handle = make_bitmap(20, 10, solid(CColor(20, 20, 160)));
    SharedPointer<CBitmap> background = make_bitmap(150, 30, solid(CColor(230, 230, 230)));
    recording_listener listener;
    CFrame* frame = new CFrame(CRect(0, 0, 300, 200), nullptr);
    CHVButton* button;
    CHVColorWheelXYPad* pad;
    CHVCalloutSlider* callout;
    CHVArrowArcSlider* arc;
};

TEST_F(ControlsInFrameTest, ButtonFollowsTheMouse)
{
    // A move with no button held is a hover; it must mark the button as hovered without pressing
    // it.
    moved(CPoint(20, 20), 0);
    EXPECT_TRUE(button->isHovered());
    down(CPoint(20, 20));
    EXPECT_TRUE(button->isPressed());
    up(CPoint(20, 20));
    EXPECT_FALSE(button->isPressed());
    EXPECT_TRUE(button->isHovered());
    // A kick-style button reports 1 when pressed and 0 when released.
    EXPECT_EQ(listener.changed_values(), (std::vector<float>{1.f, 0.f}));

    moved(CPoint(60, 20), 0);
    EXPECT_FALSE(button->isHovered());
}

TEST_F(ControlsInFrameTest, ButtonPressDraggedOutAndReleasedReportsNothing)
{
    // The release at (60, 60) is outside the button's 10..40 × 10..30, so the press must be
    // dropped without any change of value.
    down(CPoint(20, 20));
    moved(CPoint(60, 60));
    up(CPoint(60, 60));
    EXPECT_TRUE(listener.changed_values().empty());
    EXPECT_FALSE(button->isPressed());
    EXPECT_FALSE(button->isHovered());
}

TEST_F(ControlsInFrameTest, WindowCancellingTheGestureReleasesTheButton)
{
    down(CPoint(20, 20));
    // The window ends the gesture without a mouse-up, and the button must go back to 0 and report
    // nothing.
    frame->platformOnMouseCancel();
    EXPECT_FALSE(button->isPressed());
    EXPECT_FALSE(button->isEditing());
    EXPECT_EQ(button->getValue(), 0.f);
    EXPECT_TRUE(listener.changed_values().empty());
}

TEST_F(ControlsInFrameTest, ReturnKeyClicksTheFocusedButton)
{
    // Focus is given directly. Return then produces the same press and release as a click,
    // reporting 1 and then 0.
    frame->setFocusView(button);
    VstKeyCode key;
    key.virt = VKEY_RETURN;
    EXPECT_TRUE(frame->platformOnKeyDown(key));
    EXPECT_EQ(listener.changed_values(), (std::vector<float>{1.f, 0.f}));
    EXPECT_FALSE(button->isActive());
}

TEST_F(ControlsInFrameTest, ClickOnThePadsCornerIsNotTakenByThePad)
{
    // (102, 2) is (2, 2) in the pad: inside its rectangle but outside the hit circle.
    EXPECT_NE(down(CPoint(102, 2)), kMouseEventHandled);
    EXPECT_FALSE(pad->isEditing());
    EXPECT_EQ(down(CPoint(130, 30)), kMouseEventHandled);
    EXPECT_TRUE(pad->isEditing());
    // (194, 94) is (94, 94) in the pad, the pointer_for position of (1, 1), which is past the rim.
    // Hence the angle of 225 and the radius capped at 100.
    moved(CPoint(194, 94)); // past the rim, down and to the right
    up(CPoint(194, 94));
    EXPECT_FALSE(pad->isEditing());
    EXPECT_NEAR(pad->getAngle(), 225.f, 0.2f);
    EXPECT_EQ(pad->getRadius(), 100.f);
}

TEST_F(ControlsInFrameTest, WheelOverTheControlsIsLeftToTheirParents)
{
    pad->setAngle(30.f);
    pad->setRadius(50.f);
    callout->setValue(10.f);
    arc->setValue(0.2f);
    const float pad_value = pad->getValue();
    // The points lie over the pad's centre, the callout slider and the arc slider. Every wheel
    // call must come back unhandled.
    for (const CPoint& where : {CPoint(150, 50), CPoint(75, 145), CPoint(250, 70)}) {
        EXPECT_FALSE(frame->platformOnMouseWheel(where, kMouseWheelAxisY, 1.f, 0)) << where.x;
        EXPECT_FALSE(frame->platformOnMouseWheel(where, kMouseWheelAxisX, -1.f, 0)) << where.x;
    }
    EXPECT_EQ(pad->getValue(), pad_value);
    EXPECT_EQ(callout->getValue(), 10.f);
    EXPECT_EQ(arc->getValue(), 0.2f);
    EXPECT_TRUE(listener.reports.empty());
}

// Right click, or a left click with Option alone, resets a slider in one
// gesture; Option with another modifier is an ordinary click.
TEST_F(ControlsInFrameTest, RightClickAndOptionClickResetTheSliders)
{
    const struct {
        const char* name;
        CControl* control;
        CPoint where; // on the handle or the arrow
        float start;
        std::int32_t buttons;
        bool resets;
    } cases[] = {
        {"callout, right click", callout, CPoint(94, 145), 30.f, kRButton, true},
        {"callout, option click", callout, CPoint(94, 145), 30.f, kLButton | kAlt, true},
        {"callout, option shift click", callout, CPoint(94, 145), 30.f, kLButton | kAlt | kShift, false},
        {"arc, right click", arc, CPoint(250, 70), 0.8f, kRButton, true},
        {"arc, option click", arc, CPoint(250, 70), 0.8f, kLButton | kAlt, true},
        {"arc, option command click", arc, CPoint(250, 70), 0.8f, kLButton | kAlt | kApple, false},
    };
    // At 30 in -100..100 the callout handle starts at 65 + 0.65 × 30 = 84.5 and covers rows
    // 20..30, so (94, 145), which is (94, 25) in the slider, lies on it. The start values 30 and
    // 0.8 differ from the defaults 0 and 0.5, so only a reset can make them equal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.control->setValue(c.start);
        listener.reports.clear();
        // Both down and up are sent, as a window delivers them, and the control must end up with
        // no gesture open either way.
        down(c.where, c.buttons);
        up(c.where, c.buttons);
        if (c.resets) {
            EXPECT_EQ(c.control->getValue(), c.control->getDefaultValue());
            EXPECT_EQ(listener.kinds(), one_change);
        } else {
            // An ordinary click on the handle without movement must leave the start value in
            // place.
            EXPECT_NE(c.control->getValue(), c.control->getDefaultValue());
        }
        EXPECT_FALSE(c.control->isEditing());
    }
}

} // namespace
} // namespace hv1::controls_test
