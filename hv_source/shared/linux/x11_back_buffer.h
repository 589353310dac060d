#pragma once

#include <cairo.h>

#include <memory>
#include <vector>

#include "shared/linux/x11_display.h"
#include "shared/linux/x11_pixel_format.h"

namespace hv1 {

// An off-screen copy of a window's content: drawn with cairo into an image
// in our own memory, then copied to the window where it changed. On the
// usual 24- and 32-bit true-colour visuals the image's pixels are sent as
// they are; on others (16-bit true colour, 8-bit colour maps) the changed
// part is first turned into the visual's pixels. Nothing of cairo's
// is tied to the X connection. It can be released safely after the window
// has died with its top-level window (detach first: nothing is copied to a
// dead window).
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

    // A new, blank buffer of another size.
    void resize(int width, int height);
    // Copies the rectangle to the window (clipped to both).
    void present(int x, int y, int width, int height);
    // The window is gone: present does nothing from now on.
    void detach() { target_ = 0; }

private:
    void make(int width, int height);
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
