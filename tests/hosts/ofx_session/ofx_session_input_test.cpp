// The whole editor in an OpenFX session, driven with real pointer input
// (XTest) as a user would: "Open GUI" and a render open it on the host's
// frame, a wheel pad and a slider are dragged and the preview changes on
// screen, undo takes the slider back, and the window is closed with its
// close box or with the toolbar's close button. The host then holds the
// edits (the toolbar's button resets them first: it is "reset and close"),
// keyed at the render's time where it animates them, and the stored state
// carries the look into a fresh instance.

#include "ofx_session_fixture.h"
#include "xtest_user.h"

#include <algorithm>
#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "editor/controls/chv_button.h"
#include "editor/controls/chv_color_wheel_xy_pad.h"
#include "editor/preview/chv_scroll_view.h"
#include "editor/toolbar/chv_plugin_toolbar.h"
#include "editor/velmora_ui.h"
#include "editor/velmora_ui_maker.h"
#include "gui/controls/ccontrol.h"
#include "gui/cframe.h"
#include "shared/cparameter_typed.h"
#include "shared/iparameter.h"
#include "shared/view_maker.h"
#include "tests/editor/picture/view_tree.h"

namespace hv1::test::ofx {
namespace {

using namespace std::chrono_literals;

// The editor with its views open to the test, which it tells on its first
// turn, on the thread that runs its session.
class probed_ui : public velmora_ui {
public:
    using first_turn = std::function<void(probed_ui&)>;

    probed_ui(std::weak_ptr<icomponent_v1> owner, first_turn on_first_turn)
        : velmora_ui(std::move(owner)), on_first_turn_(std::move(on_first_turn))
    {
    }

    bool idle() override
    {
        const bool result = velmora_ui::idle();
        if (on_first_turn_ && frame != nullptr)
            std::exchange(on_first_turn_, nullptr)(*this);
        return result;
    }

    std::shared_ptr<icomponent_v1> owner() const { return component_.lock(); }
    VSTGUI::CFrame* get_frame() const { return frame; }
    VSTGUI::CView* get_preview_area() const { return preview_scroll_view; }
    CHVColorWheelXYPad* master_pad() const { return wheel_pads[0]; }
    VSTGUI::CControl* control_of(const char* parameter) const
    {
        for (VSTGUI::CControl* c : parameter_controls)
            if (c != nullptr && c->getTag() == static_cast<std::int32_t>(uid(parameter).value()))
                return c;
        return nullptr;
    }

private:
    first_turn on_first_turn_;
};

// Where the user finds things in the frame's window, taken on the
// session's thread.
struct places {
    VSTGUI::CRect preview, pad, slider, undo, close;
    std::string pad_angle, pad_radius;
};

float continuous(icomponent_v1& component, const std::string& name)
{
    const auto p = std::dynamic_pointer_cast<cparameter_continuous_v1>(component.get_parameter(name));
    return p ? p->get_value() : -1.0f;
}

std::string name_of(icomponent_v1& component, std::uint32_t id)
{
    const auto p = component.get_parameter(uid::from_value(id));
    return p ? p->get_name() : std::string();
}

constexpr const char* slider_parameter = "Global Chroma";

class OfxSessionInput : public OfxSessionTest {
protected:
    void SetUp() override
    {
        set_view_maker([this](std::weak_ptr<icomponent_v1> owner) -> std::shared_ptr<iview_v1> {
            return std::make_shared<probed_ui>(std::move(owner), [this](probed_ui& ui) { take_places(ui); });
        });
        OfxSessionTest::SetUp();
    }
    void TearDown() override
    {
        OfxSessionTest::TearDown();
        register_velmora_ui();
    }

    // The places of the controls, once the editor shows.
    void take_places(probed_ui& ui)
    {
        const auto owner = ui.owner();
        ASSERT_NE(owner, nullptr);
        ASSERT_NE(ui.get_frame(), nullptr);
        const auto* toolbar = test::find_view<CHVPluginToolbar>(*ui.get_frame());
        ASSERT_NE(toolbar, nullptr);
        ASSERT_NE(ui.master_pad(), nullptr);
        ASSERT_NE(ui.control_of(slider_parameter), nullptr);
        places found;
        found.preview = test::rect_in_frame(*ui.get_preview_area());
        found.pad = test::rect_in_frame(*ui.master_pad());
        found.slider = test::rect_in_frame(*ui.control_of(slider_parameter));
        found.undo = test::rect_in_frame(*toolbar->undo_button);
        found.close = test::rect_in_frame(*toolbar->close_button);
        found.pad_angle = name_of(*owner, ui.master_pad()->getAngleUid());
        found.pad_radius = name_of(*owner, ui.master_pad()->getRadiusUid());
        const std::lock_guard lock(places_mutex);
        found_places = found;
    }

    // The places the next editor to show has found (each is taken once).
    std::optional<places> wait_for_places()
    {
        for (int i = 0; i < 4000; ++i) {
            {
                const std::lock_guard lock(places_mutex);
                if (found_places)
                    return std::exchange(found_places, std::nullopt);
            }
            std::this_thread::sleep_for(5ms);
        }
        return std::nullopt;
    }

