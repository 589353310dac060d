#include "shared/linux/x11_back_buffer.h"

#include <cairo-xlib.h>

#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <utility>

namespace hv1 {

namespace {

// Whether cairo's RGB24 pixels are the screen's pixels as they are: 32 bits
// per pixel, red, green and blue in the usual bytes. (cairo's own Xlib
// surface keeps per-connection glyph caches that version 1.16 never frees
// when the connection closes; our own image avoids them.)
bool screen_takes_cairo_pixels(Display* display)
{
    const int screen = DefaultScreen(display);
    const Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    if ((depth != 24 && depth != 32) || visual->red_mask != 0xff0000 || visual->green_mask != 0xff00
        || visual->blue_mask != 0xff)
        return false;
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool fits = false;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth)
            fits = formats[i].bits_per_pixel == 32;
    XFree(formats);
    return fits;
}

} // namespace

x11_back_buffer::x11_back_buffer(std::shared_ptr<x11_display> display, Window target, int width, int height)
    : display_(std::move(display)), target_(target)
{
    Display* x = display_->get();
    // A GC only needs a drawable of the right depth and screen: the root
    // outlives any window of ours.
    gc_ = XCreateGC(x, display_->root(), 0, nullptr);
    XSetGraphicsExposures(x, gc_, False);
    use_image_ = screen_takes_cairo_pixels(x);
    make(width, height);
}

x11_back_buffer::~x11_back_buffer()
{
    release();
    XFreeGC(display_->get(), gc_);
}

void x11_back_buffer::resize(int width, int height)
{
    release();
    make(width, height);
}

void x11_back_buffer::present(int x, int y, int width, int height)
{
    const int left = std::clamp(x, 0, width_);
    const int top = std::clamp(y, 0, height_);
    const int right = std::clamp(x + width, 0, width_);
    const int bottom = std::clamp(y + height, 0, height_);
    if (target_ == 0 || right <= left || bottom <= top)
        return;
    cairo_surface_flush(surface_);
    const auto w = static_cast<unsigned>(right - left);
    const auto h = static_cast<unsigned>(bottom - top);
    if (image_ != nullptr)
        XPutImage(display_->get(), target_, gc_, image_, left, top, left, top, w, h);
    else
        XCopyArea(display_->get(), pixmap_, target_, gc_, left, top, w, h, left, top);
}

void x11_back_buffer::make(int width, int height)
{
    Display* x = display_->get();
    const int screen = DefaultScreen(x);
    width_ = std::clamp(width, 1, 32767);
    height_ = std::clamp(height, 1, 32767);
    if (use_image_) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
        auto* pixels = reinterpret_cast<char*>(cairo_image_surface_get_data(surface_));
        image_ = XCreateImage(x, DefaultVisual(x, screen), static_cast<unsigned>(DefaultDepth(x, screen)), ZPixmap, 0,
                              pixels, static_cast<unsigned>(width_), static_cast<unsigned>(height_), 32,
                              cairo_image_surface_get_stride(surface_));
        if (image_ != nullptr) {
            // Our pixels are in this machine's byte order; Xlib swaps them
            // for a server that wants the other.
            image_->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
            return;
        }
        cairo_surface_destroy(surface_);
        use_image_ = false;
    }
    pixmap_ = XCreatePixmap(x, display_->root(), static_cast<unsigned>(width_), static_cast<unsigned>(height_),
                            static_cast<unsigned>(DefaultDepth(x, screen)));
    surface_ = cairo_xlib_surface_create(x, pixmap_, DefaultVisual(x, screen), width_, height_);
}

void x11_back_buffer::release()
{
    if (image_ != nullptr) {
        image_->data = nullptr; // the pixels are cairo's
        XDestroyImage(image_);
        image_ = nullptr;
    }
    if (surface_ != nullptr) {
        cairo_surface_finish(surface_);
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
    }
    if (pixmap_ != 0) {
        XFreePixmap(display_->get(), pixmap_);
        pixmap_ = 0;
    }
}

} // namespace hv1
