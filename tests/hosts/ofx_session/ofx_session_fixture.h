#pragma once

// The OpenFX shell and the editor linked into the test, under Xvfb: "Open GUI"
// and a render open the real editor window through the test host, and a
// second X connection plays the user (it finds the window, closes it, reads
// its pixels) from a thread of its own while the render waits for the
// session.

#include "tests/shared/linux/fixtures/x11_test_support.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "ofx_instances.h"
#include "shared/icomponent.h"
#include "shared/run_loop.h"
#include "testing/hosts/common/syslog_capture.h"
#include "testing/hosts/ofx/test_host.h"

extern "C" int OfxGetNumberOfPlugins(void);
extern "C" OfxPlugin* OfxGetPlugin(int nth);

namespace hv1::test::ofx {

inline std::shared_ptr<icomponent_v1> component_of(test_instance& instance)
{
    const auto entry = instance_map().find(token_of_instance_data(instance.instance_data()));
    return entry ? entry->component : nullptr;
}

// What the user does once the editor window shows, given the connection and
// the window; true when the close box is to be pressed afterwards (false when
// the action ended the window itself).
using user_action = std::function<bool(Display*, Window)>;

class OfxSessionTest : public x11_user_test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The editor's window title for the instance.
    std::string title() const;

    // Presses "Open GUI" and renders source into output at time, while
    // another thread waits for the editor window, waits for `previews`
    // previews to have been handed over, runs act and then presses the
    // close box. The render's status; window_seen tells whether the
    // window showed at all.
    OfxStatus run_session(test_instance& target, frame& source, frame& output, double time, const user_action& act,
                          std::size_t previews = 1);

    // Waits until at least count "even render." lines have been logged
    // since the last clear; false after 20 s.
    static bool wait_for_previews(std::size_t count);
    // The same for any line.
    static bool wait_for_log(std::string_view line, std::size_t count = 1);

    // Runs once on the session's thread, at the first turn after delay.
    void at_next_turn(std::chrono::milliseconds delay, std::function<void()> work);

    test_host host{plugin_entries{&OfxGetNumberOfPlugins, &OfxGetPlugin}};
    std::unique_ptr<test_instance> instance;
    std::shared_ptr<icomponent_v1> component;
    bool window_seen = false;

private:
    run_loop::timer_id timer_ = 0;
};

} // namespace hv1::test::ofx