    // The preview area's pixels as the window shows them now.
    static std::vector<std::uint32_t> preview_pixels(Display* display, Window content, const VSTGUI::CRect& area)
    {
        XSync(display, False);
        return window_pixels(display, content, static_cast<int>(area.left) + 4, static_cast<int>(area.top) + 4,
                             static_cast<int>(area.getWidth()) - 8, static_cast<int>(area.getHeight()) - 8);
    }

    // Waits for one more handed-over preview than `before`, then until none
    // has come for half a second, and lets the editor draw the last one. A
    // drag's later steps and the full-size render that follows a gesture
    // can arrive well after the first preview on a loaded machine.
    static bool wait_for_new_preview(std::size_t before)
    {
        const bool arrived = wait_for_previews(before + 1);
        std::size_t seen = syslog_capture::count("even render.");
        for (int turn = 0; turn < 40; ++turn) {
            std::this_thread::sleep_for(500ms);
            const std::size_t now = syslog_capture::count("even render.");
            if (now == seen)
                break;
            seen = now;
        }
        std::this_thread::sleep_for(300ms);
        return arrived;
    }

    // The user's whole visit: look, drag the pad and the slider, undo, and
    // close with the toolbar's button or (false) leave it to the close box.
    bool edit_and_close(Display* display, Window top, bool toolbar_close)
    {
        const auto where = wait_for_places();
        EXPECT_TRUE(where.has_value());
        if (!where)
            return true;
        used = *where;
        const Window content = first_child(display, top);
        // The host's frame, graded: a ramp, not one flat colour, once the
        // first preview has been drawn.
        const auto flat = [](const std::vector<std::uint32_t>& pixels) {
            return static_cast<std::size_t>(std::count(pixels.begin(), pixels.end(), pixels.front())) == pixels.size();
        };
        auto first = preview_pixels(display, content, where->preview);
        for (int turn = 0; turn < 100 && flat(first); ++turn) {
            std::this_thread::sleep_for(200ms);
            first = preview_pixels(display, content, where->preview);
        }
        EXPECT_GT(std::count(first.begin(), first.end(), first.front()), 0);
        EXPECT_LT(static_cast<std::size_t>(std::count(first.begin(), first.end(), first.front())), first.size());

        const VSTGUI::CPoint centre = where->pad.getCenter();
        std::size_t shown = syslog_capture::count("even render.");
        drag(display, content, static_cast<int>(centre.x), static_cast<int>(centre.y),
             static_cast<int>(centre.x + where->pad.getWidth() * 0.3), static_cast<int>(centre.y - where->pad.getHeight() * 0.2));
        EXPECT_TRUE(wait_for_new_preview(shown));
        const auto after_pad = preview_pixels(display, content, where->preview);
        EXPECT_NE(after_pad, first) << "the pad's drag did not change the preview";

        const VSTGUI::CRect& s = where->slider;
        shown = syslog_capture::count("even render.");
        const bool horizontal = s.getWidth() >= s.getHeight();
        const int y_mid = static_cast<int>(s.getCenter().y);
        const int x_mid = static_cast<int>(s.getCenter().x);
        if (horizontal)
            drag(display, content, x_mid, y_mid, static_cast<int>(s.left + s.getWidth() * 0.9), y_mid);
        else
            drag(display, content, x_mid, y_mid, x_mid, static_cast<int>(s.top + s.getHeight() * 0.1));
        EXPECT_TRUE(wait_for_new_preview(shown));
        const auto after_slider = preview_pixels(display, content, where->preview);
        EXPECT_NE(after_slider, after_pad) << "the slider's drag did not change the preview";

        shown = syslog_capture::count("even render.");
        click_at(display, content, static_cast<int>(where->undo.getCenter().x), static_cast<int>(where->undo.getCenter().y));
        EXPECT_TRUE(wait_for_new_preview(shown));
        EXPECT_EQ(preview_pixels(display, content, where->preview), after_pad) << "undo did not bring the pad's look back";

        if (!toolbar_close)
            return true;
        click_at(display, content, static_cast<int>(where->close.getCenter().x), static_cast<int>(where->close.getCenter().y));
        return false;
    }

    // The host's values and the stored state after the session: the pad's
    // edit, or, after the toolbar's close button (which resets the effect to
    // where the session began), the look the session started with.
    void expect_edits_reached_the_host(double time, bool cancelled)
    {
        const float angle = continuous(*component, used.pad_angle);
        const float radius = continuous(*component, used.pad_radius);
        if (cancelled)
            EXPECT_EQ(radius, 0.0f) << used.pad_radius;
        else
            EXPECT_NE(radius, 0.0f) << used.pad_radius;
        // Undo took the slider back to where it was.
        EXPECT_EQ(continuous(*component, slider_parameter), slider_before);
        EXPECT_EQ(instance->value(used.pad_angle, time), static_cast<double>(angle));
        EXPECT_EQ(instance->value(used.pad_radius, time), static_cast<double>(radius));
        // Animated by the host: a key at the render's time (the edit, or the
        // reset's return to the first value, both changes inside the plug-in).
        EXPECT_EQ(instance->key_count(used.pad_radius), 3u);

        instance_options options{instance->stored_state(), {}};
        for (int i = 0; i < component->get_parameter_count(); ++i)
            options.missing_params.push_back(component->get_parameter(i)->get_name());
        auto fresh = host.create_instance(options);
        ASSERT_EQ(fresh->create_status(), kOfxStatOK);
        const auto restored = component_of(*fresh);
        EXPECT_EQ(continuous(*restored, used.pad_angle), angle);
        EXPECT_EQ(continuous(*restored, used.pad_radius), radius);
        EXPECT_EQ(continuous(*restored, slider_parameter), slider_before);
    }

