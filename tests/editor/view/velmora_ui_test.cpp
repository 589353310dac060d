// The editor view on the effect component, in a headless frame inside a
// stand-in native window, driven by the mouse events a window delivers.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "editor/controls/chv_arrow_arc_slider.h"
#include "editor/controls/chv_button.h"
#include "editor/controls/chv_callout_slider.h"
#include "editor/controls/chv_color_wheel_xy_pad.h"
#include "editor/preview/chv_image_preview.h"
#include "editor/velmora_ui.h"
#include "editor/velmora_ui_maker.h"
#include "engine/effect_factory.h"
#include "gui/cframe.h"
#include "gui/platform/headless_frame.h"
#include "shared/cparameter_typed.h"
#include "shared/fixtures.h"
#include "shared/image.h"
#include "shared/iutils.h"
#include "shared/linux/test_support.h"
#include "shared/param_rules.h"
#include "shared/view_maker.h"
#include "shared/window.h"
#include "tests/editor/controls_test_support.h"

namespace hv1 {
namespace {

using namespace VSTGUI;

using test::shown_window;

// The control tag is the parameter's uid value narrowed to the 32-bit tag a control takes, so the
// controls below answer to the same ids the component uses.
std::int32_t tag_of(const char* parameter)
{
    return static_cast<std::int32_t>(uid(parameter).value());
}

// The editor with a frame that is headless and holds only a few of the
// panel's controls: the dice button at (10, 10, 40, 30), the Shadows smoothness
// slider at (0, 120, 150, 150) linked to the Shadows Range arc at (220, 20,
// 280, 120), the Skin pad at (300, 0, 400, 100) and a preview at (500, 0,
// 700, 200).
class test_ui : public velmora_ui {
public:
    using velmora_ui::velmora_ui;

    // An empty frame instead of the whole panel, then these controls.
    void init_view() override
    {
        frame = new CFrame(CRect(0, 0, 800, 400), nullptr);
        // On a failed headless open the frame holds no controls and none of the members below are
        // set.
        if (!open_frame(*frame))
            return;
        dice = new CHVButton(CRect(10, 10, 40, 30), this, -1, CTextButton::kKickStyle, nullptr);
        range_arc = new CHVArrowArcSlider(CRect(220, 20, 280, 120), this, tag_of("Shadows Range"), 30, 110, nullptr);
        smoothness = new CHVCalloutSlider(CRect(0, 120, 150, 150), this, tag_of("Shadows Smoothness"), 0, 130,
                                          handle, background, CPoint());
        // With a range of -100 to 100, value 0 sits in the middle of the 150-wide slider, which is
        // why `smoothness_handle` is at x 75.
        smoothness->setMin(-100.f);
        smoothness->setMax(100.f);
        // Linking the arc lets the slider's value set the arc's arrow spread: the normalized value
        // times 15 degrees, in radians, as the tests check.
        smoothness->setAttribute(linked_arc_attribute, range_arc);
        // One pad drives two parameters: its angle writes Skin Angle and its distance from the
        // centre writes Skin Tone Strength.
        skin_pad = new CHVColorWheelXYPad(CRect(300, 0, 400, 100), this, uid("Skin Angle"),
                                          uid("Skin Tone Strength"), nullptr);
        shown_preview = new CHVImagePreview<velmora_ui>(CRect(500, 0, 700, 200), component_);
        for (CView* view : std::initializer_list<CView*>{dice, range_arc, smoothness, skin_pad, shown_preview})
            frame->addView(view);
        // These base members are where velmora_ui's own handling looks for the dice, the parameter
        // controls, the wheel pads (this pad at index 6) and the preview, as it would in the full
        // panel.
        inspire_button = dice;
        parameter_controls = {range_arc, smoothness};
        wheel_pads[6] = skin_pad;
        preview = shown_preview;
    }

    CFrame* get_frame() const { return frame; }
    // Returns null once the frame is gone, as it is after close.
    HeadlessPlatformFrame* platform() const
    {
        return frame ? static_cast<HeadlessPlatformFrame*>(frame->getPlatformFrame()) : nullptr;
    }

