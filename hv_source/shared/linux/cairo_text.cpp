#include "shared/linux/cairo_text.h"

#include <cstddef>
#include <mutex>
#include <new>
#include <string>

#include "shared/linux/address_room.h"
#include "shared/utf8.h"

namespace hv1 {

namespace {

// What cairo says of a font of the face at 12 points.
cairo_status_t font_status(cairo_font_face_t* face)
{
    if (const cairo_status_t status = cairo_font_face_status(face); status != CAIRO_STATUS_SUCCESS)
        return status;
    cairo_matrix_t size;
    cairo_matrix_t identity;
    cairo_matrix_init_scale(&size, 12., 12.);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &size, &identity, options);
    const cairo_status_t status = cairo_scaled_font_status(font);
    cairo_scaled_font_destroy(font);
    cairo_font_options_destroy(options);
    return status;
}

bool room_for_lookup() noexcept
{
    try {
        ensure_room(font_lookup_room);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// cairo's faces for "sans-serif", plain and bold. cairo looks such a face up
// through fontconfig when it first draws with it, and again only when a new
// face of that name is made: these are made once and held for the whole
// process. A face whose font failed (its file could not be opened for want
// of memory or a descriptor) says nothing of it itself, yet every later font
// of it fails while anyone holds it: it is let go of and made again, and
// looked up at once, where there is room for fontconfig's lookup.
class sans_faces {
public:
    sans_faces() = default;
    sans_faces(const sans_faces&) = delete;
    sans_faces& operator=(const sans_faces&) = delete;
    ~sans_faces()
    {
        for (cairo_font_face_t* face : faces_)
            cairo_font_face_destroy(face);
    }

    // The face; one whose fonts fail while none can be made (cairo gives
    // the same one back while a context still holds it).
    cairo_font_face_t* get(bool bold)
    {
        const std::lock_guard lock(mutex_);
        cairo_font_face_t*& face = faces_[bold ? 1 : 0];
        if (face != nullptr && (font_status(face) == CAIRO_STATUS_SUCCESS || !room_for_lookup()))
            return face;
        cairo_font_face_destroy(face);
        face = cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL,
                                          bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        font_status(face);
        return face;
    }

private:
    std::mutex mutex_;
    cairo_font_face_t* faces_[2] = {nullptr, nullptr};
};

sans_faces& held_faces()
{
    static sans_faces faces;
    return faces;
}

} // namespace

void use_sans_font(cairo_t* cr, bool bold, double size)
{
    cairo_set_font_face(cr, held_faces().get(bold));
    cairo_set_font_size(cr, size);
}

void prepare_sans_fonts()
{
    ensure_room(font_lookup_room);
    // A font made from the face has cairo look it up, once.
    for (const bool bold : {false, true})
        if (font_status(held_faces().get(bold)) == CAIRO_STATUS_NO_MEMORY)
            throw std::bad_alloc();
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
