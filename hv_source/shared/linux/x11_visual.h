#pragma once

// Xlib defines macros (None, Bool, True, Status, ...): include this after
// other libraries' headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "shared/linux/screen_choice.h"

namespace hv1 {

// The visual the plug-in's windows are made with, and their colormap. All
// windows of one connection share it, so that the colormap a window manager
// installs for the editor serves its tooltips and dialogs too.
class x11_visual {
public:
    // The visual for windows on a screen: its default visual, except where
    // that is DirectColor, whose default colormap holds whatever other
    // clients loaded (often nothing): then a TrueColor visual of the same
    // depth where the screen has one, else the DirectColor visual itself.
    static XVisualInfo choose(Display* display, int screen);

    // info's visual with the screen's default colormap where it is the
    // screen's default visual, else with a colormap of its own. A DirectColor
    // visual always gets one of its own, loaded with a linear ramp per
    // channel, so that its pixels mean what they mean in true colour.
    x11_visual(Display* display, const XVisualInfo& info);
    ~x11_visual();

    x11_visual(const x11_visual&) = delete;
    x11_visual& operator=(const x11_visual&) = delete;

    Visual* get() const { return visual_; }
    int depth() const { return depth_; }
    Colormap colormap() const { return colormap_; }
    unsigned long black_pixel() const { return black_; }

    // An InputOutput window of this visual in parent at frame (in parent's
    // coordinates), with the attributes of mask and the colormap and a
    // border pixel besides: a window whose visual is not its parent's needs
    // both.
    Window create_window(Window parent, const screen_rect& frame, unsigned long mask,
                         XSetWindowAttributes attributes) const;

private:
    Display* display_;
    Visual* visual_;
    int depth_;
    Colormap colormap_;
    bool owns_colormap_;
    unsigned long black_;
};

} // namespace hv1
