// The editor's window content as init_view builds it over the effect, with
// fixture images of chosen sizes in the test bundle: a 200 × 200 master pad,
// 30 × 180 arcs, a 160 × 160 shadows pad and 150 × 20 callout sliders with a
// 20-point handle. The sky pad's image is corrupt, the other pad images are
// missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "editor/controls/chv_arrow_arc_slider.h"
#include "editor/controls/chv_button.h"
#include "editor/controls/chv_callout_slider.h"
#include "editor/toolbar/chv_plugin_toolbar.h"
#include "gui/ctooltipsupport.h"
#include "shared/log.h"
#include "tests/editor/controls_test_support.h"
#include "tests/editor/panel/panel_test_support.h"

namespace hv1 {
namespace {

using namespace VSTGUI;
using panel_test::opened_editor;
using panel_test::slider_travel;
using panel_test::tooltip_of;

// Images of width × height points, drawn at scale 2.
class fixture_images : public ::testing::Environment {
public:
    // Registered as a global environment, this runs once before any test. Each image is written at
    // twice its width and height in pixels, so that at scale 2 it measures the listed points.
    void SetUp() override
    {
        const struct {
            const char* name;
            std::uint32_t width;
            std::uint32_t height;
        } images[] = {
            {"master_xy_background.png", 200, 200},
            {"shadows_xy_background.png", 160, 160},
            {"global_saturation_background.png", 30, 180},
            {"gray_slider_background_left.png", 30, 180},
            {"gray_slider_background_right.png", 30, 180},
            {"slider_background.png", 150, 20},
            {"slider_handle.png", 20, 20},
        };
        for (const auto& image : images)
            controls_test::write_resource_png(image.name, image.width * 2, image.height * 2,
                                              controls_test::solid(CColor(90, 90, 90)));
        // Not a PNG at all.
        const auto corrupt = controls_test::resources_dir() / "sky_xy_background.png";
        // The file is written under a name carrying the process id and then renamed onto the
        // target, so a reader finds either the old file or the complete new one, and parallel
        // processes never share a temporary file.
        const auto temporary = corrupt.string() + "." + std::to_string(::getpid()) + ".tmp";
        test::write_file(temporary, "\x89PNG\r\n\x1a\n but not much more");
        std::filesystem::rename(temporary, corrupt);
    }
};
// The pointer is kept only so the registration runs during static initialization; Google Test owns
// the environment.
[[maybe_unused]] const auto* const images = ::testing::AddGlobalTestEnvironment(new fixture_images);

// The order parameter_controls must follow: for each zone, its arcs first, then its smoothness and
// saturation sliders when it has them.
const char* const slider_order[] = {
    "Global Chroma",         "Global Luminance",     "Shadows Range",      "Shadows Lightness",
    "Shadows Smoothness",    "Shadows Saturation",   "Highlights Range",   "Highlights Lightness",
    "Highlights Smoothness", "Highlights Saturation", "Protect Skin Tones", "Skin Tone Brightness",
    "Mids Range",            "Mids Lightness",       "Mids Smoothness",    "Mids Saturation",
};

class PanelView : public ::testing::Test {
protected:
    // Each test gets a freshly opened editor; the view reference is bound after editor because of
    // declaration order.
    void SetUp() override { ASSERT_TRUE(editor.opened); }

    opened_editor editor;
    panel_test::panel_ui& view = *editor.view;
};

TEST_F(PanelView, ControlsArePlacedFromTheirImages)
{
    const auto& pads = view.get_wheel_pads();
    // The 200-point master image gives a 201-point pad centred at 241.5.
    EXPECT_EQ(pads[0]->getViewSize(), CRect(141, 40, 342, 241));
    ASSERT_EQ(view.labels("MASTER").size(), 1u);
    EXPECT_EQ(view.labels("MASTER")[0]->getViewSize(), CRect(141.5, 21.5, 341.5, 33.5));

    // Side 0 is the left arc and side 1 the right. The Shadows Range arc keeps a 9-point margin
    // (150.5 + 9 gives 159, 330.5 − 9 gives 321), and the others keep 4 (150.5 + 4 gives 154).
    const struct {
        const char* parameter;
        CRect rect;
        panel::handle_range travel;
        std::int32_t side;
    } arcs[] = {
        {"Global Chroma", {209.5, 50.5, 239.5, 230.5}, {54, 226}, 0},
        {"Global Luminance", {243.5, 50.5, 273.5, 230.5}, {54, 226}, 1},
        {"Shadows Range", {59.5, 150.5, 89.5, 330.5}, {159, 321}, 0}, // margin 9
        {"Shadows Lightness", {93.5, 150.5, 123.5, 330.5}, {154, 326}, 1},
    };
    for (const auto& arc : arcs) {
        SCOPED_TRACE(arc.parameter);
        const auto* slider = view.control<CHVArrowArcSlider>(arc.parameter);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->getViewSize(), arc.rect);
        // slider_travel reports the handle's ends in container coordinates, the same frame
        // arc_handle_range uses.
        EXPECT_EQ(slider_travel::of(*slider), arc.travel);
        EXPECT_EQ(slider->getArrowSide(), arc.side);
    }

