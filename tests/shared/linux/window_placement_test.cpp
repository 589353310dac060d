/*
 * Table-driven checks of two placement helpers: pick_screen_for_parent picks the screen holding
 * the larger share of a parent frame and otherwise falls back to the main screen it is given, and
 * centred_window_frame centres a window of a given size on a screen rect.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "shared/linux/screen_choice.h"

namespace hv1 {
namespace {

TEST(pick_screen_for_parent, larger_share_wins_and_ties_go_to_the_later_screen)
{
    const screen_rect left{0, 0, 1920, 1080};
    const screen_rect right{1920, 0, 1920, 1080};
    const screen_rect main_screen{-1280, 0, 1280, 1024}; // none of the others, so that falling back is visible
    const std::vector<screen_rect> screens{left, right};

    struct choice {
        const char* what;
        std::optional<screen_rect> parent;
        screen_rect expected;
    };
    // Both screens span the parent's height, so shares follow overlap width: at x 1800 a 200-wide
    // parent has 120 pixels on the left and 80 on the right, so left wins, while at 1820 it is 100
    // to 100 and the tie goes to the later screen.
    const choice cases[] = {
        {"no parent", std::nullopt, main_screen},
        {"half on each: the later screen", screen_rect{1820, 100, 200, 100}, right},
        {"mostly left", screen_rect{1800, 0, 200, 100}, left},
        {"mostly right", screen_rect{1900, 0, 200, 100}, right},
        {"off every screen", screen_rect{9000, 9000, 10, 10}, main_screen},
        {"zero frame", screen_rect{0, 0, 0, 0}, main_screen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pick_screen_for_parent(screens, main_screen, c.parent), c.expected);
    }
}

TEST(centred_window_frame, centres_rounding_up_shrinks_by_one_and_keeps_the_corner_on_screen)
{
    struct placement {
        const char* what;
        screen_rect screen;
        int width;
        int height;
        screen_rect expected;
    };
    // Room is halved and rounded up, and the size shrinks by one: 1920 minus 1728 leaves 192, so x
    // is 96, and 1080 minus 923 leaves 157, so y is 79 from 78.5, giving 1727 by 922. Negative
    // room puts the corner at the screen's origin.
    const placement cases[] = {
        {"editor on 1920x1080", {0, 0, 1920, 1080}, 1728, 923, {96, 79, 1727, 922}},
        {"odd room rounds up", {0, 0, 1281, 801}, 1152, 528, {65, 137, 1151, 527}},
        {"second monitor", {1920, 0, 1280, 800}, 1152, 528, {1984, 136, 1151, 527}},
        {"larger than the screen: top-left on it", {0, 0, 1000, 600}, 1025, 700, {0, 0, 1024, 699}},
        {"editor wider than an 800 x 600 screen", {0, 0, 800, 600}, 1024, 528, {0, 36, 1023, 527}},
        {"wider than a second monitor", {1920, 100, 800, 600}, 1024, 528, {1920, 136, 1023, 527}},
        {"empty rect keeps a pixel", {0, 0, 800, 600}, 0, 1, {400, 300, 1, 1}},
        {"beyond the X11 size limit", {0, 0, 1920, 1080}, 100000, 200, {0, 440, 65535, 199}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(centred_window_frame(c.screen, c.width, c.height), c.expected);
    }
}

} // namespace
} // namespace hv1
