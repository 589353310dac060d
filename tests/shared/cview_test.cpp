/*
 * Tests the editor view base class through recording_view, a subclass that counts init_view calls
 * and records the name of each parameter pushed to its controls. Each test starts from a test
 * component initialised with a recording host and a view made by that component. The fixture sends
 * the log into a vector, so a failed open shows up as a logged line. The tests cover the size
 * rule, interface lookup, opening into a window and taking the cancel state, refusing a second or
 * empty window, closing through a hidden window, listener delivery and gestures that become undo
 * steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fixtures.h"
#include "gui/controls/ccontrol.h"
#include "shared/cview.h"
#include "shared/linux/test_support.h"
#include "shared/log.h"

namespace hv1 {
namespace {

using test::shown_window;

// Counts builds and records the names of pushed parameters, while still calling the base class so
// that its listener delivery runs.
class recording_view : public cview_v1 {
public:
    using cview_v1::cview_v1;

    void init_view() override { ++built; }
    // Records the name first, then hands on to the base class; the open test reads shown to learn
    // the order in which the base walks the parameters.
    void set_control_from_parameter(std::shared_ptr<iparameter_v1> parameter, bool from_host) override
    {
        shown.push_back(parameter->get_name());
        cview_v1::set_control_from_parameter(std::move(parameter), from_host);
    }

    // Counts init_view calls; a refused open must leave this at 0.
    int built = 0;
    std::vector<std::string> shown;
};

// Replaces the test component's fake view with a recording_view bound to this component through a
// weak pointer, registered with keep_view in the same way.
class view_component : public test::test_component {
public:
    std::shared_ptr<iview_v1> create_view() override
    {
        auto view = std::make_shared<recording_view>(weak_from_this());
        keep_view(view);
        return view;
    }
};

// Appends "id:name" to a vector shared by several listeners, plus ":host" for host changes, so the
// order of entries shows the order in which listeners were told.
struct recording_listener final : iparameter_change_listener_v1 {
    explicit recording_listener(std::vector<std::string>& heard) : heard(heard) {}
    void parameter_changed(std::shared_ptr<iparameter_v1> parameter, bool from_host) override
    {
        heard.push_back(std::to_string(id) + ":" + parameter->get_name() + (from_host ? ":host" : ""));
    }
    std::vector<std::string>& heard;
    // Set by each test after construction, because with the default 0 two listeners could not be
    // told apart.
    int id = 0;
};

class cview_test : public ::testing::Test {
protected:
    cview_test()
    {
        // The component is initialised with the host before a view is made from it, so its four
        // parameters exist when the view opens.
        component->initialize(host);
        view = std::static_pointer_cast<recording_view>(component->create_view());
        // Good opens are checked to log nothing, and failed opens to log one line each.
        set_log_sink([this](std::string_view line) { logged.emplace_back(line); });
    }
    // Removes the sink so that the lambda, which captures this, is not called after the fixture is
    // gone.
    ~cview_test() override { set_log_sink(nullptr); }

    // Wraps a shown_window tied to the fixture's visible flag, with a callback taking milliseconds
    // that does nothing; destroying that native window sets *visible to false, which is how tests
    // see that the view closed it.
    std::shared_ptr<window> make_window()
    {
        return std::make_shared<window>(std::make_unique<shown_window>(visible), [](std::chrono::milliseconds) {});
    }

    std::shared_ptr<view_component> component = std::make_shared<view_component>();
    std::shared_ptr<test::recording_host> host = std::make_shared<test::recording_host>(component);
    std::shared_ptr<recording_view> view;
    // Shared with every window from make_window; tests set it to false to act as the user hiding
    // the window.
    std::shared_ptr<bool> visible = std::make_shared<bool>(true);
    std::vector<std::string> logged;
};

// The expected sizes fit width = 90% of the screen width, never below 1024, and, from 1280 wide,
// height = min(90% of the screen height, width × 528 / 988); for example 3840 × 1200 gives 3456
// wide and min(1080, 1846.9) = 1080 high.
TEST(editor_size, follows_the_screen)
{
    struct size_case {
        int screen_width;
        int screen_height;
        std::int32_t width;
        std::int32_t height;
    };
    const size_case cases[] = {
        {1920, 1080, 1728, 923}, // min(972, 923.47)
        {1280, 800, 1152, 528},  // below 1280 wide: fixed height
        {1100, 700, 1024, 528},  // never narrower than 1024
        {0, 0, 1024, 528},       // no screen known
        {1423, 900, 1280, 684},  // just wide enough: 1280 × 528 / 988
        {3840, 1200, 3456, 1080},
    };
    for (const auto& c : cases) {
        // Labels any failure with the screen size of the case.
        SCOPED_TRACE(std::to_string(c.screen_width) + "x" + std::to_string(c.screen_height));
        const view_size size = editor_size(c.screen_width, c.screen_height);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

// With DISPLAY unset for this scope, get_rect finds no screen and returns the same 1024 × 528 as
// editor_size(0, 0).
TEST_F(cview_test, get_rect_without_a_screen_is_the_smallest_editor)
{
    const test::scoped_env no_display("DISPLAY", std::nullopt);
    const view_size size = view->get_rect();
    EXPECT_EQ(size.width, 1024);
    EXPECT_EQ(size.height, 528);
}

// Only the exact name cview_v1 answers; the interface name fails and also writes null to out.
TEST_F(cview_test, answers_only_its_own_interface)
{
    iobject* out = nullptr;
    EXPECT_TRUE(view->query_interface("cview_v1", &out));
    EXPECT_EQ(out, static_cast<iobject*>(view.get()));
    EXPECT_FALSE(view->query_interface("iview_v1", &out));
    EXPECT_EQ(out, nullptr);
}

TEST_F(cview_test, open_builds_shows_values_and_takes_the_cancel_state)
{
    // Gain is set before open and shown is cleared, so only the pushes made by open are recorded,
    // in the order the parameters were added.
    component->set_gain(0.25f);
    view->shown.clear();
    const auto w = make_window();
    ASSERT_TRUE(view->open(w));
    EXPECT_TRUE(view->is_open());
    EXPECT_EQ(view->built, 1);
    EXPECT_EQ(view->shown, (std::vector<std::string>{"Gain", "Steps", "Bypass", "Tint"}));

    // Cancelling goes back to the values the editor opened with.
    component->set_gain(0.75f);
    // Cancel restores the 0.25 captured at open, not the 0.0 default.
    component->cancel_effect();
    EXPECT_FLOAT_EQ(component->gain(), 0.25f);
    EXPECT_TRUE(logged.empty());
}

// A view holds one window: a second open fails without rebuilding, and close destroys only the
// first native window, so only the first flag turns false.
TEST_F(cview_test, open_refuses_a_second_window_and_windows_without_content)
{
    const auto first = make_window();
    ASSERT_TRUE(view->open(first));
    const auto second_visible = std::make_shared<bool>(true);
    const auto second = std::make_shared<window>(std::make_unique<shown_window>(second_visible),
                                                 [](std::chrono::milliseconds) {});
    EXPECT_FALSE(view->open(second));
    EXPECT_EQ(view->built, 1);
    view->close();
    EXPECT_FALSE(*visible); // the first window was the one kept, and closed
    EXPECT_TRUE(*second_visible);

    // A fresh view fails both on a window with no native window and on a null window; these two
    // failures plus the refused second window give the three logged lines.
    const auto other = std::static_pointer_cast<recording_view>(component->create_view());
    EXPECT_FALSE(other->open(std::make_shared<window>(nullptr)));
    EXPECT_FALSE(other->open(nullptr));
    EXPECT_EQ(other->built, 0);
    EXPECT_EQ(logged, std::vector<std::string>(3, "Cannot open GUI window."));
}

// Clearing visible acts like the close box: is_open then reports false, and close leaves the
// window record still holding its native content.
TEST_F(cview_test, window_hidden_by_its_close_box_closes_the_view)
{
    const auto w = make_window();
    ASSERT_TRUE(view->open(w));
    *visible = false;
    EXPECT_FALSE(view->is_open());
    view->close(); // a hidden window is left to its record
    EXPECT_NE(w->content_view(), nullptr);
}

// With no window, is_open is false, idle returns true and close logs nothing.
TEST_F(cview_test, views_without_a_window_idle_and_close_quietly)
{
    EXPECT_FALSE(view->is_open());
    EXPECT_TRUE(view->idle());
    view->close();
    EXPECT_TRUE(logged.empty());
}

// listeners[0] is registered twice but counts once, and delivery follows address order, not
// registration order: listeners[1] was registered first, yet id 1, at the lower address, is heard
// first.
TEST_F(cview_test, listeners_hear_changes_only_while_open_in_address_order)
{
    std::vector<std::string> heard;
    recording_listener listeners[2] = {recording_listener(heard), recording_listener(heard)};
    listeners[0].id = 1;
    listeners[1].id = 2;
    view->register_parameter_change_listener(&listeners[1]);
    view->register_parameter_change_listener(&listeners[0]);
    view->register_parameter_change_listener(&listeners[0]);
    const auto gain = component->get_parameter("Gain");

    // Before open, a change reaches no listener.
    view->set_control_from_parameter(gain, true);
    EXPECT_TRUE(heard.empty());

    ASSERT_TRUE(view->open(make_window()));
    // Opening pushes all four parameters to each of the two distinct listeners: 4 × 2 = 8 entries.
    EXPECT_EQ(heard.size(), 8U); // every parameter, once per listener
    heard.clear();
    view->set_control_from_parameter(gain, true);
    EXPECT_EQ(heard, (std::vector<std::string>{"1:Gain:host", "2:Gain:host"}));

    heard.clear();
    // A second unregister of the same listener is harmless; only listener 2 remains, and a change
    // not from the host carries no ":host".
    view->unregister_parameter_change_listener(&listeners[0]);
    view->unregister_parameter_change_listener(&listeners[0]);
    view->set_control_from_parameter(gain, false);
    EXPECT_EQ(heard, std::vector<std::string>{"2:Gain"});

    heard.clear();
    // close empties the listener set, so the reopen pushes to nobody.
    view->close();
    ASSERT_TRUE(view->open(make_window()));
    EXPECT_TRUE(heard.empty()); // the set was emptied by close
}

// When a listener unregisters every listener while it is being told, delivery to the rest stops:
// with two such listeners only one call happens in total.
TEST_F(cview_test, listener_may_unregister_listeners_while_told)
{
    struct leaving_listener final : iparameter_change_listener_v1 {
        void parameter_changed(std::shared_ptr<iparameter_v1>, bool) override
        {
            ++told;
            for (auto* other : all)
                view->unregister_parameter_change_listener(other);
        }
        cview_v1* view = nullptr;
        std::vector<iparameter_change_listener_v1*> all;
        int told = 0;
    };
    leaving_listener pair[2];
    // Opening before registering keeps the pushes made by open from triggering the unregistering.
    ASSERT_TRUE(view->open(make_window()));
    for (auto& listener : pair) {
        listener.view = view.get();
        listener.all = {&pair[0], &pair[1]};
        view->register_parameter_change_listener(&listener);
    }
    view->set_control_from_parameter(component->get_parameter("Gain"), false);
    EXPECT_EQ(pair[0].told + pair[1].told, 1);
}

TEST_F(cview_test, gestures_on_parameter_controls_make_one_undo_step)
{
    ASSERT_TRUE(view->open(make_window()));
    // The slider's tag carries the Gain uid's value as int32, which ties the control to that
    // parameter; the button's tag of -1 ties it to none.
    const auto gain_tag = static_cast<std::int32_t>(uid("Gain").value());
    VSTGUI::CControl slider(VSTGUI::CRect(0, 0, 10, 10), view.get(), gain_tag);
    VSTGUI::CControl button(VSTGUI::CRect(0, 0, 10, 10), view.get(), -1);

    // Begin and end on the slider bracket the gain change as exactly one undo step.
    view->controlBeginEdit(&slider);
    EXPECT_TRUE(view->is_editing());
    component->set_gain(0.5f);
    view->controlEndEdit(&slider);
    EXPECT_FALSE(view->is_editing());
    EXPECT_EQ(component->undo_top(), 1);

    // A control bound to no parameter changes only the editing flag.
    view->controlBeginEdit(&button);
    EXPECT_TRUE(view->is_editing());
    view->controlEndEdit(&button);
    EXPECT_EQ(component->undo_top(), 1);

    // Undo returns gain to 0.0, its value before the gesture, and redo returns it to 0.5.
    component->undo();
    EXPECT_FLOAT_EQ(component->gain(), 0.0f);
    component->redo();
    EXPECT_FLOAT_EQ(component->gain(), 0.5f);
}

} // namespace
} // namespace hv1