    // The 160-point shadows image gives a 161-point pad moved 150 points left, centred at 91.5.
    EXPECT_EQ(pads[1]->getViewSize(), CRect(11, 160, 172, 321));
    // The saturation slider sits under the smoothness slider and its caption, on whole points
    // because of the area's rounding: left edge 17, top 353.
    const struct {
        const char* parameter;
        CRect rect;
        panel::handle_range travel;
        const char* caption;
        CRect caption_rect;
    } callouts[] = {
        {"Shadows Smoothness", {16.5, 321, 166.5, 341}, {16, 146}, "SMOOTHNESS", {16.5, 341, 166.5, 353}},
        {"Shadows Saturation", {17, 353, 167, 373}, {17, 147}, "SATURATION", {17, 373, 167, 385}},
    };
    for (const auto& callout : callouts) {
        SCOPED_TRACE(callout.parameter);
        const auto* slider = view.control<CHVCalloutSlider>(callout.parameter);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->getViewSize(), callout.rect);
        EXPECT_EQ(slider_travel::of(*slider), callout.travel);
        const auto captions = view.labels(callout.caption);
        // Each callout caption text appears once per zone with callouts, three in all; labels
        // keeps container order, so index 0 is the Shadows one.
        ASSERT_EQ(captions.size(), 3u); // one per tone zone, Shadows first
        EXPECT_EQ(captions[0]->getViewSize(), callout.caption_rect);
    }
}

TEST_F(PanelView, ImageThatDoesNotDecodeCountsAsMissing)
{
    // The corrupt sky image is placed like a missing one: a 1 × 1 pad and a caption of no width.
    EXPECT_EQ(view.get_wheel_pads()[4]->getViewSize(), CRect(391, 458, 392, 459));
    ASSERT_EQ(view.labels("SKY").size(), 1u);
    EXPECT_EQ(view.labels("SKY")[0]->getViewSize().getWidth(), 0.);
}

