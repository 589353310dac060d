#pragma once

#include <optional>
#include <span>

namespace hv1 {

// A rectangle in the X server's root-window coordinates.
struct screen_rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const screen_rect&, const screen_rect&) = default;
};

struct screen_monitor {
    screen_rect frame;
    bool primary = false;
};

// The main screen: the primary monitor, else the first one, else whole (the
// root window when the server reports no monitors).
screen_rect pick_main_screen(std::span<const screen_monitor> monitors, const screen_rect& whole);

// The screen that shows the largest part of window: the first screen, in list
// order, whose intersection with the window has the greatest non-empty area.
// A window that meets no screen, or no window, gives main_screen.
screen_rect pick_screen_for_window(std::span<const screen_rect> screens, const screen_rect& main_screen,
                                   const std::optional<screen_rect>& window);

// The screen a new window goes on: the screen, in list order, whose
// intersection with parent has the greatest non-empty area, the later screen
// on a tie. No parent, or one that meets no screen, gives main_screen.
screen_rect pick_screen_for_parent(std::span<const screen_rect> screens, const screen_rect& main_screen,
                                   const std::optional<screen_rect>& parent);

// The frame of a new window centred on screen: its corner at half the room
// left on either axis (rounded up; at the screen's edge when the window is
// larger), its size one less than width and height, at least 1 and at most
// the X11 limit.
screen_rect centred_window_frame(const screen_rect& screen, int width, int height);

} // namespace hv1
