#include "shared/linux/cairo_text.h"

#include <string>

#include "shared/utf8.h"

namespace hv1 {

void use_sans_font(cairo_t* cr, bool bold, double size)
{
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double text_width(cairo_t* cr, std::string_view text)
{
    const std::string piece = utf8_displayable(text);
    cairo_text_extents_t extents{};
    cairo_text_extents(cr, piece.c_str(), &extents);
    return extents.x_advance;
}

void show_text(cairo_t* cr, std::string_view text)
{
    cairo_show_text(cr, utf8_displayable(text).c_str());
}

cairo_ptr measuring_context()
{
    const cairo_surface_ptr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    return cairo_ptr(cairo_create(surface.get()));
}

} // namespace hv1