// A 1024 × 528 editor: preview left, toolbar top right and the panel under
// it, whose 760-point content scrolls.
TEST_F(PanelView, WindowHoldsPreviewToolbarAndPanel)
{
    CFrame* frame = view.get_frame();
    EXPECT_EQ(frame->getViewSize(), CRect(0, 0, 1024, 528));
    EXPECT_EQ(frame->getZoom(), 1.);
    EXPECT_EQ(frame->getBackgroundColor(), CColor(47, 47, 47, 255));
    ASSERT_NE(frame->getTooltipSupport(), nullptr);
    // The tooltip delay is in milliseconds.
    EXPECT_EQ(frame->getTooltipSupport()->getDelay(), 4000u);

    // The frame holds exactly three children, in this order: preview, toolbar, panel.
    ASSERT_EQ(frame->getNbViews(), 3u);
    EXPECT_EQ(frame->getView(0), view.get_preview_scroll_view());
    auto* toolbar = dynamic_cast<CHVPluginToolbar*>(frame->getView(1));
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(frame->getView(2), view.get_panel_scroll_view());

    EXPECT_EQ(view.get_preview_scroll_view()->getViewSize(), CRect(0, 0, 530, 528));
    EXPECT_EQ(view.get_preview_scroll_view()->getView(0), view.get_preview());
    EXPECT_EQ(toolbar->getViewSize(), CRect(530, 0, 1024, 64));
    // Undo and redo may be absent; any that exist must be visible.
    for (CHVButton* button : {toolbar->undo_button, toolbar->redo_button}) {
        if (button != nullptr) {
            EXPECT_TRUE(button->isVisible());
        }
    }

    CScrollView* panel = view.get_panel_scroll_view();
    // The panel takes the 494 × 464 area right of the preview and under the toolbar (1024 − 530,
    // 528 − 64); its 760-point content scrolls vertically only, and each wheel step moves 0.02.
    EXPECT_EQ(panel->getViewSize(), CRect(530, 64, 1024, 528));
    EXPECT_EQ(panel->getContainerSize(), CRect(0, 0, 494, 760));
    EXPECT_EQ(panel->getScrollbarWidth(), 12.);
    EXPECT_EQ(panel->getActiveScrollbars(), CScrollView::kVerticalScrollbarActive);
    ASSERT_NE(panel->getVerticalScrollbar(), nullptr);
    EXPECT_FLOAT_EQ(panel->getVerticalScrollbar()->getWheelInc(), 0.02f);

    CViewContainer* container = view.container();
    ASSERT_NE(container, nullptr);
    // The content is 12 points narrower than the panel, 494 − 12 = 482, which leaves room for the
    // vertical scrollbar.
    EXPECT_EQ(container->getViewSize(), CRect(0, 0, 482, 760));
    ASSERT_NE(container->getBackground(), nullptr);
    ASSERT_GT(container->getNbViews(), 0u);
    // The dice button is the content's last child, and its tag of −1 binds it to no parameter.
    EXPECT_EQ(container->getView(container->getNbViews() - 1), view.get_inspire_button());
    EXPECT_EQ(view.get_inspire_button()->getViewSize(), CRect(198, 202, 284, 265));
    EXPECT_EQ(view.get_inspire_button()->getTag(), -1);
}

TEST_F(PanelView, ControlsAreListedInTheirOrders)
{
    const auto& controls = view.get_parameter_controls();
    // All 16 controls follow slider_order, each identified by its tag.
    ASSERT_EQ(controls.size(), std::size(slider_order));
    for (std::size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ(controls[i]->getTag(), static_cast<std::int32_t>(uid(slider_order[i]).value())) << slider_order[i];

    const struct {
        const char* angle;
        const char* radius;
        CColor frame;
    } pads[] = {
        {"Master Hue", "Master Chroma", {151, 151, 151, 255}},
        {"Shadows Hue", "Shadows Chroma", {124, 124, 124, 255}},
        {"Mids Hue", "Mids Chroma", {31, 31, 31, 255}},
        {"Highlights Hue", "Highlights Chroma", {87, 87, 87, 255}},
        {"Sky Angle", "Sky Strength", {87, 87, 87, 255}},
        {"Greenery Angle", "Greenery Strength", {87, 87, 87, 255}},
        {"Skin Angle", "Skin Tone Strength", {124, 124, 124, 255}},
        {"Film Contrast Angle", "Film Contrast Strength", {124, 124, 124, 255}},
    };
    // Pad i of get_wheel_pads matches row i; pads are bound through their angle and radius uids,
    // and their tag stays −1.
    for (std::size_t i = 0; i < std::size(pads); ++i) {
        SCOPED_TRACE(pads[i].angle);
        const CHVColorWheelXYPad* pad = view.get_wheel_pads()[i];
        ASSERT_NE(pad, nullptr);
        EXPECT_EQ(pad->getAngleUid(), uid(pads[i].angle).value());
        EXPECT_EQ(pad->getRadiusUid(), uid(pads[i].radius).value());
        EXPECT_EQ(pad->getFrameColor(), pads[i].frame);
        EXPECT_EQ(pad->getTag(), -1);
    }

    // The six callouts span −100..100 with a default of 0 and show whole numbers in their callout.
    for (const char* name : {"Shadows Smoothness", "Shadows Saturation", "Highlights Smoothness",
                             "Highlights Saturation", "Mids Smoothness", "Mids Saturation"}) {
        SCOPED_TRACE(name);
        const auto* slider = view.control<CHVCalloutSlider>(name);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->getMin(), -100.f);
        EXPECT_EQ(slider->getMax(), 100.f);
        EXPECT_EQ(slider->getDefaultValue(), 0.f);
        EXPECT_EQ(slider->getCalloutPrecision(), 0);
    }
}

