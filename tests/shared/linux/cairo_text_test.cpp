#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "shared/linux/cairo_text.h"
#include "support/child_process.h"
#include "support/descriptor_limit.h"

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

// The width of a line in the bold face, measured in a context of its own.
double bold_width()
{
    const cairo_ptr cr = measuring_context();
    use_sans_font(cr.get(), true, 12);
    return text_width(cr.get(), "Reset and close GUI");
}

// The widths a child measured: first with no descriptor to open the face's
// file (when short is set), then with them back.
struct bold_widths {
    double first = -1;
    double later = -1;
};

bold_widths bold_widths_in_child(bool short_of_descriptors)
{
    const test::child_outcome outcome = test::run_in_child([short_of_descriptors] {
        bold_widths widths;
        {
            const test::descriptor_limit limit;
            if (short_of_descriptors && limit.limited())
                widths.first = bold_width();
        }
        widths.later = bold_width();
        std::vector<std::uint8_t> bytes(sizeof widths);
        std::memcpy(bytes.data(), &widths, sizeof widths);
        return bytes;
    });
    bold_widths widths;
    if (outcome.ended_normally && outcome.sent.size() == sizeof widths)
        std::memcpy(&widths, outcome.sent.data(), sizeof widths);
    return widths;
}

// A face whose file could not be opened (no descriptor left, or no memory)
// is not kept failed: once it can be opened, tooltips and dialogs measure
// and draw their text as in a process where nothing failed.
TEST(cairo_text, a_face_that_could_not_be_opened_is_opened_once_it_can)
{
    // fontconfig's configuration read, the plain face open: the children
    // lack the bold face's file alone.
    ASSERT_GT(text_width(measuring_context().get(), "x"), 0.);
    {
        const cairo_ptr cr = measuring_context();
        use_sans_font(cr.get(), false, 12);
        ASSERT_GT(text_width(cr.get(), "x"), 0.);
    }
    const bold_widths whole = bold_widths_in_child(false);
    ASSERT_GT(whole.later, 0.);

    const bold_widths failed = bold_widths_in_child(true);
    if (failed.first != 0.)
        GTEST_SKIP() << "the bold face opened without a descriptor (already open in this process)";
    EXPECT_EQ(failed.later, whole.later);
}

} // namespace
} // namespace hv1