    void run(bool toolbar_close)
    {
        // The master pad's radius is animated by the host.
        const std::string radius = "Master Chroma";
        instance->set_key(radius, 0, 0);
        instance->set_key(radius, 10, 0);
        slider_before = continuous(*component, slider_parameter);
        frame source(bit_depth::f32, {0, 0, 480, 270});
        frame output(bit_depth::f32, {0, 0, 480, 270});
        for (int y = 0; y < 270; ++y)
            for (int x = 0; x < 480; ++x)
                source.set(x, y, {x / 480.0, y / 270.0, 0.3, 1.0});
        EXPECT_EQ(run_session(*instance, source, output, 5.0,
                              [this, toolbar_close](Display* display, Window top) {
                                  return edit_and_close(display, top, toolbar_close);
                              }),
                  kOfxStatOK);
        EXPECT_TRUE(window_seen);
        ASSERT_EQ(used.pad_radius, radius);
        expect_edits_reached_the_host(5.0, toolbar_close);
    }

    std::mutex places_mutex;
    std::optional<places> found_places;
    places used;
    float slider_before = 0.0f;
};

// Two instances with "Open GUI" pressed, rendered on two threads at once (a
// host that renders several nodes at a time): one editor opens, the other
// waits until it has been closed and then opens; each keeps its own edit.
TEST_F(OfxSessionInput, TwoEditorsAskedForAtOnceOpenOneAfterTheOther)
{
    constexpr const char* waiting = "An editor is open already: this one opens when it has closed.";
    const auto second = host.create_instance();
    ASSERT_EQ(second->create_status(), kOfxStatOK);
    frame source(bit_depth::f32, {0, 0, 320, 180});
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x)
            source.set(x, y, {x / 320.0, y / 180.0, 0.3, 1.0});
    frame first_output(bit_depth::f32, {0, 0, 320, 180});
    frame second_output(bit_depth::f32, {0, 0, 320, 180});

    Display* const display = user.get();
    const std::string name = title();
    std::jthread user_thread([&] {
        for (int session = 0; session < 2; ++session) {
            SCOPED_TRACE(session);
            const Window top = wait_for_window(display, name);
            ASSERT_NE(top, 0u) << "no editor window";
            const auto where = wait_for_places();
            ASSERT_TRUE(where.has_value());
            // While the first editor is open, the second one waits for it.
            if (session == 0) {
                EXPECT_TRUE(wait_for_log(waiting));
            }
            const Window content = first_child(display, top);
            const std::size_t shown = syslog_capture::count("even render.");
            const VSTGUI::CPoint centre = where->pad.getCenter();
            drag(display, content, static_cast<int>(centre.x), static_cast<int>(centre.y),
                 static_cast<int>(centre.x + where->pad.getWidth() * 0.3),
                 static_cast<int>(centre.y - where->pad.getHeight() * 0.2));
            EXPECT_TRUE(wait_for_new_preview(shown));
            press_close_box(display, top);
            wait_until_gone(display, top);
        }
    });

    ASSERT_EQ(instance->press_open_gui(5.0), kOfxStatOK);
    ASSERT_EQ(second->press_open_gui(5.0), kOfxStatOK);
    OfxStatus first_status = kOfxStatFailed;
    OfxStatus second_status = kOfxStatFailed;
    {
        std::jthread first_render([&] { first_status = instance->render(source, first_output, 5.0); });
        std::jthread second_render([&] { second_status = second->render(source, second_output, 5.0); });
    }
    user_thread.join();

    EXPECT_EQ(first_status, kOfxStatOK);
    EXPECT_EQ(second_status, kOfxStatOK);
    EXPECT_EQ(syslog_capture::count(waiting), 1u);
    // The pad's drag moved the Master radius away from 0 in each instance.
    for (test_instance* each : {instance.get(), second.get()}) {
        EXPECT_NE(each->value("Master Chroma", 5.0), 0.0);
        EXPECT_FALSE(each->stored_state().empty());
    }
    EXPECT_NE(first_output.get(10, 10), (std::array<double, 4>{0, 0, 0, 0}));
    EXPECT_NE(second_output.get(10, 10), (std::array<double, 4>{0, 0, 0, 0}));
}

TEST_F(OfxSessionInput, DragUndoAndTheCloseBox)
{
    run(false);
}

TEST_F(OfxSessionInput, DragUndoAndTheToolbarsCloseButton)
{
    run(true);
}

} // namespace
} // namespace hv1::test::ofx
