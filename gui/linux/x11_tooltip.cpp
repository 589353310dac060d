/*
 * Shows a tip as an override-redirect window on the root, sized to the wrapped text and placed
 * beside the pointer on the screen that holds it. show first hides any earlier tip, measures and
 * wraps the text, picks the position, then makes the window, registers it for its own events and
 * draws the face once into a back buffer. Expose events only copy from that buffer. hide undoes
 * all of this and serves every failure path and the destructor.
 */
#include "gui/linux/x11_tooltip.h"

#include <cairo.h>

#include <X11/Xatom.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "shared/linux/cairo_text.h"
#include "shared/linux/dialog_text.h"
#include "shared/linux/screen_choice.h"
#include "shared/linux/x11_screen.h"

namespace VSTGUI::X11 {

namespace {

constexpr double kFontSize = 12;
constexpr int kLineHeight = 15;
constexpr int kPadding = 5;
constexpr double kWrapWidth = 360;
// Below and to the right of the pointer's tip.
constexpr int kOffsetX = 8;
constexpr int kOffsetY = 20;

// width comes out as the widest wrapped line rounded up, plus padding on both sides: a widest line
// of 123.4 gives 124 + 10 = 134.
std::vector<std::string> tipLines(const std::string& text, int& width)
{
    const hv1::cairo_ptr context = hv1::measuring_context();
    cairo_t* cr = context.get();
    hv1::use_sans_font(cr, false, kFontSize);
    auto lines = hv1::wrap_text(text, kWrapWidth, [cr](std::string_view piece) { return hv1::text_width(cr, piece); });
    double widest = 0;
    for (const auto& line : lines)
        widest = std::max(widest, hv1::text_width(cr, line));
    width = static_cast<int>(std::ceil(widest)) + 2 * kPadding;
    return lines;
}

} // namespace

Tooltip::Tooltip(std::shared_ptr<hv1::x11_display> display) : display(std::move(display)) {}

Tooltip::~Tooltip()
{
    hide();
}

void Tooltip::show(const std::string& text, int x, int y)
{
    hide();
    int width = 0;
    const auto lines = tipLines(text, width);
    // Three lines give 3 * 15 + 10 = 55 pixels.
    const int height = static_cast<int>(lines.size()) * kLineHeight + 2 * kPadding;

    // Kept on the screen that holds the pointer.
    Display* xdisplay = display->get();
    const auto layout = hv1::x11_screen_layout(xdisplay);
    const hv1::screen_rect screen = hv1::pick_screen_for_window(layout.screens, layout.main_screen,
                                                                 hv1::screen_rect{x, y, 1, 1});
    // The max keeps the upper bound no lower than the screen's left edge, so a tip wider than the
    // screen starts at that edge rather than giving std::clamp a range whose top is below its
    // bottom.
    const int left = std::clamp(x + kOffsetX, screen.x, std::max(screen.x, screen.x + screen.width - width));
    int top = y + kOffsetY;
    // With y = 1000 on a screen ending at 1024, a 55-pixel tip would end at 1075, so it moves to
    // 1000 - 10 - 55 = 935; the max below then keeps its top edge on the screen.
    if (top + height > screen.y + screen.height)
        top = y - kOffsetY / 2 - height; // above the pointer instead
    top = std::max(top, screen.y);

    const hv1::x11_visual& visual = display->visual();
    XSetWindowAttributes attributes{};
    // Override-redirect: the window manager neither places nor decorates the window.
    attributes.override_redirect = True;
    attributes.event_mask = ExposureMask;
    window = visual.create_window(display->root(), {left, top, width, height}, CWOverrideRedirect | CWEventMask,
                                  attributes);
    try {
        const Atom type = display->atoms().net_wm_window_type_tooltip;
        XChangeProperty(xdisplay, window, display->atoms().net_wm_window_type, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&type), 1);
        // The window is registered as its own top-level, so its Expose events reach handle_event.
        display->add_target(window, window, this);
        buffer = std::make_unique<hv1::x11_back_buffer>(display, window, visual, width, height);
        if (!drawFace(lines, width, height)) {
            // Memory ran out: no tip rather than a blank or half-drawn one.
            hide();
            return;
        }
    } catch (...) {
        hide();
        throw;
    }

    XMapRaised(xdisplay, window);
    XFlush(xdisplay);
}

bool Tooltip::drawFace(const std::vector<std::string>& lines, int width, int height)
{
    if (!buffer->usable())
        return false;
    const hv1::cairo_ptr context(cairo_create(buffer->surface()));
    cairo_t* cr = context.get();
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_set_source_rgb(cr, 1.0, 1.0, 0.88);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 0.5, 0.5, width - 1.0, height - 1.0);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    hv1::use_sans_font(cr, false, kFontSize);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        cairo_move_to(cr, kPadding, kPadding + 11 + static_cast<double>(i) * kLineHeight);
        hv1::show_text(cr, lines[i]);
    }
    cairo_surface_flush(buffer->surface());
    // Cairo keeps the first error, so one check after all steps catches memory running out at any
    // of them.
    return cairo_status(cr) != CAIRO_STATUS_NO_MEMORY && buffer->usable();
}

void Tooltip::hide()
{
    if (window == 0)
        return;
    // The buffer goes first, while the window it was made for still exists; window becomes 0 only
    // after all teardown.
    buffer.reset();
    display->remove_target(window);
    XDestroyWindow(display->get(), window);
    XFlush(display->get());
    window = 0;
}

void Tooltip::handle_event(XEvent& event)
{
    // buffer is null after hide, and while show has registered the window but not yet made the
    // buffer.
    if (event.type == Expose && buffer)
        buffer->present(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
}

} // namespace VSTGUI::X11
