/*
 * Loads and holds bitmaps at one or more scale factors, picks the one best suited to a drawing
 * scale, splits a rectangle into nine tiled parts, and gives per-pixel access. A CBitmap keeps a
 * list of platform bitmaps, at most one per scale when added through addBitmap. Its first entry is
 * the one whose size and pixels the other methods use. CBitmapPixelAccess locks that first
 * bitmap's pixels and walks them four bytes at a time, converting each pixel between the
 * platform's byte order and CColor.
 */
#include "gui/cbitmap.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "gui/cdrawcontext.h"
#include "gui/platform/iplatformfactory.h"
#include "shared/iutils.h"

namespace VSTGUI {

std::string CResourceDescription::resourceName() const
{
    if (type == kStringType)
        return name_;
    if (type == kIntegerType) {
        char buffer[32];
        // An integer id becomes a zero-padded file name: id 42 gives "bmp00042.png".
        std::snprintf(buffer, sizeof buffer, "bmp%05d.png", static_cast<int>(u.id));
        return buffer;
    }
    return {};
}

namespace {

PlatformBitmapPtr loadResource(const CResourceDescription& desc)
{
    const std::string name = desc.resourceName();
    auto* utils = hv1::iutils::get_instance();
    // An empty name, a missing utils instance or an empty resource leaves the bitmap with no
    // platform bitmap, which isLoaded-style checks and getWidth treat as empty.
    if (name.empty() || !utils)
        return nullptr;
    std::vector<std::uint8_t> bytes;
    if (!utils->get_resource(name, bytes) || bytes.empty())
        return nullptr;
    return getPlatformFactory().createBitmapFromMemory(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

} // namespace

CBitmap::CBitmap() = default;

CBitmap::CBitmap(const CResourceDescription& desc) : resourceDesc(desc)
{
    if (auto bitmap = loadResource(desc))
        bitmaps.push_back(bitmap);
}

CBitmap::CBitmap(CCoord width, CCoord height) : CBitmap(CPoint(width, height), 1.) {}

CBitmap::CBitmap(CPoint size, double scaleFactor)
{
    // The size is given in points and the pixel bitmap is made at that size times the scale:
    // 100×50 at scale 2 gives 200×100 pixels, and getWidth divides back to 100.
    size.x *= scaleFactor;
    size.y *= scaleFactor;
    size.makeIntegral();
    if (auto bitmap = getPlatformFactory().createBitmap(size)) {
        bitmap->setScaleFactor(scaleFactor);
        bitmaps.push_back(bitmap);
    }
}

CBitmap::CBitmap(const PlatformBitmapPtr& platformBitmap)
{
    if (platformBitmap)
        bitmaps.push_back(platformBitmap);
}

CBitmap::~CBitmap() noexcept = default;

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset, float alpha)
{
    if (context && !bitmaps.empty())
        context->drawBitmap(this, rect, offset, alpha);
}

CCoord CBitmap::getWidth() const
{
    if (bitmaps.empty())
        return 0.;
    return bitmaps.front()->getSize().x / bitmaps.front()->getScaleFactor();
}

CCoord CBitmap::getHeight() const
{
    if (bitmaps.empty())
        return 0.;
    return bitmaps.front()->getSize().y / bitmaps.front()->getScaleFactor();
}

const PlatformBitmapPtr& CBitmap::getPlatformBitmap() const
{
    // A static empty pointer lets the method return a reference even when the list is empty.
    static const PlatformBitmapPtr none;
    return bitmaps.empty() ? none : bitmaps.front();
}

void CBitmap::setPlatformBitmap(const PlatformBitmapPtr& bitmap)
{
    if (bitmaps.empty()) {
        if (bitmap)
            bitmaps.push_back(bitmap);
    } else if (bitmap) {
        bitmaps.front() = bitmap;
    } else {
        // A null bitmap removes the first entry, so the next one in the list becomes the one that
        // getWidth, getHeight and getPlatformBitmap use.
        bitmaps.erase(bitmaps.begin());
    }
}

bool CBitmap::addBitmap(const PlatformBitmapPtr& platformBitmap)
{
    if (!platformBitmap)
        return false;
    const double scale = platformBitmap->getScaleFactor();
    // A second bitmap at a scale already present is refused.
    if (std::any_of(bitmaps.begin(), bitmaps.end(), [scale](const auto& b) { return b->getScaleFactor() == scale; }))
        return false;
    bitmaps.push_back(platformBitmap);
    return true;
}

PlatformBitmapPtr CBitmap::getBestPlatformBitmapForScaleFactor(double scaleFactor) const
{
    PlatformBitmapPtr best;
    // An exact match is returned at once unless it is the first entry. Otherwise a larger scale
    // replaces the best while the best is below the request. With scales 1 and 2, a request of 1.5
    // or 3 yields 2, and a request of 1 yields 1.
    for (const auto& bitmap : bitmaps) {
        if (!best)
            best = bitmap;
        else if (bitmap->getScaleFactor() == scaleFactor)
            return bitmap;
        else if (best->getScaleFactor() < scaleFactor && bitmap->getScaleFactor() > best->getScaleFactor())
            best = bitmap;
    }
    return best;
}

void CNinePartTiledDescription::calcRects(const CRect& rect, CRect (&parts)[kPartCount]) const
{
    // The margins are measured inward from each edge: rect 0,0,100,40 with left and right 10 and
    // top and bottom 5 gives a center of 10,5,90,35.
    const CCoord x0 = rect.left;
    const CCoord x1 = rect.left + left;
    const CCoord x2 = rect.right - right;
    const CCoord x3 = rect.right;
    const CCoord y0 = rect.top;
    const CCoord y1 = rect.top + top;
    const CCoord y2 = rect.bottom - bottom;
    const CCoord y3 = rect.bottom;
    parts[kPartTopLeft] = CRect(x0, y0, x1, y1);
    parts[kPartTop] = CRect(x1, y0, x2, y1);
    parts[kPartTopRight] = CRect(x2, y0, x3, y1);
    parts[kPartLeft] = CRect(x0, y1, x1, y2);
    parts[kPartCenter] = CRect(x1, y1, x2, y2);
    parts[kPartRight] = CRect(x2, y1, x3, y2);
    parts[kPartBottomLeft] = CRect(x0, y2, x1, y3);
    parts[kPartBottom] = CRect(x1, y2, x2, y3);
    parts[kPartBottomRight] = CRect(x2, y2, x3, y3);
}

CNinePartTiledBitmap::CNinePartTiledBitmap(const CResourceDescription& desc, const CNinePartTiledDescription& offsets)
    : CBitmap(desc), offsets(offsets)
{
}

CNinePartTiledBitmap::CNinePartTiledBitmap(const PlatformBitmapPtr& platformBitmap,
                                           const CNinePartTiledDescription& offsets)
    : CBitmap(platformBitmap), offsets(offsets)
{
}

CNinePartTiledBitmap::~CNinePartTiledBitmap() noexcept = default;

// The offset is ignored; the nine parts always fill rect.
void CNinePartTiledBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& /*offset*/, float alpha)
{
    if (context && isLoaded())
        context->drawBitmapNinePartTiled(this, rect, offsets, alpha);
}

SharedPointer<CBitmapPixelAccess> CBitmapPixelAccess::create(CBitmap* bitmap, bool alphaPremultiplied)
{
    if (!bitmap)
        return nullptr;
    const auto& platformBitmap = bitmap->getPlatformBitmap();
    if (!platformBitmap)
        return nullptr;
    const CPoint size = platformBitmap->getSize();
    // A width or height below one is rejected, because maxX and maxY are computed as size minus
    // one, which would wrap for an empty bitmap.
    if (size.x < 1. || size.y < 1.)
        return nullptr;
    auto access = platformBitmap->lockPixels(alphaPremultiplied);
    if (!access)
        return nullptr;
    // The new object's initial reference is adopted rather than added to.
    return SharedPointer<CBitmapPixelAccess>(
        new CBitmapPixelAccess(bitmap, access, static_cast<std::uint32_t>(size.x), static_cast<std::uint32_t>(size.y)),
        false);
}

CBitmapPixelAccess::CBitmapPixelAccess(CBitmap* bitmap, SharedPointer<IPlatformBitmapPixelAccess> access,
                                       std::uint32_t width, std::uint32_t height)
    : bitmap(bitmap)
    , pixelAccess(std::move(access))
    , format(pixelAccess->getPixelFormat())
    , address(pixelAccess->getAddress())
    , currentPos(address)
    , bytesPerRow(pixelAccess->getBytesPerRow())
    , maxX(width - 1)
    , maxY(height - 1)
{
}

CBitmapPixelAccess::~CBitmapPixelAccess() noexcept = default;

bool CBitmapPixelAccess::operator++()
{
    // Every format is four bytes per pixel; at a row's end the position is recomputed from
    // bytesPerRow, since rows may be longer than width·4. Returns false at the last pixel without
    // moving.
    if (x < maxX) {
        ++x;
        currentPos += 4;
        return true;
    }
    if (y < maxY) {
        x = 0;
        ++y;
        currentPos = address + static_cast<std::size_t>(y) * bytesPerRow;
        return true;
    }
    return false;
}

bool CBitmapPixelAccess::setPosition(std::uint32_t newX, std::uint32_t newY)
{
    // Out-of-range coordinates leave the position unchanged.
    if (newX > maxX || newY > maxY)
        return false;
    x = newX;
    y = newY;
    currentPos = address + static_cast<std::size_t>(y) * bytesPerRow + static_cast<std::size_t>(x) * 4;
    return true;
}

void CBitmapPixelAccess::getColor(CColor& color) const
{
    const std::uint8_t* p = currentPos;
    // The switch maps each format's byte order onto CColor's red, green, blue, alpha order; for
    // kARGB, byte 0 is alpha.
    switch (format) {
    case IPlatformBitmapPixelAccess::kARGB:
        color = CColor(p[1], p[2], p[3], p[0]);
        break;
    case IPlatformBitmapPixelAccess::kRGBA:
        color = CColor(p[0], p[1], p[2], p[3]);
        break;
    case IPlatformBitmapPixelAccess::kABGR:
        color = CColor(p[3], p[2], p[1], p[0]);
        break;
    case IPlatformBitmapPixelAccess::kBGRA:
        color = CColor(p[2], p[1], p[0], p[3]);
        break;
    }
}

void CBitmapPixelAccess::setColor(const CColor& color)
{
    std::uint8_t* p = currentPos;
    // Writes in the reverse of getColor's mapping, so reading back a set pixel gives the same
    // color.
    switch (format) {
    case IPlatformBitmapPixelAccess::kARGB:
        p[0] = color.alpha, p[1] = color.red, p[2] = color.green, p[3] = color.blue;
        break;
    case IPlatformBitmapPixelAccess::kRGBA:
        p[0] = color.red, p[1] = color.green, p[2] = color.blue, p[3] = color.alpha;
        break;
    case IPlatformBitmapPixelAccess::kABGR:
        p[0] = color.alpha, p[1] = color.blue, p[2] = color.green, p[3] = color.red;
        break;
    case IPlatformBitmapPixelAccess::kBGRA:
        p[0] = color.blue, p[1] = color.green, p[2] = color.red, p[3] = color.alpha;
        break;
    }
}

} // namespace VSTGUI
