/*
 * Implements the cairo platform factory: frames are headless, bitmaps and PNG data go through the
 * cairo Bitmap, fonts through Font, and draw contexts wrap either an offscreen bitmap or a surface
 * the caller hands in; createDefaultPlatformFactory hands out this factory.
 */
#include "gui/linux/cairo_factory.h"

#include <cmath>

#include "gui/linux/cairo_bitmap.h"
#include "gui/linux/cairo_context.h"
#include "gui/linux/cairo_font.h"
#include "gui/platform/headless_frame.h"

namespace VSTGUI {

namespace Cairo {

SharedPointer<IPlatformFrame> Factory::createFrame(IPlatformFrameCallback* frame, const CRect& size, void* /*parent*/,
                                                   PlatformType /*parentType*/, IPlatformFrameConfig* /*config*/) const
{
    return makeOwned<HeadlessPlatformFrame>(frame, size);
}

PlatformBitmapPtr Factory::createBitmap(const CPoint& size) const { return Bitmap::create(size); }

PlatformBitmapPtr Factory::createBitmapFromMemory(const void* data, std::uint32_t size) const
{
    return Bitmap::createFromPNG(data, size);
}

std::vector<std::uint8_t> Factory::createBitmapMemoryPNGRepresentation(const PlatformBitmapPtr& bitmap) const
{
    // Only a cairo Bitmap can be encoded; a bitmap of any other type, or a null one, gives an
    // empty vector.
    if (auto* cairoBitmap = dynamic_cast<Bitmap*>(bitmap.get()))
        return cairoBitmap->encodePNG();
    return {};
}

PlatformFontPtr Factory::createFont(const UTF8String& name, CCoord size, std::int32_t style) const
{
    return makeOwned<Font>(name, size, style);
}

SharedPointer<COffscreenContext> Factory::createOffscreenContext(const CPoint& size, double scaleFactor) const
{
    // Written as a negated comparison so that a NaN factor is refused along with zero and negative
    // ones.
    if (!(scaleFactor > 0.))
        return nullptr;
    // The bitmap holds device pixels: a size of 100x50 at factor 2 gives a 200x100 bitmap, and
    // setScaleFactor then records the 2.
    auto bitmap = Bitmap::create(CPoint(size.x * scaleFactor, size.y * scaleFactor));
    if (!bitmap)
        return nullptr;
    bitmap->setScaleFactor(scaleFactor);
    auto context = makeOwned<Context>(bitmap.get());
    // Null is returned rather than a context that cannot draw, here and in createContext.
    if (!context->isDrawable())
        return nullptr;
    return context;
}

SharedPointer<Context> Factory::createContext(cairo_surface_t* surface, const CRect& surfaceRect, double scaleFactor)
{
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    auto context = makeOwned<Context>(surface, surfaceRect, scaleFactor);
    if (!context->isDrawable())
        return nullptr;
    return context;
}

} // namespace Cairo

std::unique_ptr<IPlatformFactory> createDefaultPlatformFactory()
{
    return std::make_unique<Cairo::Factory>();
}

} // namespace VSTGUI
