// The editor session through the simulated host on a real X server: the
// options button opens the editor window, a "user" on a second X connection
// closes it, and the host is left with the edits and the stored state.

#include "ae_x11_session.h" // gtest before Xlib

#include <optional>
#include <string>
#include <vector>

#include "testing/hosts/common/syslog_capture.h"

namespace hv1::test {
namespace {

// Adds close_box to the session fixture, so each test can end the editor the way a user would.
class ae_session_x11 : public ae_x11_session {
protected:
    void close_box(Window window)
    {
        // A zero window means the wait for the editor's title gave up. The assertion returns only
        // from this helper, so the failure is recorded and nothing is pressed.
        ASSERT_NE(window, 0u) << "the editor window did not appear";
        // The press goes through the user's X connection, the second client, not the host's.
        press_close_box(user.get(), window);
    }
};

// Where the window's outer corners lie on the root window.
struct placed {
    int left, top, right, bottom;
};
// Translates the window's own origin to root coordinates and adds the attribute width and height.
// For example, an 800 × 600 window at 560, 240 gives 560, 240, 1360, 840.
placed placement(Display* display, Window window)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y, x + attributes.width, y + attributes.height};
}

TEST_P(ae_session_x11, close_box_ends_the_session_with_the_edits_in_the_host_and_the_state_stored)
{
    ae_host host(GetParam());
    ae_effect& effect = host.apply_effect();
    host.set_param(effect, "Mids Hue", 123.0);
    // The editor switches the bypass off when it closes: an edit made inside
    // the plug-in, which the write-back hands to the host.
    const int bypass = host.param_index("Global Bypass");
    host.set_param(effect, bypass, true);
    // Clearing the records here leaves only the session's own stream writes for the check further
    // down.
    host.clear_records();

    std::optional<placed> where;
    // The placement is read before the close box is pressed, since the window is gone afterwards.
    // A zero window leaves where empty and makes close_box fail.
    const command_result r = open_editor(host, effect, [&](Window window) {
        if (window != 0)
            where = placement(user.get(), window);
        close_box(window);
    });
    EXPECT_EQ(r.err, PF_Err_NONE);

    // No host window to hang from on Linux: centred on the 1920 × 1080 screen.
    ASSERT_TRUE(where.has_value());
    // These check for equal margins on both sides. With left 560 and right 1360, the right margin
    // is 1920 − 1360 = 560, and the tolerance of 1 allows for an odd leftover pixel.
    EXPECT_NEAR(where->left, 1920 - where->right, 1);
    EXPECT_NEAR(where->top, 1080 - where->bottom, 1);

    EXPECT_EQ(effect.param(bypass).u.bd.value, 0);
    // Only the After Effects run checks the write-back as a stream write: exactly one, to the
    // bypass, with value 0.
    if (GetParam() == host_kind::after_effects) {
        const std::vector<stream_write> writes = host.stream_writes();
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes.front().param_index, bypass);
        EXPECT_EQ(writes.front().value.one_d, 0.0);
    }
    // With the header stripped, the state's Mids Hue record must still hold the value set before
    // the session.
    const std::vector<std::uint8_t> state = sequence_state(*host.handle_bytes(effect.sequence_data()));
    EXPECT_EQ(state_value(state, "Mids Hue"), 123.0f);

    // A fresh instance made from the stored state renders the same look.
    ae_frame input = random_frame(40, 20, false, 21);
    ae_frame before(40, 20, false);
    ASSERT_TRUE(host.render(effect, input, before).ok());
    // Saving, restarting the host and reopening rebuild the instance from the stored state alone.
    // Equal pixels then show that the state carried what the render depends on.
    const saved_project saved = host.save_project();
    host.restart();
    const std::vector<ae_effect*> reopened = host.reopen(saved);
    ASSERT_EQ(reopened.size(), 1u);
    ae_frame after(40, 20, false);
    ASSERT_TRUE(host.render(*reopened.front(), input, after).ok());
    // The assertion stops at the first differing pixel and reports its coordinates.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(after.pixel8(x, y), before.pixel8(x, y)) << x << ", " << y;
    expect_host_clean(host);
}

