/*
 * Implements the back buffer by keeping two parts apart: the X resources made once, and the image
 * made and torn down on each cycle. The constructor makes the GC and, where the visual needs it, a
 * pixel format; both last for the object's whole life. make allocates a cairo RGB24 image through
 * the swappable image maker and wraps an XImage around cairo's own pixels or around converted_.
 * release tears the image and surface down, and resize and renew pair release with make. present
 * flushes cairo, converts the changed rectangle when a format exists, then copies it with
 * XPutImage.
 */
#include "shared/linux/x11_back_buffer.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace hv1 {

namespace {

// Whether cairo's RGB24 pixels are the visual's pixels as they are: true
// colour (or DirectColor, which x11_visual loads with ramps), 32 bits per
// pixel, red, green and blue in the usual bytes.
bool takes_cairo_pixels(Display* display, const x11_visual& target)
{
    const Visual* visual = target.get();
    const int depth = target.depth();
    const bool true_colour = visual->c_class == TrueColor || visual->c_class == DirectColor;
    if (!true_colour || (depth != 24 && depth != 32) || visual->red_mask != 0xff0000
        || visual->green_mask != 0xff00 || visual->blue_mask != 0xff)
        return false;
    // The last listed format of the visual's depth decides; with no format of that depth, fits
    // stays false and the buffer takes the converting path.
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool fits = false;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth)
            fits = formats[i].bits_per_pixel == 32;
    XFree(formats);
    return fits;
}

// Atomic so a test can swap the maker while other threads make buffers; the release store pairs
// with the acquire load in make.
std::atomic<detail::back_buffer_image_maker> image_maker{&cairo_image_surface_create};

// Writes one Pixel-sized value at column x through memcpy, so the char row needs no alignment for
// that type.
template <typename Pixel>
void store(char* row, int x, unsigned long pixel)
{
    const auto value = static_cast<Pixel>(pixel);
    std::memcpy(row + static_cast<std::ptrdiff_t>(x) * static_cast<std::ptrdiff_t>(sizeof(Pixel)), &value,
                sizeof value);
}

} // namespace

void detail::set_back_buffer_image_maker(back_buffer_image_maker maker) noexcept
{
    // A null maker puts the default back.
    image_maker.store(maker != nullptr ? maker : &cairo_image_surface_create, std::memory_order_release);
}

x11_back_buffer::x11_back_buffer(std::shared_ptr<x11_display> display, Window target, const x11_visual& visual,
                                 int width, int height)
    : display_(std::move(display)), target_(target), visual_(visual.get()), depth_(visual.depth())
{
    Display* x = display_->get();
    // A GC only needs a drawable of the right depth and screen: the root
    // outlives any window of ours.
    gc_ = XCreateGC(x, display_->root(), 0, nullptr);
    XSetGraphicsExposures(x, gc_, False);
    // The destructor does not run when the constructor throws, so the GC made above is freed here
    // by hand before rethrowing.
    try {
        if (!takes_cairo_pixels(x, visual))
            format_ = std::make_unique<x11_pixel_format>(x, visual);
    } catch (...) {
        XFreeGC(x, gc_);
        throw;
    }
    // make is noexcept: a buffer whose image could not be allocated is still constructed, only not
    // usable.
    make(width, height);
}

x11_back_buffer::~x11_back_buffer()
{
    release();
    XFreeGC(display_->get(), gc_);
}

bool x11_back_buffer::usable() const
{
    return image_ != nullptr && cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
}

bool x11_back_buffer::renew()
{
    if (usable())
        return true;
    // width_ and height_ are already clamped, so this remakes the image at its current size.
    resize(width_, height_);
    return usable();
}

void x11_back_buffer::resize(int width, int height)
{
    release();
    make(width, height);
}

