#pragma once

// The row job of the render action: every pixel of the render window that
// lies inside both the source and the output image is read, passed through
// the component's transform and written back. Pixels outside either image are
// left untouched, and the rows and columns outside them are never walked, so
// a window far larger than the images costs no more than the images.

#include <cstddef>
#include <cstdint>

#include "ofx_pixels.h"

namespace hv1 {

class icomponent_v1;
class span_transform;

// What the pixels of a row go through, decided once per render.
struct ofx_row_transform {
    // Every pixel through transform_pixel, with its absolute coordinates.
    icomponent_v1* component = nullptr;
    // Set when the component answers "span_transform": blocks of pixels
    // through its transform_span, the same results without a virtual call
    // per pixel.
    const span_transform* span = nullptr;
    // Float rows that start on a 16-byte boundary are written with streaming
    // stores, which do not read the output into the cache first (only with
    // the vector kernels).
    bool stream = false;
};

class ofx_row_renderer {
public:
    // Decides everything a row needs once: the columns and rows inside both
    // images, the conversion pair and the transform. A source or output depth
    // the shell does not know renders nothing, so the output stays as the
    // host gave it.
    ofx_row_renderer(const ofx_image_view& source, const ofx_image_view& output, const OfxRectI& window,
                     icomponent_v1& component);

    // Rows with pixels to write: those of the window inside both images; 0
    // when there is nothing to write.
    std::size_t row_count() const noexcept { return rows_; }

    // Pixels written per row: the columns of the window inside both images.
    std::size_t row_pixels() const noexcept { return rows_ != 0 ? static_cast<std::size_t>(x_end_ - x_begin_) : 0; }

    // Row i of those (y = the first such row + i). Safe to call from many
    // threads at once for different rows.
    void render_rows(std::size_t i) const;

    // Whether the rows go through the component's span transform (true) or
    // through transform_pixel one pixel at a time (false).
    bool uses_span_lookup() const noexcept { return transform_.span != nullptr; }

    // Whether float rows that start on a 16-byte boundary are streamed.
    bool streams_output() const noexcept { return transform_.stream; }

    // Float output windows of at least this many bytes are streamed to
    // memory: a frame that large leaves the cache before anyone reads it
    // again, while a small tile is better left in the cache for the host.
    static constexpr std::size_t stream_min_bytes = std::size_t{8} << 20;

private:
    using span_function = void (*)(const std::uint8_t* in, std::uint8_t* out, std::int64_t x_begin,
                                   std::int64_t x_end, std::int64_t y, const ofx_row_transform& transform);

    ofx_image_view source_;
    ofx_image_view output_;
    ofx_row_transform transform_;
    span_function span_ = nullptr;
    std::size_t rows_ = 0;
    // Columns [x_begin_, x_end_) and rows [y_begin_, y_end_) lie in the
    // window and in both images.
    std::int64_t x_begin_ = 0;
    std::int64_t x_end_ = 0;
    std::int64_t y_begin_ = 0;
    std::int64_t y_end_ = 0;
};

} // namespace hv1
