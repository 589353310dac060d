#pragma once

#include <cairo.h>

#include "gui/linux/cairo_context.h"
#include "gui/platform/iplatformfactory.h"

namespace VSTGUI::Cairo {

// The platform factory of the cairo layer: drawing, bitmaps, fonts and
// offscreen contexts with cairo; frames are headless. The X11 layer derives
// from it for real windows.
class Factory : public IPlatformFactory {
public:
    SharedPointer<IPlatformFrame> createFrame(IPlatformFrameCallback* frame, const CRect& size, void* parent,
                                              PlatformType parentType, IPlatformFrameConfig* config) const override;
    PlatformBitmapPtr createBitmap(const CPoint& size) const override;
    PlatformBitmapPtr createBitmapFromMemory(const void* data, std::uint32_t size) const override;
    std::vector<std::uint8_t> createBitmapMemoryPNGRepresentation(const PlatformBitmapPtr& bitmap) const override;
    PlatformFontPtr createFont(const UTF8String& name, CCoord size, std::int32_t style) const override;
    SharedPointer<COffscreenContext> createOffscreenContext(const CPoint& size,
                                                            double scaleFactor = 1.) const override;

    // A draw context on a surface a platform frame shows (a window's); null
    // when the surface is in an error state or no cairo context can be made
    // on it.
    static SharedPointer<Context> createContext(cairo_surface_t* surface, const CRect& surfaceRect,
                                                double scaleFactor = 1.);
};

} // namespace VSTGUI::Cairo
