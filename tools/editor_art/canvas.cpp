/*
 * Shared colour arithmetic and cairo helpers for the editor's drawings. Colours are straight-alpha
 * doubles; paint_pixels is the per-pixel path, sampling a shade function at device-pixel centres
 * into an offscreen ARGB32 surface and compositing it onto the canvas with the context's scale
 * removed. stroke_pixels and snap work together so that lines of whole pixel widths land exactly
 * on the device grid.
 */
#include "editor_art/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace hv1::editor_art {

rgba mix(const rgba& a, const rgba& b, double t) noexcept
{
    // t is not clamped, so values outside 0..1 extrapolate beyond a or b.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

rgba faded(const rgba& c, double k) noexcept
{
    return {c.r, c.g, c.b, c.a * k};
}

double unit(double v) noexcept
{
    return std::clamp(v, 0.0, 1.0);
}

double smooth(double e0, double e1, double v) noexcept
{
    // Example: smooth(0, 1, 0.5) gives 0.25 × 2 = 0.5; values outside e0..e1 are clamped first,
    // giving flat 0 and 1.
    const double t = unit((v - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}

rgba hsl(double hue, double saturation, double lightness) noexcept
{
    // The second fmod brings negative hues into 0..360: -30 becomes 330, h = 5.5, the last sector.
    // An outer fmod also maps a sum of exactly 360 back to 0, keeping h below 6.
    const double h = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0) / 60.0;
    const double chroma = (1.0 - std::fabs(2.0 * lightness - 1.0)) * saturation;
    const double x = chroma * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
    const double m = lightness - chroma / 2.0;
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    // Each 60-degree sector puts chroma in one channel and x in another; hue 120 at full
    // saturation and lightness 0.5 gives chroma 1, x 0, m 0, pure green.
    switch (static_cast<int>(h)) {
    case 0: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    default: r = chroma, b = x; break;
    }
    return {r + m, g + m, b + m, 1.0};
}

void set_colour(cairo_t* cr, const rgba& c) noexcept
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void set_vertical_gradient(cairo_t* cr, double y0, double y1, const rgba& top, const rgba& bottom) noexcept
{
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0.0, y0, 0.0, y1);
    cairo_pattern_add_color_stop_rgba(gradient, 0.0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1.0, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, gradient);
    // Releasing our reference here is safe because cairo_set_source keeps its own.
    cairo_pattern_destroy(gradient);
}

void paint_pixels(const canvas& c, const std::function<rgba(double x, double y)>& shade)
{
    // The layer is sized in device pixels: a 66 × 120 point canvas at scale 2 is 132 × 240.
    const int w = static_cast<int>(std::lround(c.width * c.scale));
    const int h = static_cast<int>(std::lround(c.height * c.scale));
    const surface_ptr owner{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)};
    cairo_surface_t* layer = owner.get();
    const int stride = cairo_image_surface_get_stride(layer);
    // Flush before writing the data directly and mark it dirty afterwards, as cairo requires for
    // direct access to an image surface.
    cairo_surface_flush(layer);
    unsigned char* data = cairo_image_surface_get_data(layer);
    const auto code = [](double v) { return static_cast<std::uint32_t>(std::lround(unit(v) * 255.0)); };
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            // Each pixel's centre, converted back to points, is what shade receives.
            const rgba p = shade((x + 0.5) / c.scale, (y + 0.5) / c.scale);
            const double a = unit(p.a);
            // cairo keeps premultiplied ARGB in native-endian 32-bit words.
            row[x] = code(a) << 24 | code(p.r * a) << 16 | code(p.g * a) << 8 | code(p.b * a);
        }
    }
    cairo_surface_mark_dirty(layer);
    cairo_save(c.cr);
    // With the scale removed, one layer pixel covers exactly one device pixel; save and restore
    // put the matrix and source back.
    cairo_identity_matrix(c.cr);
    cairo_set_source_surface(c.cr, layer, 0.0, 0.0);
    // Painted with the context's current operator, by default over the existing content.
    cairo_paint(c.cr);
    cairo_restore(c.cr);
}

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) noexcept
{
    constexpr double quarter = std::numbers::pi / 2.0;
    // A new sub-path keeps the shape from joining the previous point; the four quarter arcs run
    // clockwise from the top-right corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -quarter, 0.0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0.0, quarter);
    cairo_arc(cr, x + r, y + h - r, r, quarter, 2.0 * quarter);
    cairo_arc(cr, x + r, y + r, r, 2.0 * quarter, 3.0 * quarter);
    cairo_close_path(cr);
}

void stroke_pixels(const canvas& c, int pixels, const rgba& colour) noexcept
{
    // The width in points is pixels / scale, so the device width is exactly `pixels`.
    cairo_set_line_width(c.cr, pixels * c.pixel());
    set_colour(c.cr, colour);
    cairo_stroke(c.cr);
}

double snap(const canvas& c, double v, int pixels) noexcept
{
    const double px = v * c.scale;
    // Odd widths go to pixel centres, even ones to pixel edges: at scale 2, v = 10.3 and a 1-pixel
    // width give 20.6, then 20.5, then 10.25 points.
    const double snapped = pixels % 2 == 1 ? std::floor(px) + 0.5 : std::round(px);
    return snapped / c.scale;
}

} // namespace hv1::editor_art
