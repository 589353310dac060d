#pragma once

#include <cstdint>
#include <vector>

#include "gui/cbaseobject.h"
#include "gui/ccolor.h"
#include "gui/cresourcedescription.h"
#include "gui/crect.h"
#include "gui/platform/iplatformbitmap.h"

namespace VSTGUI {

// An image made of one or more platform bitmaps (one per scale factor).
// Sizes are in points: a platform bitmap of 2n pixels at scale factor 2 is
// n points wide. A bitmap whose resource cannot be loaded has no platform
// bitmap and a size of 0 × 0.
class CBitmap : public CBaseObject {
public:
    // Loads a PNG resource of the bundle (hv1::iutils::get_resource).
    explicit CBitmap(const CResourceDescription& desc);
    // A cleared bitmap of width × height pixels at scale factor 1.
    CBitmap(CCoord width, CCoord height);
    // size in points; the platform bitmap gets size × scaleFactor pixels.
    explicit CBitmap(CPoint size, double scaleFactor = 1.);
    explicit CBitmap(const PlatformBitmapPtr& platformBitmap);
    ~CBitmap() noexcept override;

    // Draws the part of the bitmap that starts at offset (points) into rect,
    // clipped to rect, without scaling beyond the bitmap's scale factor.
    virtual void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0),
                      float alpha = 1.f);

    CCoord getWidth() const;
    CCoord getHeight() const;
    CPoint getSize() const { return {getWidth(), getHeight()}; }

    // The first platform bitmap; null when there is none.
    const PlatformBitmapPtr& getPlatformBitmap() const;
    void setPlatformBitmap(const PlatformBitmapPtr& bitmap);
    // Adds another representation; refused when one with the same scale
    // factor exists already.
    bool addBitmap(const PlatformBitmapPtr& platformBitmap);
    PlatformBitmapPtr getBestPlatformBitmapForScaleFactor(double scaleFactor) const;

    const CResourceDescription& getResourceDescription() const { return resourceDesc; }
    bool isLoaded() const { return !bitmaps.empty(); }

protected:
    CBitmap();

    CResourceDescription resourceDesc;

private:
    std::vector<PlatformBitmapPtr> bitmaps;
};

// The insets of a nine-part image: the corners keep their size, the edges
// and the centre are tiled.
struct CNinePartTiledDescription {
    enum Part {
        kPartTopLeft,
        kPartTop,
        kPartTopRight,
        kPartLeft,
        kPartCenter,
        kPartRight,
        kPartBottomLeft,
        kPartBottom,
        kPartBottomRight,
        kPartCount
    };

    CCoord left = 0.;
    CCoord top = 0.;
    CCoord right = 0.;
    CCoord bottom = 0.;

    constexpr CNinePartTiledDescription() = default;
    constexpr CNinePartTiledDescription(CCoord l, CCoord t, CCoord r, CCoord b) : left(l), top(t), right(r), bottom(b)
    {
    }

    // Splits rect into the nine parts, in Part order.
    void calcRects(const CRect& rect, CRect (&parts)[kPartCount]) const;
};

// A bitmap drawn as nine parts: corners as they are, edges and centre tiled
// to fill the destination.
class CNinePartTiledBitmap : public CBitmap {
public:
    CNinePartTiledBitmap(const CResourceDescription& desc, const CNinePartTiledDescription& offsets);
    CNinePartTiledBitmap(const PlatformBitmapPtr& platformBitmap, const CNinePartTiledDescription& offsets);
    ~CNinePartTiledBitmap() noexcept override;

    // offset is not used: the whole image is laid out over rect.
    void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0),
              float alpha = 1.f) override;

    void setPartOffsets(const CNinePartTiledDescription& partOffsets) { offsets = partOffsets; }
    const CNinePartTiledDescription& getPartOffsets() const { return offsets; }

private:
    CNinePartTiledDescription offsets;
};

// Pixel by pixel access to a bitmap's first platform bitmap, positions in
// pixels. The pixels go back to the bitmap when the object is released.
class CBitmapPixelAccess : public ReferenceCounted {
public:
    // Null when the bitmap has no platform bitmap or its pixels cannot be
    // locked.
    static SharedPointer<CBitmapPixelAccess> create(CBitmap* bitmap, bool alphaPremultiplied = true);

    // Moves to the next pixel; false past the last one.
    bool operator++();
    // False (position unchanged) outside the bitmap.
    bool setPosition(std::uint32_t x, std::uint32_t y);
    std::uint32_t getX() const { return x; }
    std::uint32_t getY() const { return y; }

    void getColor(CColor& color) const;
    void setColor(const CColor& color);

    std::uint32_t getBitmapWidth() const { return maxX + 1; }
    std::uint32_t getBitmapHeight() const { return maxY + 1; }
    IPlatformBitmapPixelAccess* getPlatformBitmapPixelAccess() const { return pixelAccess; }

    ~CBitmapPixelAccess() noexcept override;

private:
    CBitmapPixelAccess(CBitmap* bitmap, SharedPointer<IPlatformBitmapPixelAccess> access, std::uint32_t width,
                       std::uint32_t height);

    SharedPointer<CBitmap> bitmap;
    SharedPointer<IPlatformBitmapPixelAccess> pixelAccess;
    // Fixed while the pixels are locked: read once, not per pixel.
    IPlatformBitmapPixelAccess::PixelFormat format;
    std::uint8_t* address;
    std::uint8_t* currentPos;
    std::uint32_t bytesPerRow;
    std::uint32_t maxX;
    std::uint32_t maxY;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
};

} // namespace VSTGUI
