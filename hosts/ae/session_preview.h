#pragma once

// The live preview of one editor session: made once from the host's frames,
// rendered again whenever the component changed.

#include <memory>

#include "shared/icomponent.h"
#include "shared/image.h"

namespace hv1 {

// The session's two float previews, owned by it; the component and the view
// see them through the weak references in the events.
struct session_previews {
    // source from the input frame, result from the output frame (of the
    // input's size). Without such an output frame (the host could not make
    // one) the result gets the source preview's shape.
    session_previews(const image& input, const image& output);

    std::shared_ptr<image> source = std::make_shared<image>();
    std::shared_ptr<image> result = std::make_shared<image>();
};

// One pass of the session: when the component's host reports it dirty,
// rebuild the look (event 5) and render the source preview into the result
// under the render mutex, then hand the result over (event 6, without a
// picture when the frame had no pixels) and end the pass (event 7). True
// when it rendered.
bool render_when_dirty(icomponent_v1& component, const session_previews& previews);

} // namespace hv1
