#include "hosts/ae/session_preview.h"

#include <mutex>

#include "hosts/ae/instance_registry.h"
#include "hosts/ae/preview_image.h"
#include "shared/transform_image.h"
#include "shared/ihost.h"

namespace hv1 {

session_previews::session_previews(const image& input, const image& output)
{
    make_preview_image(*source, input);
    make_preview_image(*result, output);
    if (result->width != source->width || result->height != source->height)
        make_preview_image(*result, *source);
}

bool render_when_dirty(icomponent_v1& component, const session_previews& previews)
{
    const std::shared_ptr<ihost_v1> host = component.get_host();
    if (!host || !host->component_is_dirty())
        return false;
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
    return true;
}

} // namespace hv1
