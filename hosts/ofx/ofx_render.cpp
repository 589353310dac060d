// The render action: parameters from the host at the frame's time, the
// editor when the user asked for it, then every window pixel through the
// component's lattice, rows in parallel.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>

#include "ofx_actions.h"
#include "ofx_editor_session.h"
#include "ofx_instances.h"
#include "ofx_params_sync.h"
#include "ofx_pending_writes.h"
#include "ofx_render_rows.h"
#include "ofx_shell_state.h"
#include "shared/dispatch.h"
#include "shared/icomponent.h"
#include "shared/log.h"

namespace hv1 {

namespace {

// Thrown when an image cannot be had or the window is empty; the render
// action turns it into a status that depends on whether the host is aborting.
struct NoImageEx {};

// A fetched clip image, given back to the host when the scope ends however
// it ends.
class fetched_image {
public:
    fetched_image() = default;
    fetched_image(const fetched_image&) = delete;
    fetched_image& operator=(const fetched_image&) = delete;
    ~fetched_image()
    {
        if (handle_ != nullptr)
            gHostSuites.image_effect->clipReleaseImage(handle_);
    }

    // False when the host has no image of the clip at that time.
    bool fetch(OfxImageEffectHandle instance, const char* clip_name, double time)
    {
        OfxImageClipHandle clip = nullptr;
        if (gHostSuites.image_effect->clipGetHandle(instance, clip_name, &clip, nullptr) != kOfxStatOK)
            return false;
        return gHostSuites.image_effect->clipGetImage(clip, time, nullptr, &handle_) == kOfxStatOK &&
               handle_ != nullptr;
    }

    OfxPropertySetHandle handle() const { return handle_; }

private:
    OfxPropertySetHandle handle_ = nullptr;
};

// Depth, bounds, data and row distance of a fetched image. Without a row
// bytes property the rows are taken as packed at the bounds' width.
ofx_image_view read_image_view(OfxPropertySetHandle image)
{
    const OfxPropertySuiteV1& p = *gHostSuites.property;
    ofx_image_view view;
    char* depth = nullptr;
    if (p.propGetString(image, kOfxImageEffectPropPixelDepth, 0, &depth) == kOfxStatOK)
        view.depth = ofx_depth_from_name(depth);
    // Rows are read and written as four channels a pixel. An image of other
    // components keeps no depth, so that, like one of an unknown depth,
    // nothing reads or writes it: its rows are shorter than ours.
    char* components = nullptr;
    if (p.propGetString(image, kOfxImageEffectPropComponents, 0, &components) != kOfxStatOK || components == nullptr ||
        std::strcmp(components, kOfxImageComponentRGBA) != 0) {
        log("Unsupported image components: {0}", components != nullptr ? components : "none");
        view.depth = ofx_depth_none;
    }
    int bounds[4] = {0, 0, 0, 0};
    if (p.propGetIntN(image, kOfxImagePropBounds, 4, bounds) == kOfxStatOK)
        view.bounds = {bounds[0], bounds[1], bounds[2], bounds[3]};
    else
        view.bounds = {0, 0, 0, 0};
    void* data = nullptr;
    if (p.propGetPointer(image, kOfxImagePropData, 0, &data) == kOfxStatOK)
        view.data = static_cast<std::uint8_t*>(data);
    int row_bytes = 0;
    if (p.propGetInt(image, kOfxImagePropRowBytes, 0, &row_bytes) == kOfxStatOK)
        view.row_bytes = row_bytes;
    else
        view.row_bytes = static_cast<std::ptrdiff_t>(std::int64_t{view.bounds.x2} - view.bounds.x1) *
                         ofx_pixel_bytes(view.depth);
    return view;
}

// The rows go to the worker pool in bands of whole rows with at least
// band_pixels pixels each: a small window (a tile, a thumbnail) is one band
// that the calling thread renders alone, since waking the workers would cost
// more than its pixels; a large one still has hundreds of bands to share out.
struct row_bands {
    static constexpr std::size_t band_pixels = 4096;

    explicit row_bands(const ofx_row_renderer& renderer)
        : rows(std::max<std::size_t>(1, band_pixels / std::max<std::size_t>(1, renderer.row_pixels()))),
          count((renderer.row_count() + rows - 1) / rows)
    {
    }