    // Solid bitmaps: a 20 × 10 handle and a 150 × 30 background that matches the slider's
    // 150-wide, 30-high rectangle.
    SharedPointer<CBitmap> handle = controls_test::make_bitmap(20, 10, controls_test::solid(CColor(20, 20, 160)));
    SharedPointer<CBitmap> background =
        controls_test::make_bitmap(150, 30, controls_test::solid(CColor(230, 230, 230)));
    CHVButton* dice = nullptr;
    CHVArrowArcSlider* range_arc = nullptr;
    CHVCalloutSlider* smoothness = nullptr;
    CHVColorWheelXYPad* skin_pad = nullptr;
    CHVImagePreview<velmora_ui>* shown_preview = nullptr;

protected:
    // Opening headless instead of on the native window keeps the frame usable with no display.
    bool open_frame(CFrame& new_frame) override { return new_frame.open(nullptr, PlatformType::kHeadless); }
};

// Each point lies inside its control: the dice spans (10, 10, 40, 30) and the pad spans (300, 0,
// 400, 100).
const CPoint dice_point(20, 20);
const CPoint smoothness_handle(75, 145); // the handle at value 0
const CPoint pad_point(330, 30);

// A host whose next parameter change runs out of memory, when asked to.
class exhausting_host : public test::recording_host {
public:
    using recording_host::recording_host;
    void notify(event e) override
    {
        // The flag is cleared before the throw, so only one change fails and the next dice click
        // goes through.
        if (exhaust_next_change && e.type == event_param_changed) {
            exhaust_next_change = false;
            throw std::bad_alloc();
        }
        recording_host::notify(std::move(e));
    }
    bool exhaust_next_change = false;
};

// Keeps the alerts' texts; every alert is answered with its default button.
class alert_texts : public alert_presenter {
public:
    bool present(void*, const std::string&, const std::string& message, const std::string&,
                 const std::string&) override
    {
        messages.push_back(message);
        // True stands for the default button, so no alert ever blocks the test.
        return true;
    }
    std::vector<std::string> messages;
};

class VelmoraUiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every create_view in the test now yields a test_ui. TearDown clears the maker, because
        // the maker test expects none registered.
        set_view_maker([](std::weak_ptr<icomponent_v1> owner) -> std::shared_ptr<iview_v1> {
            return std::make_shared<test_ui>(std::move(owner));
        });
        component->initialize(host);
        view = std::dynamic_pointer_cast<test_ui>(component->create_view());
        ASSERT_NE(view, nullptr);
        // The platform check confirms that the headless open in init_view succeeded.
        ASSERT_TRUE(view->open(native));
        ASSERT_NE(view->platform(), nullptr);
        // Drops the events from initialize and open, so each test sees only the events it caused.
        host->events.clear();
    }
    void TearDown() override
    {
        if (view)
            view->close();
        set_view_maker({});
    }

    CMouseEventResult down(CPoint where) { return view->get_frame()->platformOnMouseDown(where, kLButton); }
    CMouseEventResult moved(CPoint where) { return view->get_frame()->platformOnMouseMoved(where, kLButton); }
    CMouseEventResult up(CPoint where) { return view->get_frame()->platformOnMouseUp(where, kLButton); }
    // One down, one move and one up make a single gesture, which the undo test counts as one step.
    void drag(CPoint from, CPoint to)
    {
        down(from);
        moved(to);
        up(to);
    }

    std::shared_ptr<cparameter_continuous_v1> continuous(const std::string& name)
    {
        return std::dynamic_pointer_cast<cparameter_continuous_v1>(component->get_parameter(name));
    }
    std::shared_ptr<cparameter_boolean_v1> bypass()
    {
        return std::dynamic_pointer_cast<cparameter_boolean_v1>(component->get_parameter("Global Bypass"));
    }

    // The names of the parameters whose values differ between two states.
    std::vector<std::string> changed_since(const std::map<std::string, param_value>& before)
    {
        std::vector<std::string> changed;
        for (int i = 0; i < component->get_parameter_count(); ++i) {
            const auto parameter = component->get_parameter(i);
            // `at` finds every name, because both states list the same component's parameters.
            if (param_values_differ(before.at(parameter->get_name()), parameter->get_param_value()))
                changed.push_back(parameter->get_name());
        }
        return changed;
    }
    std::map<std::string, param_value> values()
    {
        std::map<std::string, param_value> all;
        for (int i = 0; i < component->get_parameter_count(); ++i)
            all.emplace(component->get_parameter(i)->get_name(), component->get_parameter(i)->get_param_value());
        return all;
    }

    // A redraw of the whole frame shows up as an invalid rectangle equal to the frame's own size.
    bool whole_frame_invalidated() const
    {
        for (const CRect& rect : view->platform()->getInvalidRects())
            if (rect == view->get_frame()->getViewSize())
                return true;
        return false;
    }

    // DISPLAY is unset for the fixture's lifetime, so nothing depends on a display being present.
    const test::scoped_env no_display{"DISPLAY", std::nullopt};
    std::shared_ptr<icomponent_v1> component = make_effect_component();
    std::shared_ptr<exhausting_host> host = std::make_shared<exhausting_host>(component);
    std::shared_ptr<bool> visible = std::make_shared<bool>(true);
    std::shared_ptr<window> native =
        std::make_shared<window>(std::make_unique<shown_window>(visible), [](std::chrono::milliseconds) {});
    std::shared_ptr<test_ui> view;
};

