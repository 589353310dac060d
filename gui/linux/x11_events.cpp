/*
 * Turns X11 event fields into the frame's portable input: keysyms and modifier bits become
 * VstKeyCode, pointer state becomes CButtonState, buttons 4 to 7 become wheel steps, and a run of
 * presses becomes double clicks. The functions keep no state. Only DoubleClickDetector remembers
 * the previous press, so each press of a frame should go to the same instance, in order.
 */
#include "gui/linux/x11_events.h"

#include <X11/X.h>
#include <X11/keysym.h>

#include <cstdlib>

#include "shared/linux/dialog_text.h"

namespace VSTGUI::X11 {

namespace {

unsigned char virtualKey(unsigned long keysym)
{
    // F1 to F12 and keypad 0 to 9 are contiguous keysym ranges mapped by offset: XK_F3 is two past
    // XK_F1 and gives VKEY_F1 + 2.
    if (keysym >= XK_F1 && keysym <= XK_F12)
        return static_cast<unsigned char>(VKEY_F1 + (keysym - XK_F1));
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return static_cast<unsigned char>(VKEY_NUMPAD0 + (keysym - XK_KP_0));
    // Keypad navigation keysyms share the virtual key of the main navigation keys. A keysym with
    // no virtual key gives 0.
    switch (keysym) {
    case XK_BackSpace: return VKEY_BACK;
    case XK_Tab:
    // Shift+Tab arrives as XK_ISO_Left_Tab, so it is folded into VKEY_TAB; the shift stays in the
    // modifier bits.
    case XK_ISO_Left_Tab: return VKEY_TAB;
    case XK_Clear: return VKEY_CLEAR;
    case XK_Return: return VKEY_RETURN;
    case XK_Pause: return VKEY_PAUSE;
    case XK_Escape: return VKEY_ESCAPE;
    case XK_space: return VKEY_SPACE;
    case XK_End:
    case XK_KP_End: return VKEY_END;
    case XK_Home:
    case XK_KP_Home: return VKEY_HOME;
    case XK_Left:
    case XK_KP_Left: return VKEY_LEFT;
    case XK_Up:
    case XK_KP_Up: return VKEY_UP;
    case XK_Right:
    case XK_KP_Right: return VKEY_RIGHT;
    case XK_Down:
    case XK_KP_Down: return VKEY_DOWN;
    case XK_Page_Up:
    case XK_KP_Page_Up: return VKEY_PAGEUP;
    case XK_Page_Down:
    case XK_KP_Page_Down: return VKEY_PAGEDOWN;
    case XK_Select: return VKEY_SELECT;
    case XK_Print: return VKEY_PRINT;
    case XK_KP_Enter: return VKEY_ENTER;
    case XK_Insert:
    case XK_KP_Insert: return VKEY_INSERT;
    case XK_Delete:
    case XK_KP_Delete: return VKEY_DELETE;
    case XK_Help: return VKEY_HELP;
    case XK_KP_Multiply: return VKEY_MULTIPLY;
    case XK_KP_Add: return VKEY_ADD;
    case XK_KP_Separator: return VKEY_SEPARATOR;
    case XK_KP_Subtract: return VKEY_SUBTRACT;
    case XK_KP_Decimal: return VKEY_DECIMAL;
    case XK_KP_Divide: return VKEY_DIVIDE;
    case XK_Num_Lock: return VKEY_NUMLOCK;
    case XK_Scroll_Lock: return VKEY_SCROLL;
    case XK_Shift_L:
    case XK_Shift_R: return VKEY_SHIFT;
    case XK_Control_L:
    case XK_Control_R: return VKEY_CONTROL;
    case XK_Alt_L:
    case XK_Alt_R: return VKEY_ALT;
    case XK_KP_Equal: return VKEY_EQUALS;
    default: return 0;
    }
}

} // namespace

VstKeyCode translateKey(unsigned long keysym, unsigned int state)
{
    VstKeyCode code;
    code.virt = virtualKey(keysym);
    // Keypad keys that type something (digits with Num Lock, operators)
    // carry both their virtual key and their character.
    code.character = static_cast<std::int32_t>(hv1::keysym_character(keysym));
    // Used only when keysym_character gives 0. Keypad operators and digits get their ASCII
    // character, so XK_KP_7 gives '7'.
    if (code.character == 0) {
        switch (keysym) {
        case XK_KP_Multiply: code.character = '*'; break;
        case XK_KP_Add: code.character = '+'; break;
        case XK_KP_Subtract: code.character = '-'; break;
        case XK_KP_Decimal: code.character = '.'; break;
        case XK_KP_Divide: code.character = '/'; break;
        case XK_KP_Equal: code.character = '='; break;
        default:
            if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
                code.character = static_cast<std::int32_t>('0' + (keysym - XK_KP_0));
            break;
        }
    }
    // Mod1 is taken as Alt; all other modifier bits of state are ignored.
    if ((state & ShiftMask) != 0)
        code.modifier |= MODIFIER_SHIFT;
    if ((state & ControlMask) != 0)
        code.modifier |= MODIFIER_CONTROL;
    if ((state & Mod1Mask) != 0)
        code.modifier |= MODIFIER_ALTERNATE;
    return code;
}

CButtonState translateButtons(unsigned int state, unsigned int pressed)
{
    std::int32_t bits = 0;
    // The button this event presses is added because the state field holds the buttons as they
    // were before the event.
    if ((state & Button1Mask) != 0 || pressed == Button1)
        bits |= kLButton;
    if ((state & Button2Mask) != 0 || pressed == Button2)
        bits |= kMButton;
    if ((state & Button3Mask) != 0 || pressed == Button3)
        bits |= kRButton;
    if ((state & ShiftMask) != 0)
        bits |= kShift;
    if ((state & ControlMask) != 0)
        bits |= kControl;
    if ((state & Mod1Mask) != 0)
        bits |= kAlt;
    return CButtonState(bits);
}

bool wheelStep(unsigned int button, WheelStep& step)
{
    switch (button) {
    case Button4: step = {kMouseWheelAxisY, 1.f}; return true;
    case Button5: step = {kMouseWheelAxisY, -1.f}; return true;
    // X.h names only buttons 1 to 5, so the horizontal wheel buttons 6 and 7 appear as literals.
    case 6: step = {kMouseWheelAxisX, 1.f}; return true;
    case 7: step = {kMouseWheelAxisX, -1.f}; return true;
    default: return false;
    }
}

bool DoubleClickDetector::press(unsigned int button, std::uint32_t timeMs, int x, int y)
{
    // The unsigned subtraction wraps with the millisecond clock, so a press just after the clock
    // wraps still measures its small interval. A timestamp that goes backwards gives a huge
    // difference and no double click.
    const bool isDouble = armed && button == lastButton && timeMs - lastTime <= kIntervalMs
                          && std::abs(x - lastX) <= kSlop && std::abs(y - lastY) <= kSlop;
    // Disarming after a double click makes a third press start over instead of pairing with the
    // second. Presses at 0, 200 and 350 ms on one spot give false, true, false. A press that is
    // not a double arms the detector.
    armed = !isDouble;
    lastButton = button;
    lastTime = timeMs;
    lastX = x;
    lastY = y;
    return isDouble;
}

} // namespace VSTGUI::X11