    std::size_t rows;  // rows per band; the last band may have fewer
    std::size_t count; // bands
};

// "Open GUI" was pressed: run the editor on the source frame, then hand what
// it changed and the state to the host.
void serve_editor_request(OfxImageEffectHandle instance, ofx_instance_data& data,
                          const std::shared_ptr<icomponent_v1>& component, const fetched_image& source, double time)
{
    if (const auto host = component->get_host()) {
        if (const auto picture = editor_source_image(read_image_view(source.handle())))
            run_editor_session(component, host, picture);
        else
            log("Unsupported source image type!");
    }
    write_back_editor_changes(instance, data, component, time);
}

OfxStatus render_frame(OfxImageEffectHandle instance, OfxPropertySetHandle in_args, ofx_instance_data& data,
                       const std::shared_ptr<icomponent_v1>& component)
{
    const OfxPropertySuiteV1& p = *gHostSuites.property;
    double time = 0.0;
    p.propGetDouble(in_args, kOfxPropTime, 0, &time);
    int window[4] = {0, 0, 0, 0};
    p.propGetIntN(in_args, kOfxImageEffectPropRenderWindow, 4, window);

    retry_pending_writes(instance, data, component);
    SetAllParamsToComponent(instance, component, time);

    // Declared output first: the source is given back first.
    fetched_image output;
    fetched_image source;
    if (!output.fetch(instance, kOfxImageEffectOutputClipName, time) ||
        !source.fetch(instance, kOfxImageEffectSimpleSourceClipName, time))
        throw NoImageEx{};

    if (data.open_gui.exchange(false))
        serve_editor_request(instance, data, component, source, time);

    const std::int64_t width = std::int64_t{window[2]} - window[0];
    const std::int64_t height = std::int64_t{window[3]} - window[1];
    if (width <= 0 || height <= 0)
        throw NoImageEx{};

    const ofx_image_view source_view = read_image_view(source.handle());
    const ofx_image_view output_view = read_image_view(output.handle());

    log("Notify event_render_setup");
    component->notify(event{event_render_setup, invalid_id, {}, {}});

    const std::uint32_t code = static_cast<std::uint32_t>(height) * 65536u +
                               (static_cast<std::uint32_t>(width) % 32768u) * 2u + 1u;
    log("OFX Render {0} {1} {2} ", width, height, code);

    const ofx_row_renderer renderer(source_view, output_view, {window[0], window[1], window[2], window[3]},
                                    *component);
    const row_bands bands(renderer);
    dispatch_apply(bands.count, [&renderer, &bands](std::size_t band) {
        const std::size_t end = std::min(renderer.row_count(), (band + 1) * bands.rows);
        for (std::size_t i = band * bands.rows; i < end; ++i)
            renderer.render_rows(i);
    });

    log("Notify event_render");
    component->notify(event{event_render, invalid_id, {}, {}});
    log("Notify event_render_setdown");
    component->notify(event{event_render_setdown, invalid_id, {}, {}});
    return kOfxStatOK;
}

} // namespace

OfxStatus Render(OfxImageEffectHandle instance, OfxPropertySetHandle in_args)
{
    OfxPropertySetHandle props = nullptr;
    if (gHostSuites.image_effect->getPropertySet(instance, &props) != kOfxStatOK || props == nullptr)
        return kOfxStatFailed;
    void* data = nullptr;
    if (gHostSuites.property->propGetPointer(props, kOfxPropInstanceData, 0, &data) != kOfxStatOK ||
        data == nullptr)
        return kOfxStatFailed;
    // The instance data is the token itself, so nothing is read through it.
    const std::uint64_t token = token_of_instance_data(data);
    // A copy: a DestroyInstance meanwhile cannot release what this render uses.
    const auto entry = instance_map().find(token);
    if (!entry) {
        log("Component not found! Token was {0}", token);
        return kOfxStatFailed;
    }
    if (!entry->component || !entry->data)
        return kOfxStatFailed;

    try {
        return render_frame(instance, in_args, *entry->data, entry->component);
    } catch (const NoImageEx&) {
        return gHostSuites.image_effect->abort(instance) != 0 ? kOfxStatOK : kOfxStatFailed;
    } catch (const std::bad_alloc& e) {
        log("Exception: {0}", e.what());
        return kOfxStatErrMemory;
    } catch (const std::exception& e) {
        log("Exception: {0}", e.what());
        return kOfxStatFailed;
    }
}

} // namespace hv1
