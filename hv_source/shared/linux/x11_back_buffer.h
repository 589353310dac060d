#pragma once

#include <cairo.h>

#include <memory>

#include "shared/linux/x11_display.h"

namespace hv1 {

// An off-screen copy of a window's content: drawn with cairo, then copied to
// the window where it changed. On the usual 24- and 32-bit true-colour
// screens the buffer is a cairo image in our own memory, sent with
// XPutImage; elsewhere it is a pixmap of its own drawn through cairo's Xlib
// surface. Either way it can be released safely after the window has died
// with its top-level window (detach first: nothing is copied to a dead
// window).
class x11_back_buffer {
public:
    x11_back_buffer(std::shared_ptr<x11_display> display, Window target, int width, int height);
    ~x11_back_buffer();

    x11_back_buffer(const x11_back_buffer&) = delete;
    x11_back_buffer& operator=(const x11_back_buffer&) = delete;

    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // A new, blank buffer of another size.
    void resize(int width, int height);
    // Copies the rectangle to the window (clipped to both).
    void present(int x, int y, int width, int height);
    // The window is gone: present does nothing from now on.
    void detach() { target_ = 0; }

private:
    void make(int width, int height);
    void release();

    std::shared_ptr<x11_display> display_;
    Window target_;
    GC gc_ = nullptr;
    bool use_image_ = false;
    XImage* image_ = nullptr; // over the cairo image's pixels, not owning them
    Pixmap pixmap_ = 0;
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

} // namespace hv1
