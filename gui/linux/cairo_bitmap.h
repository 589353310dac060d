#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "gui/platform/iplatformbitmap.h"

namespace VSTGUI::Cairo {

// A platform bitmap held in a cairo image surface (premultiplied ARGB32,
// one native-endian 32-bit word per pixel).
class Bitmap : public IPlatformBitmap {
public:
    // Takes over one reference to surface.
    explicit Bitmap(cairo_surface_t* surface);
    ~Bitmap() noexcept override;

    // A cleared bitmap; null for an empty or impossible size.
    static SharedPointer<Bitmap> create(const CPoint& size);
    // Decodes a PNG image; null when the bytes are no readable PNG or it
    // cannot be held.
    static SharedPointer<Bitmap> createFromPNG(const void* data, std::uint32_t size);
    // Encodes as PNG; empty on failure, std::bad_alloc when memory runs out.
    std::vector<std::uint8_t> encodePNG() const;

    CPoint getSize() const override;
    // Null for a bitmap whose surface is in an error state.
    SharedPointer<IPlatformBitmapPixelAccess> lockPixels(bool alphaPremultiplied) override;
    void setScaleFactor(double factor) override { scaleFactor = factor; }
    double getScaleFactor() const override { return scaleFactor; }

    cairo_surface_t* getSurface() const { return surface; }
    // A surface that ran out of memory in drawing stays in that state in
    // cairo: a new, cleared one of the same size takes its place. False
    // when the surface is fine or none can be made.
    bool renew();

private:
    cairo_surface_t* surface;
    double scaleFactor = 1.;
};

} // namespace VSTGUI::Cairo