TEST_F(VelmoraUiTest, ControlsWriteTheirParameters)
{
    // The pad's centre is (350, 50), so (394, 94) lies 44 right and 44 down, about 62 away. That
    // is past the rim at 50, so strength is 100 and the angle is 225.
    drag(pad_point, CPoint(394, 94)); // past the rim, down and to the right
    EXPECT_NEAR(continuous("Skin Angle")->get_value(), 225.f, 0.2f);
    EXPECT_EQ(continuous("Skin Angle")->get_value(), view->skin_pad->getAngle());
    EXPECT_EQ(continuous("Skin Tone Strength")->get_value(), 100.f);

    drag(smoothness_handle, CPoint(100, 145));
    const float v = view->smoothness->getValueNormalized();
    EXPECT_GT(v, 0.6f);
    EXPECT_EQ(continuous("Shadows Smoothness")->get_value_normalized(), v);
    // Spread in radians is the normalized value times 15 degrees.
    EXPECT_DOUBLE_EQ(view->range_arc->getArrowSpread(), v * 15.0 * std::numbers::pi / 180.0);
}

// Each gesture is one undo step: undo goes back to the state before it, a
// second undo finds nothing older, and redo comes back to the state after it.
TEST_F(VelmoraUiTest, EveryGestureIsOneUndoStep)
{
    const struct {
        const char* name;
        CPoint from;
        CPoint to;
        std::vector<std::string> changes; // empty: any change but the bypass
    } cases[] = {
        {"Skin pad", pad_point, CPoint(394, 94), {"Skin Angle", "Skin Tone Strength"}},
        {"smoothness slider", smoothness_handle, CPoint(100, 145), {"Shadows Smoothness"}},
        {"dice", dice_point, dice_point, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Flushing leaves this gesture as the only undo step there is.
        component->flush_state_stack();
        const auto before = component->get_state();
        const auto values_before = values();
        drag(c.from, c.to);
        const auto after = component->get_state();
        const std::vector<std::string> changed = changed_since(values_before);
        if (c.changes.empty()) {
            // The dice rewrites many parameters at once, but never switches on the bypass.
            EXPECT_GT(changed.size(), 10u);
            EXPECT_FALSE(bypass()->get_value());
        } else {
            EXPECT_EQ(changed, c.changes);
        }

        component->undo();
        EXPECT_EQ(component->get_state(), before);
        // A second undo has no older step to go to, so the state must stay as it is.
        component->undo();
        EXPECT_EQ(component->get_state(), before);
        component->redo();
        EXPECT_EQ(component->get_state(), after);
    }
}

TEST_F(VelmoraUiTest, EachDiceClickMakesAFreshLook)
{
    drag(dice_point, dice_point);
    const auto first = values();
    drag(dice_point, dice_point);
    EXPECT_FALSE(changed_since(first).empty());
}

TEST_F(VelmoraUiTest, ADiceClickThatThrowsIsReportedAndTheEditorGoesOn)
{
    const auto alerts = std::make_shared<alert_texts>();
    set_alert_presenter(alerts);
    // Only the dice's first parameter change throws; the test expects the editor to catch it and
    // report it in one alert.
    host->exhaust_next_change = true;
    EXPECT_NO_THROW(drag(dice_point, dice_point));
    EXPECT_EQ(alerts->messages, std::vector<std::string>{"Error making a random look"});
    EXPECT_TRUE(*visible);
    EXPECT_TRUE(view->is_open());

    const auto before = values();
    drag(dice_point, dice_point);
    EXPECT_FALSE(changed_since(before).empty()) << "the next click makes a look";
    EXPECT_EQ(alerts->messages.size(), 1u);
    set_alert_presenter(nullptr);
}

TEST_F(VelmoraUiTest, HostChangeNoControlShowsRedrawsTheWholeFrame)
{
    const struct {
        const char* parameter;
        float value;
        bool from_host;
        bool whole_frame;
    } cases[] = {
        {"Global Bypass", 1.f, true, true},
        {"Global Bypass", 0.f, false, false},
        {"Sky Angle", 90.f, true, true}, // no pad for it in this frame
        {"Sky Angle", 45.f, false, false},
        {"Shadows Smoothness", 40.f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.parameter) + (c.from_host ? " from the host" : " from inside"));
        // Rendering clears the invalid rectangles, so each case sees only the redraw its own
        // change asked for.
        view->platform()->render(true); // forgets the redraw requests so far
        // Global Bypass is not continuous, so the cast fails and the boolean path sets it instead.
        if (const auto parameter = continuous(c.parameter))
            parameter->set_value(c.value, c.from_host);
        else
            bypass()->set_value(c.value != 0.f, c.from_host);
        // A host change with no control showing it, Global Bypass or Sky Angle here, redraws the
        // whole frame. A change from inside, or one that has a control, does not.
        EXPECT_EQ(whole_frame_invalidated(), c.whole_frame);
    }
    // The slider shows the host's value, and its arc the spread.
    EXPECT_EQ(view->smoothness->getValue(), 40.f);
    // Host value 40 on the -100 to 100 range normalizes to (40 + 100) / 200 = 0.7.
    EXPECT_DOUBLE_EQ(view->range_arc->getArrowSpread(), static_cast<double>(0.7f) * 15.0 * std::numbers::pi / 180.0);
}

