#pragma once

// Where an editor opened outside a host draws: a stand-in native window
// whose frame is headless (drawn into an image on request), or a real X11
// window. The platform factory installed here makes both kinds and tells
// which frame was opened in which window, so that the caller can draw the
// frame of an editor it only knows through the view interface.

#include <memory>

#include "gui/cframe.h"
#include "gui/linux/x11_factory.h"
#include "shared/window.h"

namespace hv1::editor_picture {

// The X11 platform factory (real windows stay real), except that a frame
// opened in a headless window is a HeadlessPlatformFrame. The editor view
// keeps it: it installs the native factory only when no X11 factory is
// installed.
class editor_frames_factory final : public VSTGUI::X11::Factory {
public:
    VSTGUI::SharedPointer<VSTGUI::IPlatformFrame> createFrame(VSTGUI::IPlatformFrameCallback* frame,
                                                              const VSTGUI::CRect& size, void* parent,
                                                              VSTGUI::PlatformType parentType,
                                                              VSTGUI::IPlatformFrameConfig* config) const override;

    // The frame opened last in the native window handle parent (a window's
    // content_view); null when none was. Valid while that frame is open.
    VSTGUI::CFrame* frame_in(void* parent) const;

private:
    // Noted by createFrame, which the platform interface makes const.
    mutable void* last_parent_ = nullptr;
    mutable VSTGUI::CFrame* last_frame_ = nullptr;
};

// Installs editor_frames_factory unless it is installed already, and
// returns it. Call it before opening an editor.
const editor_frames_factory& use_editor_frames_factory();

// A window record without a desktop: always visible until closed, its
// session turns neither wait nor handle events. Editors opened in it draw
// into a headless frame.
std::shared_ptr<window> make_headless_window();

// True when handle is the content view of a window of make_headless_window.
bool is_headless_window(void* handle);

} // namespace hv1::editor_picture
