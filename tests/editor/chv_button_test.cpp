/*
 * Tests CHVButton: how kick and on/off buttons handle the mouse, and the listener reports they
 * send (recorded in order by recording_listener). It also covers hover and cancel, copying, and
 * drawing. For drawing, write_button_images writes the strip and icon PNGs as resources. Each
 * render then checks that the strip half and the icon cell match the button's pressed, hovered and
 * on state.
 */
#include "editor/controls/chv_button.h"

#include <gtest/gtest.h>

#include "editor/controls/chv_bitmap.h"
#include "gui/cviewcontainer.h"
#include "tests/editor/controls_test_support.h"

namespace hv1::controls_test {
namespace {

using namespace VSTGUI;

// The upper half of the strip is shown at rest, the lower half while pressed.
constexpr CColor rest_colour{200, 0, 0};
constexpr CColor pressed_colour{0, 200, 0};
// Icon cells: column 0 normal, 1 hovered; row 0 off, 1 on.
constexpr CColor off_normal{0, 0, 200};
constexpr CColor off_hovered{200, 200, 0};
constexpr CColor on_normal{0, 200, 200};
constexpr CColor on_hovered{200, 0, 200};

// A 30 × 20 button: its strip is loaded at scale 1 (30 × 40 pixels), its
// icon sheet at scale 2 (40 × 40 pixels, cells of 10 × 10 points).
void write_button_images()
{
    // 40 rows at scale 1 give two 20-point frames for the 20-point-high button: rows below 20 are
    // the rest frame.
    write_resource_png("test_button_strip.png", 30, 40,
                       [](std::uint32_t, std::uint32_t y) { return y < 20 ? rest_colour : pressed_colour; });
    // 40 pixels at scale 2 are 20 points, split into four 10 × 10-point cells of 20 pixels each.
    // So x < 20 is column 0 and y < 20 is row 0.
    write_resource_png("test_button_icon.png", 40, 40, [](std::uint32_t x, std::uint32_t y) {
        if (y < 20)
            return x < 20 ? off_normal : off_hovered;
        return x < 20 ? on_normal : on_hovered;
    });
}

class ButtonTest : public ::testing::Test {
protected:
    SharedPointer<CHVButton> make(CTextButton::Style style, const char* background = nullptr)
    {
        // Tag -1. A null background means the button has no strip.
        return owned(new CHVButton(CRect(0, 0, 30, 20), &listener, -1, style, background));
    }

