/*
 * Runs a component over a float preview, one dispatched task per row. render_preview checks the
 * job with fits, then copies it with the component's span transform, if it has one, so each row
 * goes through transform_span in one call and otherwise through transform_pixel pixel by pixel.
 */
#include "hosts/ae/preview_render.h"

#include "shared/dispatch.h"

namespace hv1 {

namespace {

bool fits(const preview_render_job& job)
{
    // The result must be at least as large as the source, since row y writes source-width pixels
    // into the result's row y.
    return job.source != nullptr && job.result != nullptr && job.component != nullptr &&
           job.source->format == image_format_argb_float && job.result->format == image_format_argb_float &&
           job.source->data != nullptr && job.result->data != nullptr && job.result->width >= job.source->width &&
           job.result->height >= job.source->height;
}

} // namespace

void render_preview_row(const preview_render_job& job, std::uint64_t y)
{
    // Format 3 lays a pixel out as four floats a, r, g, b: an argb_float.
    const auto* in = reinterpret_cast<const argb_float*>(job.source->row(y));
    auto* out = reinterpret_cast<argb_float*>(job.result->row(y));
    const std::uint64_t width = job.source->width;
    if (job.span != nullptr) {
        job.span->transform_span(in, out, width);
        return;
    }
    for (std::uint64_t x = 0; x < width; ++x)
        job.component->transform_pixel(static_cast<std::int64_t>(x), static_cast<std::int64_t>(y), &in[x], &out[x]);
}

void render_preview(const preview_render_job& job)
{
    if (!fits(job))
        return;
    preview_render_job rows = job;
    rows.span = find_span_transform(*job.component);
    dispatch_apply(static_cast<std::size_t>(job.source->height),
                   [&rows](std::size_t y) { render_preview_row(rows, y); });
}

} // namespace hv1
