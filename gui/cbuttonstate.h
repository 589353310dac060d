/*
 * Wraps the 32-bit CButton mask of a mouse event and splits it into a button part and a modifier
 * part, with bitwise operators that work on the raw mask.
 */
#pragma once

#include <cstdint>

#include "gui/vstguifwd.h"

namespace VSTGUI {

// The mouse buttons and modifier keys of a mouse event (CButton bits).
class CButtonState {
public:
    static constexpr std::int32_t kButtonMask = kLButton | kMButton | kRButton | kButton4 | kButton5;
    static constexpr std::int32_t kModifierMask = kShift | kControl | kAlt | kApple;

    constexpr CButtonState(std::int32_t state = 0) : state_(state) {}

    // Drops every bit outside kButtonMask, so a shift-left-click still compares equal to kLButton
    // here.
    std::int32_t getButtonState() const { return state_ & kButtonMask; }
    std::int32_t getModifierState() const { return state_ & kModifierMask; }
    // Each of these means that button alone among the buttons.
    bool isLeftButton() const { return getButtonState() == kLButton; }
    // Pressing left and right together makes this false, since the masked value is kLButton |
    // kRButton rather than kRButton alone.
    bool isRightButton() const { return getButtonState() == kRButton; }
    bool isDoubleClick() const { return (state_ & kDoubleClick) != 0; }

    // Returns the raw mask, double-click and every other bit included.
    std::int32_t operator()() const { return state_; }
    std::int32_t operator&(std::int32_t bits) const { return state_ & bits; }
    std::int32_t operator|(std::int32_t bits) const { return state_ | bits; }
    // Returns *this so calls can be chained.
    CButtonState& operator|=(std::int32_t bits)
    {
        state_ |= bits;
        return *this;
    }
    CButtonState& operator&=(std::int32_t bits)
    {
        state_ &= bits;
        return *this;
    }
    bool operator==(const CButtonState& other) const { return state_ == other.state_; }
    bool operator!=(const CButtonState& other) const { return state_ != other.state_; }

private:
    std::int32_t state_;
};

} // namespace VSTGUI