    // inside is the centre of the 30 × 20 view; outside is 15 points past its right edge.
    CPoint inside{15, 10};
    CPoint outside{45, 10};
    recording_listener listener;
};

TEST_F(ButtonTest, KickClickReleasedInsideReportsMaximumThenMinimum)
{
    const auto button = make(CTextButton::kKickStyle);
    // Mouse down only presses the button and opens an edit. A kick button reports nothing until
    // release.
    EXPECT_EQ(button->onMouseDown(inside, kLButton), kMouseEventHandled);
    EXPECT_TRUE(button->isPressed());
    EXPECT_TRUE(button->isEditing());
    EXPECT_TRUE(listener.changed_values().empty());

    EXPECT_EQ(button->onMouseUp(inside, kLButton), kMouseEventHandled);
    // Releasing inside reports 1 and then 0 within one begin/end pair, so the button ends at 0.
    EXPECT_EQ(listener.changed_values(), (std::vector<float>{1.f, 0.f}));
    EXPECT_EQ(listener.kinds(), (report_kinds{control_report::begin_edit, control_report::value_changed,
                                              control_report::value_changed, control_report::end_edit}));
    EXPECT_FALSE(button->isPressed());
    EXPECT_FALSE(button->isActive());
    EXPECT_EQ(button->getValue(), 0.f);
}

TEST_F(ButtonTest, KickReleasedOutsideReportsNothing)
{
    const auto button = make(CTextButton::kKickStyle);
    button->onMouseDown(inside, kLButton);
    // Leaving the view before release drops the click: only the begin and end of the edit are
    // reported.
    button->onMouseMoved(outside, kLButton);
    button->onMouseUp(outside, kLButton);
    EXPECT_TRUE(listener.changed_values().empty());
    EXPECT_EQ(listener.kinds(), (report_kinds{control_report::begin_edit, control_report::end_edit}));
    EXPECT_FALSE(button->isPressed());
    EXPECT_FALSE(button->isEditing());
}

TEST_F(ButtonTest, ClicksWithoutTheLeftButtonAreNotHandled)
{
    // Right, middle, right with Alt, and no button: none of them is handled or starts an edit.
    for (const std::int32_t buttons : {std::int32_t{kRButton}, std::int32_t{kMButton}, kRButton | kAlt, 0}) {
        const auto button = make(CTextButton::kKickStyle);
        EXPECT_EQ(button->onMouseDown(inside, buttons), kMouseEventNotHandled) << buttons;
        EXPECT_FALSE(button->isPressed()) << buttons;
        EXPECT_FALSE(button->isEditing()) << buttons;
    }
    EXPECT_TRUE(listener.reports.empty());
}

TEST_F(ButtonTest, OnOffClicksToggleTheValueAndTheIconRow)
{
    // Each full click inside flips the value between 0 and 1 and reports the new value.
    const auto button = make(CTextButton::kOnOffStyle);
    button->onMouseDown(inside, kLButton);
    button->onMouseUp(inside, kLButton);
    EXPECT_EQ(button->getValue(), 1.f);
    EXPECT_TRUE(button->isActive());

    button->onMouseDown(inside, kLButton);
    button->onMouseUp(inside, kLButton);
    EXPECT_EQ(button->getValue(), 0.f);
    EXPECT_FALSE(button->isActive());
    EXPECT_EQ(listener.changed_values(), (std::vector<float>{1.f, 0.f}));
}

TEST_F(ButtonTest, SetValueSelectsTheIconRowAboveOneHalf)
{
    const struct {
        float value;
        bool active;
    } cases[] = {{0.7f, true}, {0.5f, false}, {1.f, true}, {0.50001f, true}, {0.f, false}, {0.2f, false}};
    const auto button = make(CTextButton::kOnOffStyle);
    for (const auto& c : cases) {
        button->setValue(c.value);
        EXPECT_EQ(button->isActive(), c.active) << c.value;
    }
    EXPECT_TRUE(listener.reports.empty());
}

TEST_F(ButtonTest, SetValueStoresTheValueUnclampedAndDrawClampsIt)
{
    const auto button = make(CTextButton::kOnOffStyle);
    // setValue keeps 1.5 as given. Drawing then clamps the stored value to the maximum of 1.
    button->setValue(1.5f);
    EXPECT_EQ(button->getValue(), 1.5f);
    EXPECT_TRUE(button->isActive());
    ASSERT_TRUE(hv1::gui::render_view(button));
    EXPECT_EQ(button->getValue(), 1.f);
}

// A toolbar button may close the editor from its listener: the button must
// outlive the reports of its own click.
TEST_F(ButtonTest, ListenerMayRemoveTheButtonWhileItReports)
{
    // After addView the container owns the button, so the raw pointer is not released here.
    const auto container = makeOwned<CViewContainer>(CRect(0, 0, 100, 100));
    auto* button = new CHVButton(CRect(0, 0, 30, 20), &listener, -1, CTextButton::kKickStyle, nullptr);
    container->addView(button);
    // Removes the button from the container at its first value report.
    listener.inspect = [&](CControl* control, control_report& report) {
        if (report.kind == control_report::value_changed && container->isChild(control))
            container->removeView(control);
    };
    button->onMouseDown(inside, kLButton);
    EXPECT_EQ(button->onMouseUp(inside, kLButton), kMouseEventHandled);
    EXPECT_EQ(container->getNbViews(), 0u);
    // Both values are reported and mouse up is still handled, though the button was removed after
    // reporting 1.
    EXPECT_EQ(listener.changed_values(), (std::vector<float>{1.f, 0.f}));
}

TEST_F(ButtonTest, MouseEnteringAndLeavingSetsHovered)
{
    const auto button = make(CTextButton::kKickStyle);
    // Entering and leaving are both reported as handled.
    EXPECT_EQ(button->onMouseEntered(inside, 0), kMouseEventHandled);
    EXPECT_TRUE(button->isHovered());
    EXPECT_EQ(button->onMouseExited(outside, 0), kMouseEventHandled);
    EXPECT_FALSE(button->isHovered());
}

TEST_F(ButtonTest, CancelledGestureRestoresTheValueAndReleasesTheButton)
{
    const auto button = make(CTextButton::kOnOffStyle);
    button->onMouseDown(inside, kLButton);
    // An on/off button toggles on mouse down while the pointer is inside. Cancel undoes this and
    // reports no value.
    ASSERT_EQ(button->getValue(), 1.f); // toggled while the pointer is inside
    EXPECT_EQ(button->onMouseCancel(), kMouseEventHandled);
    EXPECT_EQ(button->getValue(), 0.f);
    EXPECT_FALSE(button->isEditing());
    EXPECT_FALSE(button->isPressed());
    EXPECT_FALSE(button->isActive());
    EXPECT_TRUE(listener.changed_values().empty());
}

TEST_F(ButtonTest, CopyKeepsTheFlags)
{
    const auto button = make(CTextButton::kOnOffStyle);
    button->setValue(1.f);
    button->onMouseEntered(inside, 0);
    const auto copy = owned(static_cast<CHVButton*>(button->newCopy()));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isActive());
    EXPECT_TRUE(copy->isHovered());
    // The copy is not pressed; this button was never pressed before copying.
    EXPECT_FALSE(copy->isPressed());
}

// The background strip shows its lower half only between mouse down and
// mouse up; the icon cell moves right while hovered and down while on.
TEST_F(ButtonTest, DrawsTheFrameAndIconCellOfItsState)
{
    write_button_images();
    // The pressed case is also hovered, because the mouse enters before it goes down; so its icon
    // is the hovered cell.
    const struct {
        const char* name;
        bool hover;
        bool press;
        float value;
        CColor back;
        CColor icon;
    } cases[] = {
        {"rest", false, false, 0.f, rest_colour, off_normal},
        {"hovered", true, false, 0.f, rest_colour, off_hovered},
        {"on", false, false, 1.f, rest_colour, on_normal},
        {"on and hovered", true, false, 1.f, rest_colour, on_hovered},
        {"pressed", true, true, 0.f, pressed_colour, off_hovered},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto button = make(CTextButton::kKickStyle, "test_button_strip.png");
        button->setIcon(makeOwned<CHVBitmap>(CResourceDescription("test_button_icon.png"), 2.));
        button->setValue(c.value);
        if (c.hover)
            button->onMouseEntered(inside, 0);
        if (c.press)
            button->onMouseDown(inside, kLButton);

        const auto image = hv1::gui::render_view(button);
        ASSERT_TRUE(image);
        // The icon cell is 10 × 10 points centred in the view: (10, 5, 20, 15).
        EXPECT_PIXEL(image, 15, 10, c.icon);
        // (10, 5) and (19, 14) are the first and last pixels of the icon cell. (9, 10) and (20,
        // 10), just outside it, show the strip.
        EXPECT_PIXEL(image, 10, 5, c.icon);
        EXPECT_PIXEL(image, 19, 14, c.icon);
        EXPECT_PIXEL(image, 9, 10, c.back);
        EXPECT_PIXEL(image, 20, 10, c.back);
        EXPECT_PIXEL(image, 2, 2, c.back);
        EXPECT_PIXEL(image, 29, 19, c.back);
    }
}

TEST_F(ButtonTest, MouseUpShowsTheRestingFrameAgain)
{
    write_button_images();
    const auto button = make(CTextButton::kKickStyle, "test_button_strip.png");
    button->onMouseDown(inside, kLButton);
    // While the mouse is down the strip shows its pressed half; after mouse up it shows the rest
    // half again.
    EXPECT_PIXEL(hv1::gui::render_view(button), 2, 2, pressed_colour);
    button->onMouseUp(inside, kLButton);
    EXPECT_PIXEL(hv1::gui::render_view(button), 2, 2, rest_colour);
}

TEST_F(ButtonTest, MissingImagesDrawNothing)
{
    const auto button = make(CTextButton::kKickStyle, "no_such_button.png");
    // A missing background still yields a bitmap object, but one with zero width that draws
    // nothing.
    ASSERT_TRUE(button->getBackground());
    EXPECT_EQ(button->getBackground()->getWidth(), 0.);
    button->setIcon(makeOwned<CHVBitmap>(CResourceDescription("no_such_icon.png"), 2.));
    const auto image = hv1::gui::render_view(button);
    ASSERT_TRUE(image);
    EXPECT_PIXEL(image, 15, 10, CColor(0, 0, 0, 0));
    EXPECT_PIXEL(image, 2, 2, CColor(0, 0, 0, 0));
}

} // namespace
} // namespace hv1::controls_test
