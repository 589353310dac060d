#pragma once

// Drawing helpers shared by the editor's images: colours, a per-pixel fill
// evaluated in points, and strokes that land on whole pixels.

#include <cairo.h>

#include <functional>
#include <memory>

namespace hv1::editor_art {

// Owners of cairo objects.
struct surface_release {
    void operator()(cairo_surface_t* s) const noexcept { cairo_surface_destroy(s); }
};
struct context_release {
    void operator()(cairo_t* cr) const noexcept { cairo_destroy(cr); }
};
using surface_ptr = std::unique_ptr<cairo_surface_t, surface_release>;
using context_ptr = std::unique_ptr<cairo_t, context_release>;

// A colour with straight (not premultiplied) alpha, every channel 0..1.
struct rgba {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;
};

// 0..255 channel codes, opaque unless told.
constexpr rgba rgb8(int r, int g, int b, double a = 1.0) noexcept
{
    return {r / 255.0, g / 255.0, b / 255.0, a};
}

constexpr rgba grey8(int v, double a = 1.0) noexcept
{
    return rgb8(v, v, v, a);
}

// Linear mix of the channels and alpha: t = 0 gives a, t = 1 gives b.
rgba mix(const rgba& a, const rgba& b, double t) noexcept;

// The same colour with its alpha multiplied by k.
rgba faded(const rgba& c, double k) noexcept;

// HSL to RGB: hue in degrees (any value, taken modulo 360), saturation and
// lightness 0..1.
rgba hsl(double hue, double saturation, double lightness) noexcept;

// Clamps into 0..1.
double unit(double v) noexcept;

// Hermite step from 0 at e0 to 1 at e1.
double smooth(double e0, double e1, double v) noexcept;

// The image being drawn: cairo's user space is in points (the context is
// already scaled by `scale`), the image is width × height points.
struct canvas {
    cairo_t* cr;
    double width;
    double height;
    int scale;

    // One pixel in points.
    double pixel() const noexcept { return 1.0 / scale; }
};

void set_colour(cairo_t* cr, const rgba& c) noexcept;

// Makes the source a vertical gradient from `top` at y0 to `bottom` at y1
// (the context keeps the only reference to it).
void set_vertical_gradient(cairo_t* cr, double y0, double y1, const rgba& top, const rgba& bottom) noexcept;

// Paints every pixel with shade(x, y), evaluated at the pixel's centre in
// points, over what is already there.
void paint_pixels(const canvas& c, const std::function<rgba(double x, double y)>& shade);

// A rectangle with corners of radius r.
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) noexcept;

// Strokes the current path with a width of `pixels` whole pixels. Paths
// meant to be crisp put horizontal and vertical lines on pixel centres for
// odd widths and on pixel edges for even ones; snap() does that.
void stroke_pixels(const canvas& c, int pixels, const rgba& colour) noexcept;

// The nearest position, in points, where a line `pixels` wide lies on whole
// pixels.
double snap(const canvas& c, double v, int pixels) noexcept;

} // namespace hv1::editor_art
