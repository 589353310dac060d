#pragma once

// The live preview of an editor session: the source preview through the
// component's pixel transform into the result preview.

#include <cstdint>

#include "shared/icomponent.h"
#include "shared/image.h"
#include "shared/span_transform.h"

namespace hv1 {

// The arguments of one preview render, shared by its row tasks.
struct preview_render_job {
    const image* source; // float ARGB (format 3)
    image* result;       // float ARGB, at least as large as source
    icomponent_v1* component;
    // The component's span transform, looked up once by render_preview.
    const span_transform* span = nullptr;
};

// Row y of the source through the component into the result, each image's
// row read by its own row order: through the job's span transform when it
// has one (the same bits as transform_pixel), else transform_pixel per pixel.
void render_preview_row(const preview_render_job& job, std::uint64_t y);

// Every row, in one synchronous parallel loop, with the component's span
// transform when it offers one. Sizes or formats that do not fit render
// nothing.
void render_preview(const preview_render_job& job);

} // namespace hv1
