#pragma once

// Real pointer input through the XTest extension: the server moves its
// pointer and presses its buttons as a user's mouse would, so the plug-in's
// windows get the events with their true coordinates and grabs. And the
// pixels a window shows, read back from the server.

#include "tests/shared/linux/fixtures/x11_test_support.h"

#include <X11/extensions/XTest.h>

#include <cstdint>
#include <vector>

namespace hv1::test {

// A point of window in root coordinates.
inline void to_root(Display* display, Window window, int x, int y, int& root_x, int& root_y)
{
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &root_x, &root_y, &child);
}

inline void pointer_to(Display* display, Window window, int x, int y)
{
    int rx = 0;
    int ry = 0;
    to_root(display, window, x, y, rx, ry);
    XTestFakeMotionEvent(display, DefaultScreen(display), rx, ry, CurrentTime);
    XSync(display, False);
}

inline void pointer_button(Display* display, bool down)
{
    XTestFakeButtonEvent(display, Button1, down ? True : False, CurrentTime);
    XSync(display, False);
}

// Presses at from, moves in steps to to (one pause per step, so that the
// editor's turns see the drag under way), releases there.
inline void drag(Display* display, Window window, int from_x, int from_y, int to_x, int to_y, int steps = 12,
                 std::chrono::milliseconds pause = std::chrono::milliseconds(30))
{
    pointer_to(display, window, from_x, from_y);
    std::this_thread::sleep_for(pause);
    pointer_button(display, true);
    for (int i = 1; i <= steps; ++i) {
        std::this_thread::sleep_for(pause);
        pointer_to(display, window, from_x + (to_x - from_x) * i / steps, from_y + (to_y - from_y) * i / steps);
    }
    std::this_thread::sleep_for(pause);
    pointer_button(display, false);
}

inline void click_at(Display* display, Window window, int x, int y)
{
    pointer_to(display, window, x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    pointer_button(display, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    pointer_button(display, false);
}

// The pixels of a rectangle of window as the server shows them, one 32-bit
// value each (0 when the rectangle cannot be read).
inline std::vector<std::uint32_t> window_pixels(Display* display, Window window, int x, int y, int width, int height)
{
    std::vector<std::uint32_t> pixels;
    XImage* shot = XGetImage(display, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                             AllPlanes, ZPixmap);
    if (shot == nullptr)
        return pixels;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(shot, column, row)));
    XDestroyImage(shot);
    return pixels;
}

} // namespace hv1::test
