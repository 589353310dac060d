#pragma once

// The row job of the render action: every pixel of one render-window row
// that lies inside both the source and the output image is read, passed
// through the component's transform_pixel and written back. Pixels outside
// either image are left untouched.

#include <cstddef>
#include <cstdint>

#include "ofx_pixels.h"

namespace hv1 {

class icomponent_v1;

class ofx_row_renderer {
public:
    // Decides everything a row needs once: the columns and rows inside both
    // images and the conversion pair. A source or output depth the shell does
    // not know renders nothing, so the output stays as the host gave it.
    ofx_row_renderer(const ofx_image_view& source, const ofx_image_view& output, const OfxRectI& window,
                     icomponent_v1& component);

    // Rows of the render window, 0 for an empty window.
    std::size_t row_count() const noexcept { return rows_; }

    // Row i of the render window (y = window y1 + i). Safe to call from many
    // threads at once for different rows.
    void render_rows(std::size_t i) const;

private:
    using span_function = void (*)(const std::uint8_t* in, std::uint8_t* out, std::int64_t x_begin,
                                   std::int64_t x_end, std::int64_t y, icomponent_v1& component);

    ofx_image_view source_;
    ofx_image_view output_;
    icomponent_v1& component_;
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
