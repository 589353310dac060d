/*
 * Exercises the screen-choosing helpers with hand-built rectangles and monitors, and checks that
 * get_screen_dimensions reports zero when DISPLAY is unset.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shared/linux/cutils_linux.h"
#include "shared/linux/screen_choice.h"
#include "shared/linux/test_support.h"

namespace hv1 {
namespace {

TEST(pick_main_screen, prefers_primary_then_first_then_whole)
{
    const screen_rect whole{0, 0, 3840, 1080};
    const screen_rect a{0, 0, 1920, 1080};
    const screen_rect b{1920, 0, 1920, 1080};
    struct choice {
        const char* what;
        std::vector<screen_monitor> monitors;
        screen_rect expected;
    };
    // A primary monitor wins, the first one when several are primary; without one the first
    // monitor is taken, and with no monitors the whole desktop rectangle.
    const choice cases[] = {
        {"no monitors", {}, whole},
        {"primary second", {{a, false}, {b, true}}, b},
        {"no primary", {{a, false}, {b, false}}, a},
        {"two primaries", {{a, true}, {b, true}}, a},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pick_main_screen(c.monitors, whole), c.expected);
    }
}

TEST(pick_screen_for_window, takes_the_screen_with_the_largest_share)
{
    const screen_rect left{0, 0, 1920, 1080};
    const screen_rect right{1920, 0, 1920, 1080};
    const screen_rect beyond_left{-1280, 0, 1280, 1024};
    const std::vector<screen_rect> screens{left, right, beyond_left};
    const screen_rect main_screen = right; // not the first, so that falling back is visible

    struct choice {
        const char* what;
        std::optional<screen_rect> window;
        screen_rect expected;
    };
    // The screen with the largest overlap wins and ties go to the earliest in the list: a window
    // spanning x 1820 to 2020 has 100 pixels on each of left and right, so left; one spanning 1900
    // to 2100 has 20 and 180, so right. No overlap, a shared edge only or an empty window fall
    // back to main_screen.
    const choice cases[] = {
        {"no window", std::nullopt, main_screen},
        {"half on each: first in order", screen_rect{1820, 100, 200, 100}, left},
        {"mostly right", screen_rect{1900, 0, 200, 100}, right},
        {"inside left", screen_rect{100, 100, 300, 200}, left},
        {"left of the origin", screen_rect{-900, 10, 400, 300}, beyond_left},
        {"off every screen", screen_rect{9000, 9000, 10, 10}, main_screen},
        {"touching an edge only", screen_rect{3840, 0, 100, 100}, main_screen},
        {"empty window", screen_rect{100, 100, 0, 0}, main_screen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pick_screen_for_window(screens, main_screen, c.window), c.expected);
    }
}

TEST(pick_screen_for_window, large_areas_do_not_overflow)
{
    // Both overlaps exceed 2^31 pixels.
    const screen_rect first{0, 0, 50000, 50000};
    const screen_rect second{50000, 0, 60000, 60000};
    const std::vector<screen_rect> screens{first, second};
    // The window covers 2.5e9 pixels of first and 3.6e9 of second, past what a 32-bit signed int
    // holds, and second must still come out larger.
    EXPECT_EQ(pick_screen_for_window(screens, first, screen_rect{0, 0, 110000, 60000}), second);
}

TEST(get_screen_dimensions, without_display_is_zero)
{
    const test::scoped_env no_display("DISPLAY", std::nullopt);
    cutils_linux utils{""};
    // A null and a non-null window handle both yield 0 by 0 when there is no display to ask.
    for (void* window : {static_cast<void*>(nullptr), reinterpret_cast<void*>(std::uintptr_t{0x400001})}) {
        int width = -1;
        int height = -1;
        utils.get_screen_dimensions(window, width, height);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
    }
}

} // namespace
} // namespace hv1