TEST_F(PanelView, SmoothnessSlidersSpreadTheirZonesRangeArc)
{
    const struct {
        const char* smoothness;
        const char* range;
    } zones[] = {{"Shadows Smoothness", "Shadows Range"},
                 {"Highlights Smoothness", "Highlights Range"},
                 {"Mids Smoothness", "Mids Range"}};
    for (const auto& zone : zones) {
        SCOPED_TRACE(zone.smoothness);
        auto* range = view.control<CHVArrowArcSlider>(zone.range);
        CHVArrowArcSlider* linked = nullptr;
        // getAttribute fills linked with the Range arc stored on the smoothness slider.
        ASSERT_TRUE(view.control<CControl>(zone.smoothness)->getAttribute(linked_arc_attribute, linked));
        EXPECT_EQ(linked, range);
        // The arc shows the smoothness as the spread of its arrows.
        editor.continuous(zone.smoothness)->set_value(100.f, true);
        EXPECT_DOUBLE_EQ(range->getArrowSpread(), 15.0 * std::numbers::pi / 180.0);
    }

    // Nothing else carries the link.
    std::size_t linked_controls = 0;
    // Only the three smoothness sliders may carry the attribute; size serves only as the out
    // parameter.
    std::uint32_t size = 0;
    for (const CControl* control : view.get_parameter_controls())
        linked_controls += control->getAttributeSize(linked_arc_attribute, size) ? 1 : 0;
    EXPECT_EQ(linked_controls, 3u);
    for (const CControl* pad : view.get_wheel_pads())
        EXPECT_FALSE(pad->getAttributeSize(linked_arc_attribute, size));
}

TEST_F(PanelView, CaptionsShareOneStyle)
{
    std::size_t captions = 0;
    // Skin and Film Contrast are matched as written, not in capitals; a text with no label adds
    // nothing, so the final count catches missing captions.
    for (const char* text : {"MASTER", "SHADOWS", "HIGHLIGHTS", "SKY", "GREENERY", "Skin", "Film Contrast", "MIDS",
                             "SMOOTHNESS", "SATURATION"}) {
        for (const CTextLabel* label : view.labels(text)) {
            SCOPED_TRACE(text);
            ++captions;
            ASSERT_NE(label->getFont(), nullptr);
            EXPECT_EQ(label->getFont()->getName(), "Arial");
            EXPECT_EQ(label->getFont()->getSize(), 12.);
            EXPECT_EQ(label->getFont()->getStyle(), kBoldFace | kItalicFace);
            EXPECT_EQ(label->getFontColor(), CColor(114, 114, 114, 255));
            EXPECT_EQ(label->getBackColor(), CColor(255, 255, 255, 0));
            EXPECT_EQ(label->getFrameColor(), CColor(255, 255, 255, 0));
            EXPECT_EQ(label->getHoriAlign(), kCenterText);
            EXPECT_EQ(label->getStyle(), 0);
        }
    }
    EXPECT_EQ(captions, 8u + 6u); // the zones, and one under each callout slider
}

TEST(PanelViewOptions, OptionClickResetsAControl)
{
    // kDefaultValueModifier is a static shared by every control; it is set to kShift first, so the
    // check after opening shows that the editor assigned its own value.
    CControl::kDefaultValueModifier = kShift;
    opened_editor editor;
    ASSERT_TRUE(editor.opened);
    EXPECT_EQ(CControl::kDefaultValueModifier, 0x40);

    CControl* slider = editor.view->control<CControl>("Global Chroma");
    ASSERT_NE(slider, nullptr);
    const struct {
        CButtonState buttons;
        bool resets;
    } clicks[] = {
        {CButtonState(kLButton | kAlt), true},
        {CButtonState(kLButton | kAlt | kShift), false},
        {CButtonState(kLButton | kAlt | kApple), false},
        {CButtonState(kLButton), false},
    };
    // Each click starts from 0.9. Only Alt with the left button resets the control; adding Shift
    // or Apple stops the reset, and a plain click never resets.
    for (const auto& click : clicks) {
        slider->setValueNormalized(0.9f);
        EXPECT_EQ(slider->checkDefaultValue(click.buttons), click.resets) << click.buttons.getButtonState();
    }
}

