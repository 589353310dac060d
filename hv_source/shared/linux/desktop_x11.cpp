#include "shared/linux/desktop.h"

#include <cstdlib>

#include "shared/linux/x11_dialog.h"
#include "shared/linux/x11_screen.h"

// Last: Xlib's macros.
#include <X11/Xlib.h>

namespace hv1 {

std::optional<screen_rect> desktop_screen_for_window(std::uintptr_t window)
{
    return x11_screen_for_window(window);
}

std::string desktop_unreachable_reason()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
        return "no display (DISPLAY is not set)";
    // A connection of its own, closed at once: the windows' connections are
    // opened by the sessions that show them.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return std::string("the X server of display \"") + name + "\" cannot be reached";
    XCloseDisplay(display);
    return {};
}

std::optional<dialog_result> run_desktop_dialog(const dialog_request& request)
{
    return run_x11_dialog(request);
}

} // namespace hv1