void x11_back_buffer::present(int x, int y, int width, int height)
{
    // Each edge is clamped to the buffer separately. For example, x = -10 and width = 50 on a
    // 30-wide buffer give left 0 and right 30.
    const int left = std::clamp(x, 0, width_);
    const int top = std::clamp(y, 0, height_);
    const int right = std::clamp(x + width, 0, width_);
    const int bottom = std::clamp(y + height, 0, height_);
    if (target_ == 0 || !usable() || right <= left || bottom <= top)
        return;
    // Cairo's pending drawing must reach memory before convert or the X server reads the pixels.
    cairo_surface_flush(surface_);
    if (format_)
        convert(left, top, right, bottom);
    XPutImage(display_->get(), target_, gc_, image_, left, top, left, top, static_cast<unsigned>(right - left),
              static_cast<unsigned>(bottom - top));
}

void x11_back_buffer::convert(int left, int top, int right, int bottom)
{
    const unsigned char* pixels = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = top; y < bottom; ++y) {
        // The source and destination rows have their own strides; from[x] is the 32-bit cairo
        // pixel at column x.
        const auto* from = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
        char* row = image_->data + static_cast<std::ptrdiff_t>(y) * image_->bytes_per_line;
        switch (image_->bits_per_pixel) {
        case 8:
            for (int x = left; x < right; ++x)
                store<std::uint8_t>(row, x, format_->pixel(from[x], x, y));
            break;
        case 16:
            for (int x = left; x < right; ++x)
                store<std::uint16_t>(row, x, format_->pixel(from[x], x, y));
            break;
        case 32:
            for (int x = left; x < right; ++x)
                store<std::uint32_t>(row, x, format_->pixel(from[x], x, y));
            break;
        default: // packed 24-bit and other rare layouts
            for (int x = left; x < right; ++x)
                XPutPixel(image_, x, y, format_->pixel(from[x], x, y));
            break;
        }
    }
}

void x11_back_buffer::make(int width, int height) noexcept
{
    Display* x = display_->get();
    // A zero or negative size becomes 1, so cairo and XCreateImage always get at least one pixel
    // each way.
    width_ = std::clamp(width, 1, 32767);
    height_ = std::clamp(height, 1, 32767);
    surface_ = image_maker.load(std::memory_order_acquire)(CAIRO_FORMAT_RGB24, width_, height_);
    // surface_ is kept even in its error state so that release destroys it; image_ stays null,
    // which makes usable false.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        return; // no image: not usable
    const auto w = static_cast<unsigned>(width_);
    const auto h = static_cast<unsigned>(height_);
    const auto depth = static_cast<unsigned>(depth_);
    if (!format_) {
        auto* pixels = reinterpret_cast<char*>(cairo_image_surface_get_data(surface_));
        // The XImage shares cairo's memory, with cairo's stride as bytes_per_line, so present
        // copies no pixels here; release must clear data first.
        image_ = XCreateImage(x, visual_, depth, ZPixmap, 0, pixels, w, h, 32,
                              cairo_image_surface_get_stride(surface_));
    } else {
        // With no data and a bytes_per_line of 0, Xlib works out the row length, and converted_ is
        // then sized from it.
        image_ = XCreateImage(x, visual_, depth, ZPixmap, 0, nullptr, w, h, 32, 0);
        if (image_ != nullptr) {
            try {
                converted_.assign(static_cast<std::size_t>(image_->bytes_per_line) * h, 0);
                image_->data = converted_.data();
            } catch (const std::bad_alloc&) {
                // data is still null here, so Xlib frees only the XImage structure.
                XDestroyImage(image_); // without pixels: only the record goes
                image_ = nullptr;
            }
        }
    }
    // Our pixels are in this machine's byte order; Xlib swaps them for a
    // server that wants the other.
    if (image_ != nullptr)
        image_->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
}

void x11_back_buffer::release()
{
    if (image_ != nullptr) {
        // Without this, XDestroyImage would free memory that belongs to cairo or to converted_.
        image_->data = nullptr; // the pixels are cairo's or ours
        XDestroyImage(image_);
        image_ = nullptr;
    }
    // Cleared only after image_ no longer points into it.
    converted_.clear();
    if (surface_ != nullptr) {
        cairo_surface_finish(surface_);
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
    }
}

} // namespace hv1
