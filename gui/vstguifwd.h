/*
 * Every other GUI header builds on these definitions. The button and control-style enums are
 * single-bit flags meant to be combined with |, while the key enums are sequential values. The
 * forward declarations let headers name classes without including their definitions.
 */
#pragma once

// Basic types and constants of our VSTGUI subset: the names and values the
// editor code is written against.

#include <cstddef>
#include <cstdint>

namespace VSTGUI {

using CCoord = double;
using UTF8StringPtr = const char*;
using IdStringPtr = const char*;
using CViewAttributeID = std::size_t;

// Four-character codes such as 'cvtt', built without multi-character literals.
constexpr std::uint32_t fourCharCode(char a, char b, char c, char d)
{
    // Each char passes through unsigned char first, so bytes above 0x7F do not sign-extend into
    // the upper bits. a lands in the top byte: fourCharCode('A','B','C','D') is 0x41424344.
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d));
}

enum CMessageResult { kMessageUnknown = 0, kMessageNotified };

// The zero value is kMouseEventNotImplemented, so a value-initialised result means not implemented
// rather than not handled.
enum CMouseEventResult {
    kMouseEventNotImplemented = 0,
    kMouseEventHandled,
    kMouseEventNotHandled,
    kMouseDownEventHandledButDontNeedMovedOrUpEvents,
    kMouseMoveEventHandledButDontNeedMoreEvents,
};

enum CMouseWheelAxis { kMouseWheelAxisX = 0, kMouseWheelAxisY };

enum CHoriTxtAlign { kLeftText = 0, kCenterText, kRightText };

enum CDrawStyle { kDrawStroked = 0, kDrawFilled, kDrawFilledAndStroked };

enum CCursorType {
    kCursorDefault = 0,
    kCursorWait,
    kCursorHSize,
    kCursorVSize,
    kCursorSizeAll,
    kCursorNESWSize,
    kCursorNWSESize,
    kCursorCopy,
    kCursorNotAllowed,
    kCursorHand,
    kCursorIBeam,
};

// Mouse buttons and modifiers of a CButtonState.
enum CButton : std::int32_t {
    // Bit 0 is unused and the left button starts at bit 1, so a state of 0 means no button and no
    // modifier.
    kLButton = 1 << 1,
    kMButton = 1 << 2,
    kRButton = 1 << 3,
    kShift = 1 << 4,
    kControl = 1 << 5,
    kAlt = 1 << 6,
    kApple = 1 << 7,
    kButton4 = 1 << 8,
    kButton5 = 1 << 9,
    // Double-click and wheel inversion share the word with buttons and modifiers, so a button test
    // must mask its own bit instead of comparing the whole state.
    kDoubleClick = 1 << 10,
    kMouseWheelInverted = 1 << 11,
};

// Control styles. Some bits mean different things to different controls
// (kShadowText and kLeft share a bit, as they do in VSTGUI).
enum CControlEnum : std::int32_t {
    kHorizontal = 1 << 0,
    kVertical = 1 << 1,
    kShadowText = 1 << 2,
    // kLeft and kShadowText both equal 4, so they cannot both appear as case labels of one switch.
    kLeft = 1 << 2,
    kRight = 1 << 3,
    kTop = 1 << 4,
    kBottom = 1 << 5,
    k3DIn = 1 << 6,
    k3DOut = 1 << 7,
    kPopupStyle = 1 << 8,
    kCheckStyle = 1 << 9,
    kMultipleCheckStyle = 1 << 10,
    kNoTextStyle = 1 << 11,
    kNoDrawStyle = 1 << 12,
    kDoubleClickStyle = 1 << 13,
    kNoFrame = 1 << 14,
    // The highest style bit is 15, so every style fits in the low 16 bits.
    kRoundRectStyle = 1 << 15,
};

