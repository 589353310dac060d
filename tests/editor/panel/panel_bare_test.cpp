// The editor opened from a bundle without any of its images: every control
// is still made and bound, placed by the same rules from empty bitmaps.

#include <gtest/gtest.h>

#include <filesystem>

#include "editor/controls/chv_arrow_arc_slider.h"
#include "editor/controls/chv_button.h"
#include "editor/controls/chv_callout_slider.h"
#include "tests/editor/controls_test_support.h"
#include "tests/editor/panel/panel_test_support.h"

namespace hv1 {
namespace {

using namespace VSTGUI;
using panel_test::opened_editor;

TEST(PanelWithoutImages, EveryControlIsMadeFromEmptyBitmaps)
{
    for (const auto& entry : std::filesystem::directory_iterator(controls_test::resources_dir()))
        ASSERT_NE(entry.path().extension(), ".png") << entry.path();
    opened_editor editor;
    ASSERT_TRUE(editor.opened);
    const panel_test::panel_ui& view = *editor.view;

    // 1 × 1 pads at their offsets, captions of no width above them.
    const auto& pads = view.get_wheel_pads();
    EXPECT_EQ(pads[0]->getViewSize(), CRect(241, 40, 242, 41));
    EXPECT_EQ(pads[1]->getViewSize(), CRect(91, 160, 92, 161));
    EXPECT_EQ(pads[7]->getViewSize(), CRect(341, 620, 342, 621));
    ASSERT_EQ(view.labels("MASTER").size(), 1u);
    EXPECT_EQ(view.labels("MASTER")[0]->getViewSize(), CRect(241.5, 21.5, 241.5, 33.5));

    ASSERT_EQ(view.get_parameter_controls().size(), 16u);
    for (const CControl* control : view.get_parameter_controls()) {
        EXPECT_EQ(control->getViewSize().getWidth(), 0.) << control->getTag();
        EXPECT_EQ(control->getViewSize().getHeight(), 0.) << control->getTag();
    }
    EXPECT_EQ(view.control<CControl>("Global Chroma")->getViewSize(), CRect(239.5, 40.5, 239.5, 40.5));
    EXPECT_EQ(view.control<CControl>("Shadows Smoothness")->getViewSize(), CRect(91.5, 161, 91.5, 161));
    EXPECT_EQ(view.labels("SATURATION")[0]->getViewSize(), CRect(92, 173, 92, 185));
    ASSERT_NE(view.get_inspire_button(), nullptr);
    EXPECT_EQ(view.get_inspire_button()->getViewSize(), CRect(198, 202, 284, 265));
}

TEST(PanelWithoutImages, ControlsStillWorkAndTheWindowDraws)
{
    opened_editor editor;
    ASSERT_TRUE(editor.opened);
    panel_test::panel_ui& view = *editor.view;

    // Parameter to control, control to parameter.
    auto* luminance = view.control<CHVArrowArcSlider>("Global Luminance");
    editor.continuous("Global Luminance")->set_value(50.f, true);
    EXPECT_FLOAT_EQ(luminance->getValueNormalized(), editor.continuous("Global Luminance")->get_value_normalized());
    auto* saturation = view.control<CHVCalloutSlider>("Mids Saturation");
    saturation->setValueNormalized(0.25f);
    view.valueChanged(saturation);
    EXPECT_FLOAT_EQ(editor.continuous("Mids Saturation")->get_value(), -50.f);
    editor.continuous("Sky Angle")->set_value(90.f, true);
    EXPECT_EQ(view.get_wheel_pads()[4]->getAngle(), 90.f);

    // A click on the dice, through the frame: a random look, which always
    // sets these two.
    CPoint dice(530 + 241, 64 + 233);
    view.get_frame()->platformOnMouseDown(dice, kLButton);
    view.get_frame()->platformOnMouseUp(dice, kLButton);
    EXPECT_EQ(editor.continuous("Shadows Range")->get_value(), 7.f);
    EXPECT_EQ(editor.continuous("Mids Smoothness")->get_value(), 100.f);

    // Everything draws, at both scales.
    for (const double scale : {1., 2.}) {
        CBitmap* picture = view.platform()->render(true, scale);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getPlatformBitmap()->getSize(), CPoint(1024 * scale, 528 * scale));
    }
}

} // namespace
} // namespace hv1
