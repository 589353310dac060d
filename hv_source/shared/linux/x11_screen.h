#pragma once

#include <cstdint>
#include <optional>

#include "shared/linux/screen_choice.h"

namespace hv1 {

// Asks the X server named by $DISPLAY for the screen that shows window (an X11
// window id; 0 for none, which gives the main screen). Empty when no X server
// can be reached. Opens and closes its own connection on every call; a stale
// window id is reported back by the server and counts as no window.
std::optional<screen_rect> x11_screen_for_window(std::uintptr_t window);

} // namespace hv1
