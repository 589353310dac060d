#pragma once

#include <cairo.h>

#include <memory>
#include <vector>

#include "shared/linux/x11_display.h"
#include "shared/linux/x11_pixel_format.h"

namespace hv1 {

namespace detail {

// Makes the cairo image a back buffer draws in. The default is
// cairo_image_surface_create; a test sets another before the buffers it
// means are made, to have some fail as they do when memory runs out.
using back_buffer_image_maker = cairo_surface_t* (*)(cairo_format_t format, int width, int height);
void set_back_buffer_image_maker(back_buffer_image_maker maker) noexcept;

} // namespace detail

// An off-screen copy of a window's content: drawn with cairo into an image
// in our own memory, then copied to the window where it changed. On the
// usual 24- and 32-bit true-colour visuals the image's pixels are sent as
// they are; on others (16-bit true colour, 8-bit colour maps) the changed
// part is first turned into the visual's pixels. Nothing of cairo's
// is tied to the X connection. It can be released safely after the window
// has died with its top-level window (detach first: nothing is copied to a
// dead window).
//
// Memory may run out: a buffer whose image could not be made, or whose
// image cairo put in an error state (a surface that ran out of memory in a
// drawing call stays so), is not usable: nothing is drawn in it or copied
// from it until renew has made it again.
class x11_back_buffer {
public:
    // target: a window of visual, which has the depth of the screen's root.
    x11_back_buffer(std::shared_ptr<x11_display> display, Window target, const x11_visual& visual, int width,
                    int height);
    ~x11_back_buffer();

    x11_back_buffer(const x11_back_buffer&) = delete;
    x11_back_buffer& operator=(const x11_back_buffer&) = delete;

    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Its image was made and is not in an error state.
    bool usable() const;
    // Makes the image of a buffer that is not usable again, blank; true
    // when the buffer is usable afterwards (whatever it held before is gone
    // when it was not usable).
    bool renew();

    // A new, blank buffer of another size (not usable when it cannot be
    // made).
    void resize(int width, int height);
    // Copies the rectangle to the window (clipped to both); nothing while
    // the buffer is not usable.
    void present(int x, int y, int width, int height);
    // The window is gone: present does nothing from now on.
    void detach() { target_ = 0; }

private:
    // Leaves the buffer not usable where memory runs out.
    void make(int width, int height) noexcept;
    void release();
    // Turns the rectangle of the cairo image into the visual's pixels.
    void convert(int left, int top, int right, int bottom);

    std::shared_ptr<x11_display> display_;
    Window target_;
    Visual* visual_;
    int depth_;
    GC gc_ = nullptr;
    // Null where the visual takes cairo's pixels as they are.
    std::unique_ptr<x11_pixel_format> format_;
    // Over the cairo image's pixels, or over converted_; owning neither.
    XImage* image_ = nullptr;
    std::vector<char> converted_;
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

} // namespace hv1
