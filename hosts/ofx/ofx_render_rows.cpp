#include "ofx_render_rows.h"

#include <algorithm>
#include <cstdint>

#include "ofx_pixel_blocks.h"
#include "shared/icomponent.h"
#include "shared/span_transform.h"

namespace hv1 {

namespace {

// Pixels go through in blocks: a block is converted in, transformed, and
// converted out, so that the conversions of neighbouring pixels overlap
// instead of each waiting on the transform before it. The blocks live on the
// stack; the loop allocates nothing.
constexpr std::int64_t block_pixels = 64;

// The source pixels this far ahead are asked for while a block is being
// transformed, so that the row keeps streaming in from memory meanwhile; the
// lookup is long enough that the hardware's own read-ahead falls behind.
constexpr std::int64_t prefetch_pixels = 2 * block_pixels;

// The component's span transform over a whole block, one call.
struct through_span {
    const span_transform& span;

    void operator()(const argb_float* in, argb_float* out, std::int64_t, std::int64_t, std::int64_t count) const
    {
        span.transform_span(in, out, static_cast<std::size_t>(count));
    }
};

// Any other component: its transform_pixel for each pixel, with the pixel's
// absolute coordinates.
struct through_component {
    icomponent_v1& component;

    void operator()(const argb_float* in, argb_float* out, std::int64_t x, std::int64_t y, std::int64_t count) const
    {
        for (std::int64_t k = 0; k < count; ++k)
            component.transform_pixel(x + k, y, &in[k], &out[k]);
    }
};

// The pixel loop for one pair of depths and one transform, on the block
// conversions of the build's kernel form.
template <int In, int Out, bool Stream, typename Transform>
void render_blocks(const std::uint8_t* in, std::uint8_t* out, std::int64_t x_begin, std::int64_t x_end,
                   std::int64_t y, const Transform& transform)
{
    constexpr std::ptrdiff_t in_step = ofx_pixel_bytes(In);
    constexpr std::ptrdiff_t out_step = ofx_pixel_bytes(Out);
    alignas(16) argb_float source[block_pixels];
    alignas(16) argb_float result[block_pixels];
    for (std::int64_t x = x_begin; x < x_end; x += block_pixels) {
        const std::int64_t count = std::min(block_pixels, x_end - x);
        ofx_load_block<In>(in, source, count);
        if (x + prefetch_pixels < x_end)
            ofx_prefetch(in + prefetch_pixels * in_step,
                         std::min(block_pixels, x_end - x - prefetch_pixels) * in_step);
        transform(source, result, x, y, count);
        ofx_store_block<Out, Stream>(out, result, count);
        in += count * in_step;
        out += count * out_step;
    }
}

template <int In, int Out, typename Transform>
void render_row(const std::uint8_t* in, std::uint8_t* out, std::int64_t x_begin, std::int64_t x_end,
                std::int64_t y, const Transform& transform, bool stream)
{
    if constexpr (Out == ofx_depth_float && ofx_can_stream) {
        // Pixels are 16 bytes: when the first is aligned, all of them are.
        if (stream && reinterpret_cast<std::uintptr_t>(out) % 16 == 0) {
            render_blocks<In, Out, true>(in, out, x_begin, x_end, y, transform);
            ofx_end_streaming();
            return;
        }
    }
    render_blocks<In, Out, false>(in, out, x_begin, x_end, y, transform);
}

template <int In, int Out, bool Span>
void render_span(const std::uint8_t* in, std::uint8_t* out, std::int64_t x_begin, std::int64_t x_end,
                 std::int64_t y, const ofx_row_transform& transform)
{
    if constexpr (Span)
        render_row<In, Out>(in, out, x_begin, x_end, y, through_span{*transform.span}, transform.stream);
    else
        render_row<In, Out>(in, out, x_begin, x_end, y, through_component{*transform.component}, transform.stream);
}

using span_function = void (*)(const std::uint8_t*, std::uint8_t*, std::int64_t, std::int64_t, std::int64_t,
                               const ofx_row_transform&);

template <int In, bool Span>
span_function span_for_output(int output_depth)
{
    switch (output_depth) {
    case ofx_depth_byte:
        return &render_span<In, ofx_depth_byte, Span>;
    case ofx_depth_short:
        return &render_span<In, ofx_depth_short, Span>;
    case ofx_depth_float:
        return &render_span<In, ofx_depth_float, Span>;
    default:
        return nullptr;
    }
}

template <bool Span>
span_function span_for(int source_depth, int output_depth)
{
    switch (source_depth) {
    case ofx_depth_byte:
        return span_for_output<ofx_depth_byte, Span>(output_depth);
    case ofx_depth_short:
        return span_for_output<ofx_depth_short, Span>(output_depth);
    case ofx_depth_float:
        return span_for_output<ofx_depth_float, Span>(output_depth);
    default:
        return nullptr;
    }
}

} // namespace

ofx_row_renderer::ofx_row_renderer(const ofx_image_view& source, const ofx_image_view& output,
                                   const OfxRectI& window, icomponent_v1& component)
    : source_(source), output_(output)
{
    transform_.component = &component;
    transform_.span = find_span_transform(component);
    span_ = transform_.span != nullptr ? span_for<true>(source.depth, output.depth)
                                       : span_for<false>(source.depth, output.depth);

    // 64-bit: the bounds of a window and of two images may span all of int.
    x_begin_ = std::max({std::int64_t{window.x1}, std::int64_t{source.bounds.x1}, std::int64_t{output.bounds.x1}});
    x_end_ = std::min({std::int64_t{window.x2}, std::int64_t{source.bounds.x2}, std::int64_t{output.bounds.x2}});
    y_begin_ = std::max({std::int64_t{window.y1}, std::int64_t{source.bounds.y1}, std::int64_t{output.bounds.y1}});
    y_end_ = std::min({std::int64_t{window.y2}, std::int64_t{source.bounds.y2}, std::int64_t{output.bounds.y2}});
    // Without source pixels or a known pair of depths there is nothing to write.
    if (source.data == nullptr || output.data == nullptr || span_ == nullptr || x_end_ <= x_begin_ ||
        y_end_ <= y_begin_)
        return;
    rows_ = static_cast<std::size_t>(y_end_ - y_begin_);

    if (ofx_can_stream && output.depth == ofx_depth_float) {
        const auto columns = static_cast<std::uint64_t>(x_end_ - x_begin_);
        transform_.stream = columns * rows_ * ofx_pixel_bytes(ofx_depth_float) >= stream_min_bytes;
    }
}

void ofx_row_renderer::render_rows(std::size_t i) const
{
    if (i >= rows_)
        return;
    const std::int64_t y = y_begin_ + static_cast<std::int64_t>(i);
    span_(ofx_pixel_address(source_, x_begin_, y), ofx_pixel_address(output_, x_begin_, y), x_begin_, x_end_, y,
          transform_);
}

} // namespace hv1
