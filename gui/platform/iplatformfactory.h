#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/cbaseobject.h"
#include "gui/crect.h"
#include "gui/cstring.h"
#include "gui/platform/iplatformbitmap.h"
#include "gui/platform/iplatformfont.h"
#include "gui/platform/iplatformframe.h"

namespace VSTGUI {

class IPlatformFileSelector;

// Makes every platform object of the layer. The default factory draws with
// cairo and makes headless frames; the X11 layer derives from it and makes
// real windows (and file selectors). One process-wide factory, used on the
// editor's thread.
class IPlatformFactory {
public:
    virtual ~IPlatformFactory() noexcept = default;

    // Null when the frame cannot be created in parent.
    virtual SharedPointer<IPlatformFrame> createFrame(IPlatformFrameCallback* frame, const CRect& size, void* parent,
                                                      PlatformType parentType, IPlatformFrameConfig* config) const = 0;

    // A cleared (transparent) bitmap of size pixels; null for an empty size.
    virtual PlatformBitmapPtr createBitmap(const CPoint& size) const = 0;
    // Decodes a PNG image; null when the bytes are no readable PNG.
    virtual PlatformBitmapPtr createBitmapFromMemory(const void* data, std::uint32_t size) const = 0;
    // Encodes a bitmap as PNG; empty on failure, std::bad_alloc when memory
    // runs out.
    virtual std::vector<std::uint8_t> createBitmapMemoryPNGRepresentation(const PlatformBitmapPtr& bitmap) const = 0;

    // style: CTxtFace bits. Never null: an unknown name falls back to the
    // platform's best match; std::bad_alloc when memory runs out (a draw
    // that needs the font is then given up, to be drawn again later).
    virtual PlatformFontPtr createFont(const UTF8String& name, CCoord size, std::int32_t style) const = 0;

    // size in points; the context's bitmap has size × scaleFactor pixels.
    // Null for an empty size, or when the bitmap or the context cannot be
    // made.
    virtual SharedPointer<COffscreenContext> createOffscreenContext(const CPoint& size,
                                                                    double scaleFactor = 1.) const = 0;

    // The dialog behind CNewFileSelector; null when the platform has none
    // (selectors then report a cancel).
    virtual std::unique_ptr<IPlatformFileSelector> createFileSelector() const;
};

// The process-wide factory: the one installed last, else the default one.
const IPlatformFactory& getPlatformFactory();
// Installs a factory; null restores the default. Not thread-safe: call it
// before any editor opens.
void setPlatformFactory(std::unique_ptr<IPlatformFactory> factory);

// The default factory (gui/linux): cairo drawing, headless frames.
std::unique_ptr<IPlatformFactory> createDefaultPlatformFactory();

// Installs the factory of the platform's native windows (gui/linux: X11)
// unless it is the installed one already. The editor's view calls it before
// it opens its frame in a native window; the platform's gui layer defines it.
void useNativePlatformFactory();

} // namespace VSTGUI
