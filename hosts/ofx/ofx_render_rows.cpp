#include "ofx_render_rows.h"

#include <algorithm>
#include <cstdint>

#include "engine/velmora.h"
#include "ofx_pixels_sse.h"
#include "shared/icomponent.h"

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

template <int In>
void prefetch_source(const std::uint8_t* first, std::int64_t pixels) noexcept
{
    const std::ptrdiff_t bytes = pixels * ofx_pixel_bytes(In);
    for (std::ptrdiff_t offset = 0; offset < bytes; offset += 64)
        _mm_prefetch(reinterpret_cast<const char*>(first + offset), _MM_HINT_T0);
}

// The effect's lookup over a whole block, one call.
struct through_lattice {
    const velmora& effect;

    void operator()(const argb_float* in, argb_float* out, std::int64_t, std::int64_t, std::int64_t count) const
    {
        effect.transform_span(in, out, static_cast<std::size_t>(count));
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

// The pixel loop for one pair of depths and one transform. The conversions
// are the SSE forms, bit for bit the scalar ones of ofx_pixels.h.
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
        for (std::int64_t k = 0; k < count; ++k)
            _mm_store_ps(&source[k].a, ofx_load_pixel_sse<In>(in + k * in_step));
        if (x + prefetch_pixels < x_end)
            prefetch_source<In>(in + prefetch_pixels * in_step, std::min(block_pixels, x_end - x - prefetch_pixels));
        transform(source, result, x, y, count);
        for (std::int64_t k = 0; k < count; ++k) {
            const __m128 pixel = _mm_load_ps(&result[k].a);
            if constexpr (Stream)
                ofx_stream_pixel_float_sse(out + k * out_step, pixel);
            else
                ofx_store_pixel_sse<Out>(out + k * out_step, pixel);
        }
        in += count * in_step;
        out += count * out_step;
    }
}

template <int In, int Out, typename Transform>
void render_row(const std::uint8_t* in, std::uint8_t* out, std::int64_t x_begin, std::int64_t x_end,
                std::int64_t y, const Transform& transform, bool stream)
{
    if constexpr (Out == ofx_depth_float) {
        // Pixels are 16 bytes: when the first is aligned, all of them are.
        if (stream && reinterpret_cast<std::uintptr_t>(out) % 16 == 0) {
            render_blocks<In, Out, true>(in, out, x_begin, x_end, y, transform);
            // Streaming stores are weakly ordered: they must be visible
            // before the row counts as done on another thread.
            _mm_sfence();
            return;
        }
    }
    render_blocks<In, Out, false>(in, out, x_begin, x_end, y, transform);
}

template <int In, int Out, bool Lattice>
void render_span(const std::uint8_t* in, std::uint8_t* out, std::int64_t x_begin, std::int64_t x_end,
                 std::int64_t y, const ofx_row_transform& transform)
{
    if constexpr (Lattice)
        render_row<In, Out>(in, out, x_begin, x_end, y, through_lattice{*transform.effect}, transform.stream);
    else
        render_row<In, Out>(in, out, x_begin, x_end, y, through_component{*transform.component}, transform.stream);
}

using span_function = void (*)(const std::uint8_t*, std::uint8_t*, std::int64_t, std::int64_t, std::int64_t,
                               const ofx_row_transform&);

template <int In, bool Lattice>
span_function span_for_output(int output_depth)
{
    switch (output_depth) {
    case ofx_depth_byte:
        return &render_span<In, ofx_depth_byte, Lattice>;
    case ofx_depth_short:
        return &render_span<In, ofx_depth_short, Lattice>;
    case ofx_depth_float:
        return &render_span<In, ofx_depth_float, Lattice>;
    default:
        return nullptr;
    }
}

template <bool Lattice>
span_function span_for(int source_depth, int output_depth)
{
    switch (source_depth) {
    case ofx_depth_byte:
        return span_for_output<ofx_depth_byte, Lattice>(output_depth);
    case ofx_depth_short:
        return span_for_output<ofx_depth_short, Lattice>(output_depth);
    case ofx_depth_float:
        return span_for_output<ofx_depth_float, Lattice>(output_depth);
    default:
        return nullptr;
    }
}

} // namespace

ofx_row_renderer::ofx_row_renderer(const ofx_image_view& source, const ofx_image_view& output,
                                   const OfxRectI& window, icomponent_v1& component)
    : source_(source), output_(output), window_y1_(window.y1)
{
    transform_.component = &component;
    // velmora's transform_pixel is final: for the effect, its span lookup is
    // the very same transform.
    transform_.effect = dynamic_cast<const velmora*>(&component);
    span_ = transform_.effect != nullptr ? span_for<true>(source.depth, output.depth)
                                         : span_for<false>(source.depth, output.depth);

    const std::int64_t height = std::int64_t{window.y2} - window.y1;
    rows_ = height > 0 ? static_cast<std::size_t>(height) : 0;
    x_begin_ = std::max({std::int64_t{window.x1}, std::int64_t{source.bounds.x1}, std::int64_t{output.bounds.x1}});
    x_end_ = std::min({std::int64_t{window.x2}, std::int64_t{source.bounds.x2}, std::int64_t{output.bounds.x2}});
    y_begin_ = std::max({std::int64_t{window.y1}, std::int64_t{source.bounds.y1}, std::int64_t{output.bounds.y1}});
    y_end_ = std::min({std::int64_t{window.y2}, std::int64_t{source.bounds.y2}, std::int64_t{output.bounds.y2}});
    // Without source pixels or a known pair of depths there is nothing to write.
    if (source.data == nullptr || output.data == nullptr || span_ == nullptr)
        x_end_ = x_begin_;

    if (output.depth == ofx_depth_float && x_end_ > x_begin_ && y_end_ > y_begin_) {
        const auto columns = static_cast<std::uint64_t>(x_end_ - x_begin_);
        const auto rows = static_cast<std::uint64_t>(y_end_ - y_begin_);
        transform_.stream = columns * rows * ofx_pixel_bytes(ofx_depth_float) >= stream_min_bytes;
    }
}

void ofx_row_renderer::render_rows(std::size_t i) const
{
    const std::int64_t y = window_y1_ + static_cast<std::int64_t>(i);
    if (y < y_begin_ || y >= y_end_ || x_begin_ >= x_end_)
        return;
    span_(ofx_pixel_address(source_, x_begin_, y), ofx_pixel_address(output_, x_begin_, y), x_begin_, x_end_, y,
          transform_);
}

} // namespace hv1
