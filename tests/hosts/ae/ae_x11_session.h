#pragma once

// The fixture of the editor sessions run on an X server: the simulated host
// presses the options button on the test's thread while a "user" on a second
// X connection acts on the editor window from another thread.

#include "tests/shared/linux/fixtures/x11_test_support.h" // gtest before Xlib

#include <functional>
#include <optional>
#include <thread>

#include "ae_test_support.h"

namespace hv1::test {

class ae_x11_session : public x11_user_test, public ::testing::WithParamInterface<host_kind> {
protected:
    static void SetUpTestSuite()
    {
        x11_user_test::SetUpTestSuite();
        // The user looks at windows that may go at any moment (the editor of
        // the session before): the errors of its own requests are expected.
        previous_handler = XSetErrorHandler(&ignore_user_errors);
    }
    static void TearDownTestSuite()
    {
        XSetErrorHandler(previous_handler);
        x11_user_test::TearDownTestSuite();
    }

    // Presses the options button and, while the dialog command holds this
    // thread, lets the user act on the editor window on another thread. The
    // user's action gets the window (0 when none came within 10 s).
    command_result open_editor(ae_host& host, ae_effect& effect, std::function<void(Window)> user_action)
    {
        std::jthread user_thread([&] { user_action(wait_for_window(user.get(), "Halvorn - Velmora")); });
        const std::optional<command_result> result = host.press_options_button(effect);
        user_thread.join();
        return result.value_or(command_result{PF_Err_INTERNAL_STRUCT_DAMAGED, {}});
    }

private:
    static int ignore_user_errors(Display* display, XErrorEvent* error)
    {
        if (display == user.get())
            return 0;
        return previous_handler != nullptr ? previous_handler(display, error) : 0;
    }

    static inline XErrorHandler previous_handler = nullptr;
};

} // namespace hv1::test
