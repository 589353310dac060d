#include <gtest/gtest.h>

#include <cstdint>

#include "shared/linux/cairo_text.h"

namespace hv1 {
namespace {

// Whether any pixel of the image is not transparent.
bool has_ink(cairo_surface_t* surface)
{
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(surface); ++x)
            if (reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] != 0)
                return true;
    return false;
}

// Alert and tooltip texts carry file names, which are bytes: what cairo
// refuses is measured and drawn as U+FFFD, and the context goes on drawing.
TEST(cairo_text, text_cairo_refuses_shows_replacements_and_drawing_goes_on)
{
    const char* const refused[] = {"bad\xff\xfe", "x\xef\xbf\xbf", "x\xed\xa0\x80"};
    for (const char* text : refused) {
        SCOPED_TRACE(::testing::PrintToString(std::string(text)));
        const cairo_surface_ptr line(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 20));
        const cairo_ptr context(cairo_create(line.get()));
        cairo_t* cr = context.get();
        use_sans_font(cr, false, 12);
        EXPECT_GT(text_width(cr, text), text_width(cr, "x"));
        cairo_move_to(cr, 2, 15);
        show_text(cr, text);
        EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
        EXPECT_TRUE(has_ink(line.get()));
    }
    const cairo_ptr cr = measuring_context();
    use_sans_font(cr.get(), false, 12);
    EXPECT_EQ(text_width(cr.get(), "bad\xff\xfe"), text_width(cr.get(), "bad\xef\xbf\xbd\xef\xbf\xbd"));
}

} // namespace
} // namespace hv1
