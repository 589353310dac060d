#pragma once

// The row job of the render action: every pixel of one render-window row
// that lies inside both the source and the output image is read, passed
// through the component's transform and written back. Pixels outside either
// image are left untouched.

#include <cstddef>
#include <cstdint>

#include "ofx_pixels.h"

namespace hv1 {

class icomponent_v1;
class velmora;

// What the pixels of a row go through, decided once per render.
struct ofx_row_transform {
    // Every pixel through transform_pixel, with its absolute coordinates.
    icomponent_v1* component = nullptr;
    // Set when the component is the effect itself: blocks of pixels through
    // its transform_span, the same lookup without a virtual call per pixel.
    const velmora* effect = nullptr;
    // Float rows that start on a 16-byte boundary are written with streaming
    // stores, which do not read the output into the cache first.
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

    // Rows of the render window, 0 for an empty window.
    std::size_t row_count() const noexcept { return rows_; }

    // Row i of the render window (y = window y1 + i). Safe to call from many
    // threads at once for different rows.
    void render_rows(std::size_t i) const;

    // Whether the rows go through the effect's span lookup (true) or through
    // transform_pixel one pixel at a time (false).
    bool uses_span_lookup() const noexcept { return transform_.effect != nullptr; }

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
    std::int64_t window_y1_ = 0;
    std::size_t rows_ = 0;
    // Columns [x_begin_, x_end_) and rows [y_begin_, y_end_) lie in the
    // window and in both images.
    std::int64_t x_begin_ = 0;
    std::int64_t x_end_ = 0;
    std::int64_t y_begin_ = 0;
    std::int64_t y_end_ = 0;
};

} // namespace hv1
