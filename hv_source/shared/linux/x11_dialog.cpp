/*
 * Builds and runs a modal question dialog on X11. layout_dialog measures the title, the message,
 * an optional text field and one or two buttons with the sans fonts, then places them in pixel
 * boxes. x11_dialog opens a centred top-level window with a child face window, draws the face
 * through an x11_back_buffer and registers itself with the display for events. The display's
 * dispatch calls handle_event, which updates pressed_, field_ or answer_ and redraws. run loops
 * until an answer exists or the window is no longer visible. The request is held by reference, so
 * it must outlive the dialog, as it does in run_x11_dialog.
 */
#include "shared/linux/x11_dialog.h"

#include <cairo.h>

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "shared/linux/cairo_text.h"
#include "shared/linux/dialog_text.h"
#include "shared/linux/x11_back_buffer.h"
#include "shared/linux/x11_display.h"
#include "shared/linux/x11_screen.h"
#include "shared/linux/x11_window.h"
#include "shared/utf8.h"

namespace hv1 {

namespace {

// Distances in pixels; title_size and text_size are the font sizes given to use_sans_font, and
// title_line and text_line are the baseline steps between wrapped lines.
constexpr int padding = 20;
constexpr int least_width = 440;
constexpr double title_size = 14;
constexpr int title_line = 19;
constexpr double text_size = 12;
constexpr int text_line = 16;
constexpr int field_height = 26;
constexpr int button_height = 28;
constexpr int least_button_width = 88;
constexpr int button_gap = 10;

void set_colour(cairo_t* cr, int r, int g, int b)
{
    // Turns 0–255 channels into cairo's 0–1 range.
    cairo_set_source_rgb(cr, r / 255.0, g / 255.0, b / 255.0);
}

void rounded_box(cairo_t* cr, const dialog_layout::box& box, double radius)
{
    // The half-pixel offset and the one-pixel shrink put the one-pixel stroke on whole pixels
    // inside the box.
    const double x = box.x + 0.5;
    const double y = box.y + 0.5;
    const double w = box.width - 1.0;
    const double h = box.height - 1.0;
    // A new sub-path keeps cairo from drawing a line from the current point. The four quarter arcs
    // then go clockwise, starting at the top-right corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

class x11_dialog final : private x11_event_target {
public:
    x11_dialog(std::shared_ptr<x11_display> display, const dialog_request& request)
        : display_(std::move(display))
        , request_(request)
        , layout_(layout_dialog(request))
        , field_(request.field.value_or(std::string{}))
    {
        Display* x = display_->get();
        const screen_rect screen = x11_screen_layout(x).main_screen;
        // Centred across and placed one third of the way down; a 1920x1080 screen and a 440x185
        // face give x 740 and y 298.
        const screen_rect frame{screen.x + (screen.width - layout_.width) / 2,
                                screen.y + (screen.height - layout_.height) / 3, layout_.width, layout_.height};
        native_ = std::make_unique<x11_native_window>(display_, frame, screen, request.title, 0);
        const Window top = native_->handle();

        const x11_visual& visual = display_->visual();
        XSetWindowAttributes attributes{};
        attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask;
        // The child covers the whole top-level window and is the window that receives expose,
        // button and key events.
        face_ = visual.create_window(top, {0, 0, layout_.width, layout_.height}, CWEventMask, attributes);
        try {
            display_->add_target(face_, top, this);
            // Keys sent to the top-level window are rewritten by dispatch_pending so that they
            // reach the face.
            display_->forward_keys(top, face_);
            buffer_ = std::make_unique<x11_back_buffer>(display_, face_, visual, layout_.width, layout_.height);
            // A dialog that cannot show its face cannot be answered as meant.
            if (!draw())
                throw std::bad_alloc();
        } catch (...) {
            // Not made: the window goes (with the face) and no event finds
            // this object.
            display_->remove_target(face_);
            face_ = 0;
            throw;
        }
        // The face is in place before the window shows.
        XMapWindow(x, face_);
        native_->show();
    }

    ~x11_dialog()
    {
        // The registration goes first, so no event can reach a half-destroyed dialog.
        if (face_ != 0)
            display_->remove_target(face_);
        // The buffer is ours alone; the face dies with the top-level window.
        buffer_.reset();
        native_.reset();
    }

    x11_dialog(const x11_dialog&) = delete;
    x11_dialog& operator=(const x11_dialog&) = delete;

    dialog_result run()
    {
        // While this session is innermost, the display holds back input meant for the
        // application's other top-level windows.
        native_->begin_session();
        while (!answer_ && native_->is_visible()) {
            // The wait has a timeout, so the visibility check runs again even when no event
            // arrives.
            if (display_->wait_for_event(window::session_pause))
                native_->run_session_once();
        }
        native_->end_session();
        // Closed without an answer: as Escape.
        return {answer_.value_or(escape_answer()), field_.text()};
    }

private:
    // With a single button, Escape answers true, like the only button; with an alternate button,
    // it answers false.
    bool escape_answer() const { return request_.alternate_button.empty(); }

    void handle_event(XEvent& event) override
    {
        switch (event.type) {
        case Expose:
            // A face that could not be drawn before is drawn now.
            if (buffer_->usable() || draw())
                buffer_->present(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
            break;
        case ButtonPress:
            if (event.xbutton.button == Button1)
                press(event.xbutton.x, event.xbutton.y);
            break;
        case ButtonRelease:
            if (event.xbutton.button == Button1)
                release(event.xbutton.x, event.xbutton.y);
            break;
        case KeyPress:
            key(event.xkey);
            break;
        default:
            break;
        }
    }

    void window_gone() override
    {
        // Called when the top-level window is torn down. Clearing face_ stops the destructor from
        // removing a registration that is already gone, and detach stops any copy to the dead
        // window.
        face_ = 0;
        if (buffer_)
            buffer_->detach();
    }

    enum class part { none, default_button, alternate_button };

    part part_at(int x, int y) const
    {
        // An absent alternate button has a zero width, so its contains never matches.
        if (layout_.default_button.contains(x, y))
            return part::default_button;
        if (layout_.alternate_button.contains(x, y))
            return part::alternate_button;
        return part::none;
    }

    void press(int x, int y)
    {
        // A click in the field moves the caret to the end of the text.
        pressed_ = part_at(x, y);
        if (request_.field && layout_.field.contains(x, y))
            field_.end();
        redraw();
    }

    void release(int x, int y)
    {
        // An answer comes only when the release happens over the same button that was pressed:
        // true for the default button, false for the alternate. Releasing elsewhere cancels the
        // press.
        const part was = std::exchange(pressed_, part::none);
        if (was != part::none && part_at(x, y) == was)
            answer_ = was == part::default_button;
        redraw();
    }

    void key(XKeyEvent& event)
    {
        char ignored[16];
        KeySym keysym = NoSymbol;
        // Only the keysym is used; the text XLookupString writes is ignored.
        XLookupString(&event, ignored, sizeof ignored, &keysym, nullptr);
        switch (keysym) {
        case XK_Return:
        case XK_KP_Enter:
            // Return answers even while a field has focus, and no redraw follows because run ends.
            answer_ = true;
            return;
        case XK_Escape:
            answer_ = escape_answer();
            return;
        default:
            break;
        }
        // Without a field, all other keys change nothing and cause no redraw.
        if (!request_.field)
            return;
        switch (keysym) {
        case XK_BackSpace: field_.erase_before(); break;
        case XK_Delete: field_.erase_after(); break;
        case XK_Left: field_.left(); break;
        case XK_Right: field_.right(); break;
        case XK_Home: field_.home(); break;
        case XK_End: field_.end(); break;
        default:
            // Control or Alt combinations insert nothing.
            if ((event.state & (ControlMask | Mod1Mask)) != 0)
                return;
            // Keys that have no character, where keysym_character gives 0, leave the field as it
            // was, with no redraw.
            if (const std::uint32_t character = keysym_character(keysym); character != 0)
                field_.insert(utf8_of(character));
            else
                return;
        }
        redraw();
    }

    // A face that cannot be drawn now (memory ran out) keeps what it showed,
    // until the next change draws it again.
    void redraw()
    {
        if (draw())
            buffer_->present(0, 0, layout_.width, layout_.height);
        // Flushed so the change shows without waiting for the next request to the server.
        display_->flush();
    }

    // The whole face into the buffer (made again where cairo put it in an
    // error state); false when it could not be drawn whole.
    bool draw()
    {
        // renew makes a buffer that ran out of memory again, blank, before the whole face is
        // painted.
        if (!buffer_->renew())
            return false;
        const cairo_ptr context(cairo_create(buffer_->surface()));
        cairo_t* cr = context.get();
        // cairo_create gives back a context in an error state rather than null.
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
            return false; // no context could be made
        set_colour(cr, 232, 232, 232);
        cairo_paint(cr);

        set_colour(cr, 20, 20, 20);
        use_sans_font(cr, true, title_size);
        for (std::size_t i = 0; i < layout_.title_lines.size(); ++i) {
            // Each line's baseline is title_top plus i steps of title_line; with title_top at 34,
            // the second line sits at 53.
            cairo_move_to(cr, padding, layout_.title_top + static_cast<int>(i) * title_line);
            show_text(cr, layout_.title_lines[i]);
        }
        set_colour(cr, 40, 40, 40);
        use_sans_font(cr, false, text_size);
        for (std::size_t i = 0; i < layout_.message_lines.size(); ++i) {
            cairo_move_to(cr, padding, layout_.message_top + static_cast<int>(i) * text_line);
            show_text(cr, layout_.message_lines[i]);
        }
        if (request_.field)
            draw_field(cr);
        draw_button(cr, layout_.default_button, layout_.default_label, true, pressed_ == part::default_button);
        if (!request_.alternate_button.empty())
            draw_button(cr, layout_.alternate_button, request_.alternate_button, false,
                        pressed_ == part::alternate_button);
        cairo_surface_flush(buffer_->surface());
        // Other errors (text cairo refused) cost a piece, as they always did.
        return cairo_status(cr) != CAIRO_STATUS_NO_MEMORY && buffer_->usable();
    }

    void draw_field(cairo_t* cr)
    {
        const auto& box = layout_.field;
        cairo_rectangle(cr, box.x + 0.5, box.y + 0.5, box.width - 1.0, box.height - 1.0);
        set_colour(cr, 255, 255, 255);
        cairo_fill_preserve(cr);
        set_colour(cr, 150, 150, 150);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);

        cairo_save(cr);
        // The clip sits two pixels inside the border, so scrolled text cannot paint over it.
        cairo_rectangle(cr, box.x + 2, box.y + 2, box.width - 4, box.height - 4);
        cairo_clip(cr);
        use_sans_font(cr, false, text_size);
        const std::string& text = field_.text();
        // The caret's offset is the width of the text before the caret.
        const double caret_x = text_width(cr, std::string_view(text).substr(0, field_.caret()));
        // Scrolled so that the caret stays in view.
        const double room = box.width - 12.0;
        // Example: a 400-wide box gives room 388. A caret_x of 450 then gives shift 62, which puts
        // the caret at box.x + 394, the field's inner right edge.
        const double shift = std::max(0.0, caret_x - room);
        const double left = box.x + 6.0 - shift;
        set_colour(cr, 20, 20, 20);
        cairo_move_to(cr, left, box.y + 17);
        show_text(cr, text);
        // The caret is one pixel wide, snapped to a whole pixel.
        cairo_rectangle(cr, std::floor(left + caret_x), box.y + 5, 1, box.height - 10);
        cairo_fill(cr);
        cairo_restore(cr);
    }

    static void draw_button(cairo_t* cr, const dialog_layout::box& box, const std::string& label, bool is_default,
                            bool pressed)
    {
        rounded_box(cr, box, 5);
        if (is_default)
            pressed ? set_colour(cr, 30, 84, 170) : set_colour(cr, 42, 111, 219);
        else
            pressed ? set_colour(cr, 210, 210, 210) : set_colour(cr, 255, 255, 255);
        cairo_fill_preserve(cr);
        set_colour(cr, 150, 150, 150);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);

        use_sans_font(cr, false, text_size);
        is_default ? set_colour(cr, 255, 255, 255) : set_colour(cr, 20, 20, 20);
        const double width = text_width(cr, label);
        // The label is centred across the button, with its baseline 18 pixels below the top of the
        // 28-high box.
        cairo_move_to(cr, box.x + (box.width - width) / 2, box.y + 18);
        show_text(cr, label);
    }

    std::shared_ptr<x11_display> display_;
    // Held by reference, not copied.
    const dialog_request& request_;
    const dialog_layout layout_;
    std::unique_ptr<x11_native_window> native_;
    Window face_ = 0;
    std::unique_ptr<x11_back_buffer> buffer_;
    line_editor field_;
    part pressed_ = part::none;
    std::optional<bool> answer_;
};

} // namespace

dialog_layout layout_dialog(const dialog_request& request)
{
    const cairo_ptr context = measuring_context();
    cairo_t* cr = context.get();
    dialog_layout layout;
    // An empty default label becomes "OK".
    layout.default_label = request.default_button.empty() ? "OK" : request.default_button;

    use_sans_font(cr, false, text_size);
    const auto button_width = [cr](const std::string& label) {
        // Each button is the label's rounded-up width plus 32, but at least 88 wide; a 70-pixel
        // label gives 102.
        return std::max(least_button_width, static_cast<int>(std::ceil(text_width(cr, label))) + 32);
    };
    const int default_width = button_width(layout.default_label);
    const int alternate_width = request.alternate_button.empty() ? 0 : button_width(request.alternate_button);
    // Example: buttons of 88 and 102 need 40 + 88 + 102 + 10 = 240 pixels, so the least width of
    // 440 wins and leaves 400 pixels for text.
    layout.width = std::max(least_width, 2 * padding + default_width
                                             + (alternate_width > 0 ? alternate_width + button_gap : 0));
    const double text_room = layout.width - 2 * padding;

    use_sans_font(cr, true, title_size);
    const auto measure = [cr](std::string_view text) { return text_width(cr, text); };
    layout.title_lines = wrap_text(request.title, text_room, measure);
    use_sans_font(cr, false, text_size);
    if (!request.message.empty())
        layout.message_lines = wrap_text(request.message, text_room, measure);

    // Example: one title line, two message lines and a field. The title baseline is at 34 and the
    // message baseline at 59, the field starts at 91, the buttons at 137, and the height comes to
    // 185.
    int y = padding;
    layout.title_top = y + static_cast<int>(title_size);
    y += static_cast<int>(layout.title_lines.size()) * title_line;
    if (!layout.message_lines.empty()) {
        y += 8;
        layout.message_top = y + static_cast<int>(text_size);
        y += static_cast<int>(layout.message_lines.size()) * text_line;
    }
    if (request.field) {
        y += 12;
        layout.field = {padding, y, layout.width - 2 * padding, field_height};
        y += field_height;
    }
    y += 20;
    // The default button is right-aligned at padding from the edge, and the alternate button sits
    // to its left, button_gap apart.
    layout.default_button = {layout.width - padding - default_width, y, default_width, button_height};
    if (alternate_width > 0)
        layout.alternate_button = {layout.default_button.x - button_gap - alternate_width, y, alternate_width,
                                   button_height};
    layout.height = y + button_height + padding;
    return layout;
}

std::optional<dialog_result> run_x11_dialog(const dialog_request& request)
{
    // acquire returns this thread's existing connection or opens one, and null when no X server is
    // reached.
    auto display = x11_display::acquire();
    if (!display)
        return std::nullopt;
    prepare_sans_fonts();
    x11_dialog dialog(std::move(display), request);
    return dialog.run();
}

} // namespace hv1
