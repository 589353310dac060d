#include "ofx_render_rows.h"

#include <algorithm>

#include "ofx_pixels_sse.h"
#include "shared/icomponent.h"

namespace hv1 {

namespace {

// Pixels go through in blocks: a block is converted in, transformed, and
// converted out, so that the conversions of neighbouring pixels overlap
// instead of each waiting on the transform call before it. The block lives
// on the stack; the loop allocates nothing.
constexpr std::int64_t block_pixels = 64;

// The pixel loop for one pair of depths. The conversions are the SSE forms,
// bit for bit the scalar ones of ofx_pixels.h.
template <int In, int Out>
void render_span(const std::uint8_t* in, std::uint8_t* out, std::int64_t x_begin, std::int64_t x_end,
                 std::int64_t y, icomponent_v1& component)
{
    constexpr std::ptrdiff_t in_step = ofx_pixel_bytes(In);
    constexpr std::ptrdiff_t out_step = ofx_pixel_bytes(Out);
    alignas(16) argb_float source[block_pixels];
    alignas(16) argb_float result[block_pixels];
    for (std::int64_t x = x_begin; x < x_end; x += block_pixels) {
        const std::int64_t count = std::min(block_pixels, x_end - x);
        for (std::int64_t k = 0; k < count; ++k)
            _mm_store_ps(&source[k].a, ofx_load_pixel_sse<In>(in + k * in_step));
        for (std::int64_t k = 0; k < count; ++k)
            component.transform_pixel(x + k, y, &source[k], &result[k]);
        for (std::int64_t k = 0; k < count; ++k)
            ofx_store_pixel_sse<Out>(out + k * out_step, _mm_load_ps(&result[k].a));
        in += count * in_step;
        out += count * out_step;
    }
}

using span_function = void (*)(const std::uint8_t*, std::uint8_t*, std::int64_t, std::int64_t, std::int64_t,
                               icomponent_v1&);

template <int In>
span_function span_for_output(int output_depth)
{
    switch (output_depth) {
    case ofx_depth_byte:
        return &render_span<In, ofx_depth_byte>;
    case ofx_depth_short:
        return &render_span<In, ofx_depth_short>;
    case ofx_depth_float:
        return &render_span<In, ofx_depth_float>;
    default:
        return nullptr;
    }
}

span_function span_for(int source_depth, int output_depth)
{
    switch (source_depth) {
    case ofx_depth_byte:
        return span_for_output<ofx_depth_byte>(output_depth);
    case ofx_depth_short:
        return span_for_output<ofx_depth_short>(output_depth);
    case ofx_depth_float:
        return span_for_output<ofx_depth_float>(output_depth);
    default:
        return nullptr;
    }
}

} // namespace

ofx_row_renderer::ofx_row_renderer(const ofx_image_view& source, const ofx_image_view& output,
                                   const OfxRectI& window, icomponent_v1& component)
    : source_(source), output_(output), component_(component), span_(span_for(source.depth, output.depth)),
      window_y1_(window.y1)
{
    const std::int64_t height = std::int64_t{window.y2} - window.y1;
    rows_ = height > 0 ? static_cast<std::size_t>(height) : 0;
    x_begin_ = std::max({std::int64_t{window.x1}, std::int64_t{source.bounds.x1}, std::int64_t{output.bounds.x1}});
    x_end_ = std::min({std::int64_t{window.x2}, std::int64_t{source.bounds.x2}, std::int64_t{output.bounds.x2}});
    y_begin_ = std::max({std::int64_t{window.y1}, std::int64_t{source.bounds.y1}, std::int64_t{output.bounds.y1}});
    y_end_ = std::min({std::int64_t{window.y2}, std::int64_t{source.bounds.y2}, std::int64_t{output.bounds.y2}});
    // Without source pixels or a known pair of depths there is nothing to write.
    if (source.data == nullptr || output.data == nullptr || span_ == nullptr)
        x_end_ = x_begin_;
}

void ofx_row_renderer::render_rows(std::size_t i) const
{
    const std::int64_t y = window_y1_ + static_cast<std::int64_t>(i);
    if (y < y_begin_ || y >= y_end_ || x_begin_ >= x_end_)
        return;
    span_(ofx_pixel_address(source_, x_begin_, y), ofx_pixel_address(output_, x_begin_, y), x_begin_, x_end_, y,
          component_);
}

} // namespace hv1
