#pragma once

#include <cairo.h>

#include <memory>
#include <string_view>

namespace hv1 {

// cairo objects held by std::unique_ptr.
struct cairo_destroyer {
    void operator()(cairo_t* cr) const noexcept { cairo_destroy(cr); }
    void operator()(cairo_surface_t* surface) const noexcept { cairo_surface_destroy(surface); }
};

using cairo_ptr = std::unique_ptr<cairo_t, cairo_destroyer>;
using cairo_surface_ptr = std::unique_ptr<cairo_surface_t, cairo_destroyer>;

// Text in the windows we draw ourselves (alert dialogs, tooltips): the
// sans-serif face at size points.
void use_sans_font(cairo_t* cr, bool bold, double size);

// Has fontconfig find the faces use_sans_font sets now, with room to spare,
// so that text drawn in them later never asks it: fontconfig crashes where
// memory runs out in the middle of a lookup. The faces are kept for the
// whole process; once found, nothing is asked, but for a face whose file
// could not be opened: it is made and looked up again at its next use where
// there is room. Throws std::bad_alloc when there is not room.
void prepare_sans_fonts();

// How far text advances in the current font, and the text drawn at the
// current point. Both show what cairo would refuse (invalid UTF-8,
// noncharacters) as U+FFFD: refused text puts the context in an error
// state in which it draws nothing more.
double text_width(cairo_t* cr, std::string_view text);
void show_text(cairo_t* cr, std::string_view text);

// A context for measuring text before any window exists; needs no display.
cairo_ptr measuring_context();

} // namespace hv1
