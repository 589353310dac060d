#include "ofx_editor_session.h"

#include "shared/log.h"

namespace hv1 {

bool editor_format_for_depth(int depth, image_format& format)
{
    switch (depth) {
    case ofx_depth_byte:
        format = image_format_rgba8;
        return true;
    case ofx_depth_short:
        format = image_format_rgba16;
        return true;
    case ofx_depth_float:
        format = image_format_rgba_float;
        return true;
    default:
        return false;
    }
}

std::shared_ptr<image> editor_source_image(const ofx_image_view& source)
{
    image_format format = image_format_none;
    if (!editor_format_for_depth(source.depth, format))
        return nullptr;
    auto picture = std::make_shared<image>();
    const std::int64_t width = std::int64_t{source.bounds.x2} - source.bounds.x1;
    const std::int64_t height = std::int64_t{source.bounds.y2} - source.bounds.y1;
    if (source.data == nullptr || width <= 0 || height <= 0) {
        picture->format = format;
        return picture; // no pixels to show
    }
    const std::ptrdiff_t step = source.row_bytes;
    picture->width = static_cast<std::uint64_t>(width);
    picture->height = static_cast<std::uint64_t>(height);
    picture->format = format;
    picture->owns_data = false;
    if (step > 0) {
        // Row y1 (the bottom row) comes first in memory.
        picture->data = source.data;
        picture->row_bytes = static_cast<std::uint64_t>(step);
        picture->flipped = 1;
    } else {
        // Rows run downwards in memory: the top row has the lowest address.
        picture->data = source.data + static_cast<std::ptrdiff_t>(height - 1) * step;
        picture->row_bytes = static_cast<std::uint64_t>(-step);
        picture->flipped = 0;
    }
    return picture;
}

void run_editor_session(const std::shared_ptr<icomponent_v1>&, const std::shared_ptr<ihost_v1>&,
                        const std::shared_ptr<image>&)
{
    log("No editor available.");
}

} // namespace hv1
