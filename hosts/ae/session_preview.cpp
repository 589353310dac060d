/*
 * Keeps an editor session's source and result float previews and renders the one into the other
 * when the component's host reports a change: make builds the previews once from the host's
 * frames, then render_when_dirty sends the set-up, render and set-down events around
 * transform_image.
 */
#include "hosts/ae/session_preview.h"

#include <mutex>
#include <new>

#include "hosts/ae/instance_registry.h"
#include "hosts/ae/preview_image.h"
#include "shared/ihost.h"
#include "shared/log.h"
#include "shared/transform_image.h"

namespace hv1 {

session_previews::session_previews(const image& input, const image& output) noexcept : input_(input), output_(output)
{
}

void session_previews::make()
{
    if (made_)
        return;
    // made_ is set only after all three steps, so a bad_alloc in any of them leaves the next call
    // to rebuild every preview.
    make_preview_image(*source, input_);
    make_preview_image(*result, output_);
    if (result->width != source->width || result->height != source->height)
        make_preview_image(*result, *source);
    made_ = true;
}

preview_pass render_when_dirty(icomponent_v1& component, session_previews& previews)
{
    const std::shared_ptr<ihost_v1> host = component.get_host();
    if (!host || !host->component_is_dirty())
        return preview_pass::unchanged;
    try {
        previews.make();
        {
            // Threaded renders of this instance read the look under this lock.
            const std::lock_guard lock(render_mutex());
            host->notify(event{event_render_setup, invalid_id, previews.source, {}});
            transform_image(component, *previews.source, *previews.result);
        }
        const bool has_pixels = previews.result->data != nullptr;
        host->notify(event{event_render, invalid_id, previews.source,
                           has_pixels ? std::weak_ptr<image>(previews.result) : std::weak_ptr<image>()});
        host->notify(event{event_render_setdown, invalid_id, {}, {}});
        return preview_pass::rendered;
    } catch (const std::bad_alloc&) {
        log_noexcept("Preview cannot be made: out of memory.");
    }
    // Only std::bad_alloc is caught; any other exception from make, the events or transform_image
    // leaves the function.
    try {
        const std::lock_guard lock(render_mutex());
        host->notify(event{event_render_setup, invalid_id, {}, {}});
    } catch (const std::bad_alloc&) {
        // Still dirty: the next pass tries again.
    }
    return preview_pass::failed;
}

} // namespace hv1
