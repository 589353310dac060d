#pragma once

// The live preview of one editor session: made from the host's frames,
// rendered again whenever the component changed.

#include <memory>

#include "shared/icomponent.h"
#include "shared/image.h"

namespace hv1 {

// The session's two float previews, owned by it; the component and the view
// see them through the weak references in the events.
class session_previews {
public:
    // input and output stay valid for the session; nothing is made yet.
    session_previews(const image& input, const image& output) noexcept;

    // Makes the previews unless they are made: source from the input frame,
    // result from the output frame (of the input's size). Without such an
    // output frame (the host could not make one) the result gets the source
    // preview's shape. Throws std::bad_alloc when the memory runs out; the
    // previews are then not made, and the next call tries again.
    void make();

    std::shared_ptr<image> source = std::make_shared<image>();
    std::shared_ptr<image> result = std::make_shared<image>();

private:
    const image& input_;
    const image& output_;
    bool made_ = false;
};

enum class preview_pass {
    unchanged, // the component had not changed
    rendered,
    failed, // out of memory: there is no preview until the next change
};

// One pass of the session: when the component's host reports it dirty,
// make the previews if they are not made yet, rebuild the look (event 5)
// and render the source preview into the result under the render mutex,
// then hand the result over (event 6, without a picture when the frame had
// no pixels) and end the pass (event 7). A pass that runs out of memory
// still takes the change up (event 5 clears the dirty flag): the next change
// tries again.
preview_pass render_when_dirty(icomponent_v1& component, session_previews& previews);

} // namespace hv1
