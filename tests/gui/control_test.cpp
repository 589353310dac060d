/*
 * Tests for control values, edit gestures, the default-value reset, text buttons, the XY pad and
 * sliders. Some tests call a control's methods directly; others add the control to a
 * HeadlessFrame, which delivers mouse events. A Recorder listener counts beginEdit and endEdit
 * notifications and collects every value reported to it, so each test can check both the control's
 * state and what a listener would hear.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gui/gui_test_support.h"

namespace hv1::gui::test {
namespace {

// A control whose value can be stored without clamping.
class RawControl : public CControl {
public:
    using CControl::CControl;
    // Writes the protected value member directly, skipping setValue's clamping, so bounceValue can
    // be given values outside the range.
    void setRaw(float v) { value = v; }
};

TEST(ControlValue, ValuesAreClampedAndNormalisedOverTheRange)
{
    RawControl control(CRect(0, 0, 10, 10));
    control.setMin(-100.f);
    control.setMax(100.f);
    struct Case {
        float set;
        float value;
        float normalised;
    };
    // The range is -100..100, so normalising is (value + 100) / 200: 50 gives 0.75, and -150
    // clamps to -100, which gives 0.
    for (const Case& c : {Case{-150.f, -100.f, 0.f}, Case{0.f, 0.f, 0.5f}, Case{50.f, 50.f, 0.75f},
                          Case{250.f, 100.f, 1.f}}) {
        control.setValue(c.set);
        EXPECT_FLOAT_EQ(control.getValue(), c.value) << c.set;
        EXPECT_FLOAT_EQ(control.getValueNormalized(), c.normalised) << c.set;
    }
    // Normalised input is clamped as well: -1 gives the minimum, 0.25 gives -100 + 0.25 × 200 =
    // -50, and 2 gives the maximum.
    for (const auto& [normalised, value] : {std::pair{-1.f, -100.f}, {0.25f, -50.f}, {2.f, 100.f}}) {
        control.setValueNormalized(normalised);
        EXPECT_FLOAT_EQ(control.getValue(), value) << normalised;
    }

    control.setRaw(500.f);
    // bounceValue pulls a stored value back inside [min, max], to whichever end it passed.
    control.bounceValue();
    EXPECT_FLOAT_EQ(control.getValue(), 100.f);
    control.setRaw(-500.f);
    control.bounceValue();
    EXPECT_FLOAT_EQ(control.getValue(), -100.f);

    control.setMin(5.f);
    control.setMax(5.f);
    // When min equals max, (value - min) / (max - min) would divide by zero, and the test expects
    // 0 instead.
    EXPECT_FLOAT_EQ(control.getValueNormalized(), 0.f) << "an empty range";
}

TEST(ControlValue, GesturesNestAndTheListenerHearsOnlyTheOutermost)
{
    Recorder recorder;
    CControl control(CRect(0, 0, 10, 10), &recorder, 7);
    // Nested gestures: only the first beginEdit and the matching last endEdit reach the listener,
    // and an extra endEdit must not make the count negative.
    control.beginEdit();
    control.beginEdit();
    EXPECT_TRUE(control.isEditing());
    control.endEdit();
    EXPECT_TRUE(control.isEditing());
    control.endEdit();
    control.endEdit(); // one too many changes nothing
    EXPECT_FALSE(control.isEditing());
    EXPECT_EQ(recorder.begins, 1);
    EXPECT_EQ(recorder.ends, 1);
}

TEST(ControlValue, DefaultValueModifierResetsOnlyWithTheLeftButtonAndExactlyThatModifier)
{
    // kDefaultValueModifier is static and shared by every control, so it is saved here and
    // restored at the end, after the loop.
    const std::int32_t saved = CControl::kDefaultValueModifier;
    CControl::kDefaultValueModifier = kAlt;
    struct Case {
        std::int32_t buttons;
        bool taken;
    };
    // Only the left button together with exactly the configured modifier counts; any extra
    // modifier or a right button means no reset.
    for (const Case& c : {Case{kLButton | kAlt, true}, Case{kLButton, false}, Case{kLButton | kAlt | kShift, false},
                          Case{kLButton | kAlt | kApple, false}, Case{kLButton | kAlt | kControl, false},
                          Case{kRButton | kAlt, false}, Case{kLButton | kRButton | kAlt, false}}) {
        Recorder recorder;
        CControl control(CRect(0, 0, 10, 10), &recorder);
        control.setDefaultValue(0.25f);
        control.setValue(0.9f);
        EXPECT_EQ(control.checkDefaultValue(CButtonState(c.buttons)), c.taken) << c.buttons;
        EXPECT_FLOAT_EQ(control.getValue(), c.taken ? 0.25f : 0.9f) << c.buttons;
        // A reset reports the default once, inside a single begin/end pair.
        EXPECT_EQ(recorder.values.size(), c.taken ? 1u : 0u) << c.buttons;
        EXPECT_EQ(recorder.begins, c.taken ? 1 : 0) << c.buttons;
        EXPECT_EQ(recorder.ends, recorder.begins) << c.buttons;
    }
    // Already at the default: taken, but nothing to report.
    Recorder recorder;
    CControl control(CRect(0, 0, 10, 10), &recorder);
    control.setDefaultValue(0.5f);
    control.setValue(0.5f);
    // Still taken when already at the default, but no value is sent to the listener.
    EXPECT_TRUE(control.checkDefaultValue(CButtonState(kLButton | kAlt)));
    EXPECT_TRUE(recorder.values.empty());
    CControl::kDefaultValueModifier = saved;
}

TEST(TextButton, KickReportsMaximumThenMinimumForAClickReleasedInside)
{
    HeadlessFrame frame;
    Recorder recorder;
    // A kick button: a click inside reports the maximum and then the minimum, all inside one
    // gesture.
    auto* button = new CTextButton(CRect(10, 10, 40, 30), &recorder, -1, "Go");
    frame->addView(button);

    frame.click(CPoint(20, 20));
    EXPECT_EQ(recorder.values, (std::vector<float>{1.f, 0.f}));
    EXPECT_EQ(recorder.begins, 1);
    EXPECT_EQ(recorder.ends, 1);

    recorder.values.clear();
    // Pressing inside and releasing outside cancels the kick, so nothing is reported.
    frame.down(CPoint(20, 20));
    frame.moved(CPoint(90, 90));
    frame.up(CPoint(90, 90));
    EXPECT_TRUE(recorder.values.empty()) << "released outside";

    // Only the left button is handled; right and middle presses are left to others.
    EXPECT_EQ(frame.down(CPoint(20, 20), kRButton), kMouseEventNotHandled);
    EXPECT_EQ(frame.down(CPoint(20, 20), kMButton), kMouseEventNotHandled);
}

TEST(TextButton, OnOffTogglesBetweenMinimumAndMaximum)
{
    HeadlessFrame frame;
    Recorder recorder;
    // The on-off style keeps its state, so each click flips the value between the minimum and the
    // maximum.
    auto* button = new CTextButton(CRect(10, 10, 40, 30), &recorder, -1, nullptr, CTextButton::kOnOffStyle);
    frame->addView(button);
    frame.click(CPoint(20, 20));
    EXPECT_FLOAT_EQ(button->getValue(), 1.f);
    frame.click(CPoint(20, 20));
    EXPECT_FLOAT_EQ(button->getValue(), 0.f);
    EXPECT_EQ(recorder.values, (std::vector<float>{1.f, 0.f}));
}

TEST(XYPad, PositionIsPackedIntoOneValue)
{
    struct Case {
        float x;
        float y;
    };
    // Round trip through the packing for each case; y is checked to 1e-3, looser than x at 1e-4.
    for (const Case& c : {Case{0.f, 0.f}, Case{0.5f, 0.5f}, Case{1.f, 1.f}, Case{0.123f, 0.987f}, Case{1.f, 0.f}}) {
        float x = -1.f;
        float y = -1.f;
        CXYPad::calculateXY(CXYPad::calculateValue(c.x, c.y), x, y);
        EXPECT_NEAR(x, c.x, 1e-4) << c.x << "," << c.y;
        EXPECT_NEAR(y, c.y, 1e-3) << c.x << "," << c.y;
    }
    // Pins the exact packed value for the centre and the pad's maximum, so a change to the packing
    // fails even if round trips still pass.
    EXPECT_FLOAT_EQ(CXYPad::calculateValue(0.5f, 0.5f), 0.50005f);
    CXYPad pad(CRect(0, 0, 100, 100));
    EXPECT_FLOAT_EQ(pad.getMax(), 2.f);
}

TEST(XYPad, DragPutsTheHandleCentreUnderThePointer)
{
    HeadlessFrame frame;
    Recorder recorder;
    // A radius of 12 gives a 12-point handle, leaving 112 - 12 = 100 points of travel with the
    // handle's centre 6 points in from each edge.
    auto* pad = new CXYPad(CRect(20, 10, 132, 122)); // 112 wide
    pad->setListener(&recorder);
    pad->setRoundRectRadius(12.);
    frame->addView(pad);

    // The pointer is 25 points into the x travel and 75 into the y travel, which gives 0.25 and
    // 0.75.
    frame.down(CPoint(20 + 6 + 25, 10 + 6 + 75)); // handle size 12: travel 100
    float x = 0.f;
    float y = 0.f;
    CXYPad::calculateXY(pad->getValue(), x, y);
    EXPECT_NEAR(x, 0.25f, 1e-4);
    EXPECT_NEAR(y, 0.75f, 1e-3);
    frame.moved(CPoint(500, -500)); // clamped to the pad
    CXYPad::calculateXY(pad->getValue(), x, y);
    EXPECT_NEAR(x, 1.f, 1e-4);
    EXPECT_NEAR(y, 0.f, 1e-3);
    frame.up(CPoint(500, -500));
    // One value for the press and one for the move, both inside a single gesture.
    EXPECT_EQ(recorder.values.size(), 2u);
    EXPECT_EQ(recorder.begins, 1);
    EXPECT_EQ(recorder.ends, 1);
}

TEST(Slider, FreeClickCentresTheHandleAndTouchModeNeedsTheHandle)
{
    HeadlessFrame frame(CRect(0, 0, 300, 100));
    Recorder recorder;
    // 100-point travel from x 10 to 110 for a 20-point handle.
    auto handle = makeOwned<CBitmap>(20., 10.);
    // Handle 20 wide; the travel runs from x 10 to 110, so a value v puts the handle's left edge
    // at 10 + 100 × v.
    auto* slider = new CHorizontalSlider(CRect(10, 10, 130, 20), &recorder, 1, 10, 110, handle, nullptr);
    frame->addView(slider);

    // In free mode the click moves the handle's centre under the pointer: x 59 gives 0.4.
    frame.click(CPoint(10 + 10 - 1 + 40, 15)); // handle centre at 40 % of the travel
    EXPECT_NEAR(slider->getValue(), 0.4f, 1e-6);

    slider->setSliderMode(CSliderBase::kTouchMode);
    recorder.values.clear();
    // At 0.4 the handle spans 50..70, so touch mode ignores x 120 and reports nothing.
    frame.click(CPoint(120, 15)); // beside the handle (50..70)
    EXPECT_NEAR(slider->getValue(), 0.4f, 1e-6);
    EXPECT_TRUE(recorder.values.empty());

    // Grabbing the handle keeps the offset between the pointer and the handle; moving 20 points
    // adds 20 / 100 = 0.2, giving 0.6.
    frame.down(CPoint(55, 15)); // on the handle: it keeps its grip point
    EXPECT_NEAR(slider->getValue(), 0.4f, 1e-6);
    frame.moved(CPoint(75, 15));
    frame.up(CPoint(75, 15));
    EXPECT_NEAR(slider->getValue(), 0.6f, 1e-6);
    EXPECT_EQ(slider->getEditing(), 0);
}

TEST(Slider, InverseStylesAndTheHandleRectangle)
{
    auto handle = makeOwned<CBitmap>(10., 20.);
    struct Case {
        std::int32_t style;
        float value;
        CRect expected;
    };
    // A vertical slider 100 high with 80 points of travel from y 0.
    for (const Case& c : {Case{kVertical | kBottom, 0.f, CRect(0, 80, 10, 100)},
                          Case{kVertical | kBottom, 1.f, CRect(0, 0, 10, 20)},
                          Case{kVertical | kTop, 0.f, CRect(0, 0, 10, 20)},
                          Case{kVertical | kTop, 0.25f, CRect(0, 20, 10, 40)}}) {
        // Exposes the protected calculateHandleRect through using-declarations.
        struct Probe : CVerticalSlider {
            using CVerticalSlider::CVerticalSlider;
            using CSliderBase::calculateHandleRect;
        };
        // A 20-high handle with 80 points of travel: kBottom puts 0 at y 80..100 and 1 at 0..20,
        // and kTop with 0.25 moves down 0.25 × 80 = 20.
        Probe slider(CRect(0, 0, 10, 100), nullptr, 1, 0, 80, handle, nullptr, CPoint(), c.style);
        slider.setValue(c.value);
        EXPECT_EQ(slider.calculateHandleRect(slider.getValueNormalized()), c.expected) << c.style << " " << c.value;
    }
}

TEST(Slider, WheelAndKeysStepByTheWheelIncrement)
{
    Recorder recorder;
    CHorizontalSlider slider(CRect(0, 0, 100, 10), &recorder, 1, 0, 100, nullptr, nullptr);
    // A wheel step adds 0.1; with the zoom modifier it adds a tenth of that (0.1 to 0.11); the
    // left key subtracts 0.1 (0.11 to 0.01). Each step is reported in its own gesture.
    slider.setWheelInc(0.1f);
    EXPECT_TRUE(slider.onWheel(CPoint(), kMouseWheelAxisY, 1.f, CButtonState()));
    EXPECT_NEAR(slider.getValue(), 0.1f, 1e-6);
    EXPECT_TRUE(slider.onWheel(CPoint(), kMouseWheelAxisY, 1.f, CButtonState(CControl::kZoomModifier)));
    EXPECT_NEAR(slider.getValue(), 0.11f, 1e-6);
    VstKeyCode down{0, VKEY_LEFT, 0};
    EXPECT_EQ(slider.onKeyDown(down), 1);
    EXPECT_NEAR(slider.getValue(), 0.01f, 1e-6);
    EXPECT_EQ(recorder.values.size(), 3u);
    EXPECT_EQ(recorder.begins, 3);
}

} // namespace
} // namespace hv1::gui::test
