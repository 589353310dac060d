#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shared/linux/screen_choice.h"

namespace hv1 {

// The desktop the Linux layer shows things on: the screens its windows go on
// and the plug-in's own modal dialogs. The utilities and the default alert
// presenter reach it only through these functions; hv_platform_linux_x11
// defines them on the X server, hv_platform_linux_headless for a process
// without one (no screen, no dialog). A program links exactly one of the two.

// A small modal dialog of the plug-in's own: a bold title, a message, an
// optional one-line text field and one or two buttons. Return answers with
// the default button, Escape (and the close box) with the alternate one, or
// with the default one when there is no other.
struct dialog_request {
    std::string title;
    std::string message;
    std::string default_button;   // "OK" when empty
    std::string alternate_button; // no second button when empty
    std::optional<std::string> field;
};

struct dialog_result {
    bool accepted = false; // the default button
    std::string field;     // the text field's final text
};

// The screen that shows window (a native window id; 0 for none, which gives
// the main screen). Empty when there is no desktop to ask.
std::optional<screen_rect> desktop_screen_for_window(std::uintptr_t window);

// Why no window can be shown now, in a few words for a user ("no display
// (DISPLAY is not set)"); empty when the desktop can be reached.
std::string desktop_unreachable_reason();

// Shows the dialog and waits for the answer. Empty when there is no desktop
// to show it on.
std::optional<dialog_result> run_desktop_dialog(const dialog_request& request);

} // namespace hv1
