#pragma once

#include <cstdint>

#include "gui/cbaseobject.h"
#include "gui/cpoint.h"

namespace VSTGUI {

// Direct access to a bitmap's pixels, 4 bytes each, for as long as the
// object lives; releasing it hands the pixels back to the bitmap.
class IPlatformBitmapPixelAccess : public ReferenceCounted {
public:
    // The order of the four bytes of a pixel in memory.
    enum PixelFormat { kARGB, kRGBA, kABGR, kBGRA };

    virtual std::uint8_t* getAddress() const = 0;
    virtual std::uint32_t getBytesPerRow() const = 0;
    virtual PixelFormat getPixelFormat() const = 0;
};

// A platform image: a size in pixels and a scale factor (pixels per point).
class IPlatformBitmap : public ReferenceCounted {
public:
    // Pixels.
    virtual CPoint getSize() const = 0;
    // alphaPremultiplied false gives straight alpha while locked. Null when
    // the pixels cannot be reached.
    virtual SharedPointer<IPlatformBitmapPixelAccess> lockPixels(bool alphaPremultiplied) = 0;
    virtual void setScaleFactor(double factor) = 0;
    virtual double getScaleFactor() const = 0;
};

using PlatformBitmapPtr = SharedPointer<IPlatformBitmap>;

} // namespace VSTGUI