// Keys: character is the Unicode code point of a printable key (0 for the
// others), virt one of the VstVirtualKey values, modifier VstModifierKey bits.
struct VstKeyCode {
    // A signed 32-bit field is wide enough for any Unicode code point, up to 0x10FFFF.
    std::int32_t character = 0;
    // The key enum starts at 1, so 0 here means no virtual key.
    unsigned char virt = 0;
    unsigned char modifier = 0;
};

enum VstVirtualKey : unsigned char {
    // The values count up from 1 without gaps, so VKEY_F1 + n is function key n+1 for n from 0 to
    // 11, and VKEY_NUMPAD0 + d is the keypad digit d.
    VKEY_BACK = 1,
    VKEY_TAB,
    VKEY_CLEAR,
    VKEY_RETURN,
    VKEY_PAUSE,
    VKEY_ESCAPE,
    VKEY_SPACE,
    VKEY_NEXT,
    VKEY_END,
    VKEY_HOME,
    VKEY_LEFT,
    VKEY_UP,
    VKEY_RIGHT,
    VKEY_DOWN,
    VKEY_PAGEUP,
    VKEY_PAGEDOWN,
    VKEY_SELECT,
    VKEY_PRINT,
    VKEY_ENTER,
    VKEY_SNAPSHOT,
    VKEY_INSERT,
    VKEY_DELETE,
    VKEY_HELP,
    VKEY_NUMPAD0,
    VKEY_NUMPAD1,
    VKEY_NUMPAD2,
    VKEY_NUMPAD3,
    VKEY_NUMPAD4,
    VKEY_NUMPAD5,
    VKEY_NUMPAD6,
    VKEY_NUMPAD7,
    VKEY_NUMPAD8,
    VKEY_NUMPAD9,
    VKEY_MULTIPLY,
    VKEY_ADD,
    VKEY_SEPARATOR,
    VKEY_SUBTRACT,
    VKEY_DECIMAL,
    VKEY_DIVIDE,
    VKEY_F1,
    VKEY_F2,
    VKEY_F3,
    VKEY_F4,
    VKEY_F5,
    VKEY_F6,
    VKEY_F7,
    VKEY_F8,
    VKEY_F9,
    VKEY_F10,
    VKEY_F11,
    VKEY_F12,
    VKEY_NUMLOCK,
    VKEY_SCROLL,
    VKEY_SHIFT,
    VKEY_CONTROL,
    VKEY_ALT,
    VKEY_EQUALS,
};

enum VstModifierKey : unsigned char {
    // These bits fill the low four bits of VstKeyCode::modifier and are combined with |.
    MODIFIER_SHIFT = 1 << 0,
    MODIFIER_ALTERNATE = 1 << 1,
    MODIFIER_COMMAND = 1 << 2,
    MODIFIER_CONTROL = 1 << 3,
};

// These are only declared here; code that needs a class's size or members must include its
// defining header.
struct CPoint;
struct CRect;
struct CColor;
class CGraphicsTransform;
class UTF8String;
class CButtonState;
class CBaseObject;
class CView;
class CViewContainer;
class CFrame;
class CControl;
class CDrawContext;
class COffscreenContext;
class CBitmap;
class CNinePartTiledBitmap;
class CBitmapPixelAccess;
class CFontDesc;
class CGraphicsPath;
class CVSTGUITimer;
class CTooltipSupport;
class CScrollView;
class CScrollbar;
class COptionMenu;
class CMenuItem;
class CTextEdit;
class CTextLabel;
class CParamDisplay;
class CTextButton;
class CXYPad;
class CSliderBase;
class CSlider;
class CNewFileSelector;
class CFileExtension;
class IControlListener;
class IKeyboardHook;
class IPlatformFrame;
class IPlatformFrameCallback;
class IPlatformFrameConfig;
class IPlatformBitmap;
class IPlatformFont;
class IPlatformFactory;
class VSTGUIEditorInterface;
struct GenericOptionMenuTheme;

using CFontRef = CFontDesc*;

} // namespace VSTGUI
