#pragma once

#include "gui/linux/cairo_factory.h"

namespace VSTGUI::X11 {

// The platform factory for real windows: frames opened in an X11 window
// (PlatformType::kX11EmbedWindowID) become native frames, file selectors
// run the desktop's dialog; everything else is the cairo layer's.
class Factory : public Cairo::Factory {
public:
    SharedPointer<IPlatformFrame> createFrame(IPlatformFrameCallback* frame, const CRect& size, void* parent,
                                              PlatformType parentType, IPlatformFrameConfig* config) const override;
    std::unique_ptr<IPlatformFileSelector> createFileSelector() const override;
};

// Installs the X11 factory unless it is the installed one already
// (useNativePlatformFactory on Linux).
void useX11PlatformFactory();

} // namespace VSTGUI::X11