TEST_F(VelmoraUiTest, ControlUnderTheMouseIsNotMovedByAChange)
{
    const struct {
        const char* name;
        CPoint from;
        CPoint to;
        const char* parameter;
        CControl* control;
    } cases[] = {
        {"slider", smoothness_handle, CPoint(100, 145), "Shadows Smoothness", view->smoothness},
        {"pad", pad_point, CPoint(394, 94), "Skin Angle", view->skin_pad},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No mouse-up is sent yet, so the control is still editing when the host change arrives.
        down(c.from);
        moved(c.to);
        ASSERT_TRUE(c.control->isEditing());
        const float held = c.control->getValue();
        // The host's change must not move a control the mouse is holding.
        continuous(c.parameter)->set_value(10.f, true);
        EXPECT_EQ(c.control->getValue(), held);
        up(c.to);
    }
}

TEST_F(VelmoraUiTest, CloseSwitchesTheBypassOffFromInside)
{
    // The bypass is set from the host, so close's switch-off is the one event it records.
    bypass()->set_value(true, true);
    host->events.clear();
    view->close();
    EXPECT_FALSE(bypass()->get_value());
    ASSERT_EQ(host->events.size(), 1u);
    EXPECT_EQ(host->events[0].type, event_param_changed);
    EXPECT_EQ(host->events[0].uid, uid("Global Bypass"));
    EXPECT_EQ(view->get_frame(), nullptr);
    EXPECT_FALSE(*visible);
    EXPECT_FALSE(view->is_open());
}

TEST_F(VelmoraUiTest, RenderedPreviewGoesToTheOpenView)
{
    const struct {
        const char* name;
        bool window_shown;
        bool image_alive;
        bool handed_over;
    } cases[] = {
        {"open", true, true, true},
        {"image already released", true, false, false},
        {"window hidden", false, true, false},
    };
    // Widths 5, 6 and 7 differ between cases, so an image left over from an earlier case cannot
    // pass as handed over.
    std::uint64_t width = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *visible = c.window_shown;
        // A picture of a width of its own in every case.
        ++width;
        std::vector<std::uint8_t> pixels(width * 2 * 4, 0x80);
        auto picture = std::make_shared<image>();
        picture->data = pixels.data();
        picture->width = width;
        picture->height = 2;
        picture->row_bytes = width * 4;
        picture->format = image_format_rgba8;
        const std::weak_ptr<image> result = picture;
        if (!c.image_alive)
            picture.reset();
        // The render event carries only a weak pointer. The preview gets the picture only when the
        // image is still alive and the window is shown.
        host->notify(event{event_render, invalid_id, {}, result});
        EXPECT_EQ(view->shown_preview->get_image().width == width, c.handed_over);
    }
    *visible = true;
}

TEST(VelmoraUiMaker, TheEffectHandsOutANewEditorViewEachTime)
{
    const auto component = make_effect_component();
    const auto host = std::make_shared<test::recording_host>(component);
    component->initialize(host);
    // With no view maker registered, create_view yields nothing.
    EXPECT_EQ(component->create_view(), nullptr); // nothing registered

    register_velmora_ui();
    const auto first = component->create_view();
    const auto second = component->create_view();
    set_view_maker({});
    ASSERT_NE(std::dynamic_pointer_cast<velmora_ui>(first), nullptr);
    ASSERT_NE(std::dynamic_pointer_cast<velmora_ui>(second), nullptr);
    EXPECT_NE(first, second);
    // The component keeps the newest view it created.
    EXPECT_EQ(component->get_view(), second);
    iobject* receiver = nullptr;
    EXPECT_TRUE(second->query_interface("preview_receiver", &receiver));
    auto* editor = static_cast<velmora_ui*>(second.get());
    // The receiver must be the editor's preview_receiver base, which need not be at the same
    // address as the editor itself.
    EXPECT_EQ(receiver, static_cast<iobject*>(static_cast<preview_receiver*>(editor)));
    EXPECT_TRUE(second->query_interface("cview_v1", &receiver));
}

} // namespace
} // namespace hv1
