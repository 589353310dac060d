/*
 * Tests the pure translators that turn X11 input into VSTGUI terms without an X connection:
 * translateKey maps a keysym and modifier state to a VstKeyCode, translateButtons maps a state
 * mask and an optional pressed button to button and modifier flags, wheelStep maps buttons 4 to 7
 * to a wheel axis and direction, and DoubleClickDetector judges each press in a sequence. Each is
 * driven by table cases or direct checks.
 */
#include <gtest/gtest.h>

#include <X11/X.h>
#include <X11/keysym.h>

#include <cstdint>
#include <vector>

#include "gui/linux/x11_events.h"

namespace VSTGUI::X11 {
namespace {

TEST(translateKey, keys_become_virtual_keys_characters_and_modifiers)
{
    struct key_case {
        const char* what;
        unsigned long keysym;
        unsigned state;
        unsigned char virt;
        std::int32_t character;
        unsigned char modifier;
    };
    // Printable keys give a character and no virtual key; keysyms of the form 0x1000000 plus a
    // code point give that code point (0x10020ac gives 0x20ac); space and keypad digits or plus
    // give both a virtual key and a character; Mod1Mask becomes the alternate modifier; an
    // unmapped key gives all zeros.
    const key_case cases[] = {
        {"letter", XK_a, 0, 0, 'a', 0},
        {"shifted letter", XK_A, ShiftMask, 0, 'A', MODIFIER_SHIFT},
        {"umlaut", XK_adiaeresis, 0, 0, 0xe4, 0},
        {"unicode keysym", 0x10020ac, 0, 0, 0x20ac, 0},
        {"return", XK_Return, 0, VKEY_RETURN, 0, 0},
        {"keypad enter", XK_KP_Enter, 0, VKEY_ENTER, 0, 0},
        {"escape", XK_Escape, 0, VKEY_ESCAPE, 0, 0},
        {"space types a space", XK_space, 0, VKEY_SPACE, ' ', 0},
        {"arrows", XK_Left, ControlMask, VKEY_LEFT, 0, MODIFIER_CONTROL},
        {"page down", XK_Page_Down, 0, VKEY_PAGEDOWN, 0, 0},
        {"function key", XK_F12, Mod1Mask, VKEY_F12, 0, MODIFIER_ALTERNATE},
        {"keypad digit", XK_KP_7, 0, VKEY_NUMPAD7, '7', 0},
        {"keypad plus", XK_KP_Add, 0, VKEY_ADD, '+', 0},
        {"backspace", XK_BackSpace, 0, VKEY_BACK, 0, 0},
        {"shift alone", XK_Shift_L, ShiftMask, VKEY_SHIFT, 0, MODIFIER_SHIFT},
        {"unknown key", XK_Hyper_L, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const VstKeyCode code = translateKey(c.keysym, c.state);
        EXPECT_EQ(code.virt, c.virt);
        EXPECT_EQ(code.character, c.character);
        EXPECT_EQ(code.modifier, c.modifier);
    }
}

TEST(translateButtons, held_and_pressed_buttons_with_modifiers)
{
    // The second argument is the button just pressed and counts even when its mask is not in the
    // state; without it only held-button masks count; the result is read by calling it.
    EXPECT_EQ(translateButtons(0, Button1)(), kLButton);
    EXPECT_EQ(translateButtons(ShiftMask, Button3)(), kRButton | kShift);
    EXPECT_EQ(translateButtons(Button1Mask | ControlMask | Mod1Mask)(), kLButton | kControl | kAlt);
    EXPECT_EQ(translateButtons(Button2Mask)(), kMButton);
    EXPECT_EQ(translateButtons(0)(), 0);
}

TEST(wheelStep, buttons_four_to_seven_scroll)
{
    // Buttons 4 and 5 step the vertical axis by +1 and -1, 6 and 7 the horizontal axis; any other
    // button is not a wheel step.
    WheelStep step{};
    ASSERT_TRUE(wheelStep(Button4, step));
    EXPECT_EQ(step.axis, kMouseWheelAxisY);
    EXPECT_EQ(step.distance, 1.f);
    ASSERT_TRUE(wheelStep(Button5, step));
    EXPECT_EQ(step.distance, -1.f);
    ASSERT_TRUE(wheelStep(6, step));
    EXPECT_EQ(step.axis, kMouseWheelAxisX);
    EXPECT_EQ(step.distance, 1.f);
    ASSERT_TRUE(wheelStep(7, step));
    EXPECT_EQ(step.distance, -1.f);
    EXPECT_FALSE(wheelStep(Button1, step));
}

TEST(DoubleClickDetector, second_press_soon_and_near_is_a_double_click)
{
    struct press {
        unsigned button;
        std::uint32_t time;
        int x;
        bool isDouble;
    };
    struct sequence {
        const char* what;
        std::vector<press> presses;
    };
    // A second press 300 ms and 2 pixels after the first is a double, 401 ms or 5 pixels is not, a
    // different button is not, and a third press after a double starts a new count.
    const sequence cases[] = {
        {"quick pair", {{1, 1000, 10, false}, {1, 1300, 12, true}}},
        {"third starts over", {{1, 1000, 10, false}, {1, 1100, 10, true}, {1, 1200, 10, false}}},
        {"too slow", {{1, 1000, 10, false}, {1, 1401, 10, false}}},
        {"too far", {{1, 1000, 10, false}, {1, 1100, 15, false}}},
        {"other button", {{1, 1000, 10, false}, {3, 1100, 10, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh detector per sequence so no earlier press carries over; y stays 20 throughout.
        DoubleClickDetector detector;
        for (const auto& p : c.presses)
            EXPECT_EQ(detector.press(p.button, p.time, p.x, 20), p.isDouble);
    }
}

} // namespace
} // namespace VSTGUI::X11