TEST(PanelViewOptions, TooltipsSpeakTheHostsLanguage)
{
    // Two editors live at the same time, each with its own component and host language.
    opened_editor english({1024, 528}, language_english);
    opened_editor german({1024, 528}, language_german);
    ASSERT_TRUE(english.opened);
    ASSERT_TRUE(german.opened);

    // Each case picks a view out of a panel_ui, so the same lookup runs on both editors.
    const auto dice = [](const panel_test::panel_ui& v) -> const CView* { return v.get_inspire_button(); };
    const auto pad = [](std::size_t i) {
        return [i](const panel_test::panel_ui& v) -> const CView* { return v.get_wheel_pads()[i]; };
    };
    const auto slider = [](const char* name) {
        return [name](const panel_test::panel_ui& v) -> const CView* { return v.control<CControl>(name); };
    };
    const struct {
        std::function<const CView*(const panel_test::panel_ui&)> control;
        const char* en;
        const char* de;
    } cases[] = {
        {dice, "Generate random look", "Zufälligen Look generieren"},
        {pad(0), "Control the hue and tint of the entire image", "Farbton und Färbung des gesamten Bildes einstellen"},
        {pad(5), "Adjust gras green colours ", "Grasgrüne Farbtöne anpassen"},
        {slider("Mids Range"), "Shift the effect range towards the shadows or the highlights",
         "Effektbereich in Richtung Schatten oder Glanzpunkte verschieben"},
        {slider("Highlights Smoothness"), "Increase or decrease the effect range for the highlights",
         "Bereich des Effektes für die Glanzpunkte einstellen"},
        {slider("Skin Tone Brightness"), "Brighten up or darken the skin tones", "Hauttöne aufhellen oder abdunkeln"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.en);
        ASSERT_NE(c.control(*english.view), nullptr);
        EXPECT_EQ(tooltip_of(*c.control(*english.view)), c.en);
        EXPECT_EQ(tooltip_of(*c.control(*german.view)), c.de);
    }
    // Every control carries one.
    for (const auto* v : {english.view.get(), german.view.get()}) {
        // Every parameter control and pad must carry a non-empty tooltip in both languages.
        for (const CControl* control : v->get_parameter_controls())
            EXPECT_FALSE(tooltip_of(*control).empty()) << control->getTag();
        for (const CControl* p : v->get_wheel_pads())
            EXPECT_FALSE(tooltip_of(*p).empty());
    }
    // Captions are not translated.
    EXPECT_EQ(german.view->labels("Skin").size(), 1u);
    EXPECT_EQ(german.view->labels("SMOOTHNESS").size(), 3u);
}

TEST(PanelViewOptions, FrameThatCannotOpenFailsTheOpenAndKeepsNothing)
{
    class failing_ui : public panel_test::panel_ui {
    public:
        using panel_ui::panel_ui;

    protected:
        // Refuses every frame, so open fails at the frame step.
        bool open_frame(CFrame&) override { return false; }
    };
    // DISPLAY is unset and log lines are collected into logged; the sink is cleared again before
    // the component terminates.
    const test::scoped_env no_display{"DISPLAY", std::nullopt};
    std::vector<std::string> logged;
    set_log_sink([&logged](std::string_view line) { logged.emplace_back(line); });
    const auto component = make_effect_component();
    component->initialize(std::make_shared<test::recording_host>(component));
    const auto ui = std::make_shared<failing_ui>(component, view_size{1024, 528});
    const auto shown = std::make_shared<bool>(true);
    const auto editor_window =
        std::make_shared<window>(std::make_unique<test::shown_window>(shown), [](std::chrono::milliseconds) {});

    // As a window that cannot open: the session's loop ends at once.
    EXPECT_FALSE(ui->open(editor_window));
    EXPECT_FALSE(ui->is_open());
    EXPECT_FALSE(editor_window->is_open());
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Cannot open GUI window."), logged.end());
    EXPECT_EQ(ui->get_frame(), nullptr);
    EXPECT_EQ(ui->get_panel_scroll_view(), nullptr);
    EXPECT_EQ(ui->get_preview(), nullptr);
    EXPECT_TRUE(ui->get_parameter_controls().empty());
    EXPECT_EQ(ui->get_wheel_pads()[0], nullptr);
    set_log_sink(nullptr);
    component->terminate();
}

} // namespace
} // namespace hv1
