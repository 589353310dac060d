#include "shared/linux/screen_choice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hv1 {

namespace {

// Area of the overlap of a and b; 0 when they do not overlap. 64-bit so that
// huge or far-off rectangles cannot overflow.
std::int64_t overlap_area(const screen_rect& a, const screen_rect& b)
{
    const auto left = std::max<std::int64_t>(a.x, b.x);
    const auto top = std::max<std::int64_t>(a.y, b.y);
    const auto right = std::min<std::int64_t>(std::int64_t{a.x} + a.width, std::int64_t{b.x} + b.width);
    const auto bottom = std::min<std::int64_t>(std::int64_t{a.y} + a.height, std::int64_t{b.y} + b.height);
    if (right <= left || bottom <= top)
        return 0;
    return (right - left) * (bottom - top);
}

} // namespace

screen_rect pick_main_screen(std::span<const screen_monitor> monitors, const screen_rect& whole)
{
    const auto primary = std::ranges::find_if(monitors, &screen_monitor::primary);
    if (primary != monitors.end())
        return primary->frame;
    return monitors.empty() ? whole : monitors.front().frame;
}

screen_rect pick_screen_for_window(std::span<const screen_rect> screens, const screen_rect& main_screen,
                                   const std::optional<screen_rect>& window)
{
    screen_rect chosen = main_screen;
    if (!window)
        return chosen;
    std::int64_t best_area = 0;
    for (const auto& screen : screens) {
        const auto area = overlap_area(screen, *window);
        if (area > best_area) {
            best_area = area;
            chosen = screen;
        }
    }
    return chosen;
}

screen_rect pick_screen_for_parent(std::span<const screen_rect> screens, const screen_rect& main_screen,
                                   const std::optional<screen_rect>& parent)
{
    screen_rect chosen = main_screen;
    if (!parent)
        return chosen;
    std::int64_t best_area = 0;
    for (const auto& screen : screens) {
        const auto area = overlap_area(screen, *parent);
        if (area > 0 && area >= best_area) {
            best_area = area;
            chosen = screen;
        }
    }
    return chosen;
}

screen_rect centred_window_frame(const screen_rect& screen, int width, int height)
{
    // X11 positions are 16-bit signed, sizes 16-bit unsigned and never 0.
    // A window larger than the screen keeps its size but not the centring:
    // its top-left corner (the title bar, the toolbar's left end) stays on
    // the screen.
    const auto corner = [](int origin, int extent, int size) {
        const double room = static_cast<double>(extent) - static_cast<double>(size);
        const double at = static_cast<double>(origin) + std::ceil(std::max(room, 0.0) * 0.5);
        return static_cast<int>(std::clamp(at, -32768.0, 32767.0));
    };
    const auto side = [](int size) { return static_cast<int>(std::clamp(std::int64_t{size} - 1, std::int64_t{1}, std::int64_t{65535})); };
    return {corner(screen.x, screen.width, width), corner(screen.y, screen.height, height), side(width), side(height)};
}

} // namespace hv1
