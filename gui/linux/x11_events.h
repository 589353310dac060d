#pragma once

// How X11 input becomes the frame's portable events. Pure functions of the
// event fields, so they are tested without a server.

#include <cstdint>

#include "gui/cbuttonstate.h"
#include "gui/vstguifwd.h"

namespace VSTGUI::X11 {

// The key of a keysym with the modifier state of its event (X11 state bits).
VstKeyCode translateKey(unsigned long keysym, unsigned int state);

// The buttons and modifiers of a pointer event. pressed is the button the
// event presses (1-3; 0 for none): X11 reports the state before the press.
CButtonState translateButtons(unsigned int state, unsigned int pressed = 0);

// A wheel turn: buttons 4 and 5 scroll up and down (distance +1 and -1 on
// the Y axis), 6 and 7 left and right (+1 and -1 on the X axis).
struct WheelStep {
    CMouseWheelAxis axis;
    float distance;
};
bool wheelStep(unsigned int button, WheelStep& step);

// Tells a double click from two clicks: a press of the same button within
// the interval and a few pixels of the one before.
class DoubleClickDetector {
public:
    static constexpr std::uint32_t kIntervalMs = 400;
    static constexpr int kSlop = 4;

    // True when this press completes a double click; a third press starts
    // over.
    bool press(unsigned int button, std::uint32_t timeMs, int x, int y);

private:
    bool armed = false;
    unsigned int lastButton = 0;
    std::uint32_t lastTime = 0;
    int lastX = 0;
    int lastY = 0;
};

} // namespace VSTGUI::X11
