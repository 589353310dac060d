#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "shared/linux/screen_choice.h"

using Display = struct _XDisplay;

namespace hv1 {

// Asks the X server named by $DISPLAY for the screen that shows window (an X11
// window id; 0 for none, which gives the main screen). Empty when no X server
// can be reached. Asks on the calling thread's connection (x11_display), so
// that an editor session measures its screen on the connection its window
// opens on; a stale window id is reported back by the server and counts as
// no window.
std::optional<screen_rect> x11_screen_for_window(std::uintptr_t window);

// The monitors of a display's default screen, in the server's order (the whole
// root window when the server reports none), and the main one among them.
struct screen_layout {
    std::vector<screen_rect> screens;
    screen_rect main_screen;
};

screen_layout x11_screen_layout(Display* display);

// An X11 window's rectangle relative to the root window; empty for a stale id.
std::optional<screen_rect> x11_window_frame(Display* display, std::uintptr_t window);

} // namespace hv1