TEST_P(ae_session_x11, started_twice_in_a_row_then_set_down_at_once)
{
    ae_host host(GetParam());
    ae_effect& effect = host.apply_effect();
    // Two full sessions run on one instance, then it is removed at once; each step must return no
    // error and leave nothing behind.
    for (int session = 0; session < 2; ++session) {
        const command_result r = open_editor(host, effect, [&](Window window) { close_box(window); });
        EXPECT_EQ(r.err, PF_Err_NONE) << session;
    }
    EXPECT_EQ(host.remove_effect(effect).err, PF_Err_NONE);
    expect_host_clean(host);
}

TEST_P(ae_session_x11, dialog_for_an_open_editor_leaves_that_editor_alone)
{
    ae_host host(GetParam());
    ae_effect& effect = host.apply_effect();
    // Cleared so the count below sees only the notices raised by this test.
    syslog_capture::clear();
    std::optional<command_result> second;
    const command_result first = open_editor(host, effect, [&](Window window) {
        // Runs on the user thread while the main thread is still inside the first dialog command,
        // so the host sends a second dialog request for an editor that is open.
        second = host.do_dialog(effect);
        // The open editor must still be showing after the second request.
        EXPECT_TRUE(is_viewable(user.get(), window));
        close_box(window);
    });
    EXPECT_EQ(first.err, PF_Err_NONE);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->err, PF_Err_NONE);
    // Exactly one such notice is expected for the two dialog requests.
    EXPECT_EQ(syslog_capture::count("The editor of this effect is open already."), 1u);
    expect_host_clean(host);
}

TEST_P(ae_session_x11, window_destroyed_by_another_client_ends_the_session)
{
    ae_host host(GetParam());
    ae_effect& effect = host.apply_effect();
    host.set_param(effect, "Sky Strength", 40.0);
    const command_result r = open_editor(host, effect, [&](Window window) {
        ASSERT_NE(window, 0u);
        // The window is destroyed from the user's connection, and XSync waits until the server has
        // handled it, so the editor loses its window without a close request.
        XDestroyWindow(user.get(), window);
        XSync(user.get(), False);
    });
    EXPECT_EQ(r.err, PF_Err_NONE);
    // The value set before the session must be in the stored state even though the session ended
    // without the close box.
    const std::vector<std::uint8_t> state = sequence_state(*host.handle_bytes(effect.sequence_data()));
    EXPECT_EQ(state_value(state, "Sky Strength"), 40.0f);
    EXPECT_EQ(host.remove_effect(effect).err, PF_Err_NONE);
    expect_host_clean(host);
}

TEST_P(ae_session_x11, frames_of_odd_shapes_and_depths_open_and_close_the_editor)
{
    ae_host host(GetParam());
    ae_effect& effect = host.apply_effect();
    struct shape {
        int width, height;
    };
    // Empty, single-pixel, very thin and just-off-screen-size frames, each in 8 and 16 bits with
    // 12 bytes of row padding; with every one the editor must open and close without error.
    for (const shape s : {shape{0, 0}, shape{1, 1}, shape{1, 10000}, shape{10000, 1}, shape{1921, 1079}})
        for (const bool deep : {false, true}) {
            host.set_current_frame(effect, random_frame(s.width, s.height, deep, 5, 12));
            const command_result r = open_editor(host, effect, [&](Window window) { close_box(window); });
            EXPECT_EQ(r.err, PF_Err_NONE) << s.width << " x " << s.height << (deep ? " deep" : "");
        }
    expect_host_clean(host);
}

// Each test runs once per host, named by host_test_name.
INSTANTIATE_TEST_SUITE_P(hosts, ae_session_x11,
                         ::testing::Values(host_kind::after_effects, host_kind::premiere_pro), host_test_name);

} // namespace
} // namespace hv1::test
