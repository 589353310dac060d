/*
 * Runs an editor session test against the test host. SetUp installs a lenient X error handler,
 * starts the host and looks up the new instance's component. run_session presses Open GUI and
 * renders on the calling thread while a user thread finds the editor window, waits for previews,
 * runs the action and closes the window. Log waits poll every 5 ms and give up after 20 s.
 * at_next_turn keeps one timer id, which TearDown removes if it is still pending.
 */
#include "ofx_session_fixture.h"

#include <utility>

namespace hv1::test::ofx {

namespace {

// A window may go (its session ended, another client destroyed it) just as
// the user acts on it: those requests fail, which is no reason to end the run.
int ignore_x_errors(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

void OfxSessionTest::SetUp()
{
    x11_user_test::SetUp();
    XSetErrorHandler(&ignore_x_errors);
    host.start();
    instance = host.create_instance();
    ASSERT_EQ(instance->create_status(), kOfxStatOK);
    component = component_of(*instance);
    ASSERT_NE(component, nullptr);
    // Clearing after creation makes log counts start from the test's own actions.
    syslog_capture::clear();
}

void OfxSessionTest::TearDown()
{
    // A pending timer is removed so its work cannot run after the fixture is gone.
    if (timer_ != 0)
        run_loop::current().remove_timer(timer_);
    component.reset();
    instance.reset();
}

std::string OfxSessionTest::title() const
{
    return component->get_vendor() + " - " + component->get_name();
}

bool OfxSessionTest::wait_for_previews(std::size_t count)
{
    return wait_for_log("even render.", count);
}

bool OfxSessionTest::wait_for_log(std::string_view line, std::size_t count)
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (syslog_capture::count(line) < count) {
        if (std::chrono::steady_clock::now() > give_up)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

OfxStatus OfxSessionTest::run_session(test_instance& target, frame& source, frame& output, double time,
                                      const user_action& act, std::size_t previews)
{
    window_seen = false;
    Display* const display = user.get();
    const std::string name = title();
    // The thread captures by reference; joining before returning keeps display, name and act alive
    // while it runs.
    std::thread user_thread([&] {
        const Window window = wait_for_window(display, name, std::chrono::seconds(20));
        // 0 means no window within 20 s: window_seen stays false and the render's status stands
        // alone.
        if (window == 0)
            return;
        window_seen = true;
        EXPECT_TRUE(wait_for_previews(previews));
        if (!act || act(display, window))
            press_close_box(display, window);
        wait_until_gone(display, window);
    });
    EXPECT_EQ(target.press_open_gui(time), kOfxStatOK);
    const OfxStatus status = target.render(source, output, time);
    user_thread.join();
    return status;
}

void OfxSessionTest::at_next_turn(std::chrono::milliseconds delay, std::function<void()> work)
{
    // The timer removes itself before work runs, so timer_ is 0 during work and TearDown does not
    // remove it twice.
    timer_ = run_loop::current().add_timer(delay, [this, work = std::move(work)] {
        run_loop::current().remove_timer(std::exchange(timer_, 0));
        work();
    });
}

} // namespace hv1::test::ofx
