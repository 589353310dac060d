/*
 * Runs one editor session in the order a host uses. The constructor makes the effect component,
 * initializes it with a host adapter and takes its editor view. apply then sets parameters, open
 * puts the view in a window, begins the modal session and fetches the frame from the installed
 * editor_frames_factory, and pass renders the chart preview when needed before idling. The
 * destructor undoes these steps in reverse order.
 */
#include "editor_picture/host_session.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "chart/colour_chart.h"
#include "editor/preview/chv_scroll_view.h"
#include "editor/preview/chv_scroll_view_content_view.h"
#include "editor_picture/editor_frames.h"
#include "engine/effect_factory.h"
#include "gui/platform/headless_frame.h"
#include "shared/chost.h"
#include "shared/event.h"
#include "shared/iparameter.h"
#include "shared/transform_image.h"

namespace hv1::editor_picture {

namespace {

// Each name must be a parameter name of the effect, or apply fails on it.
const std::array<parameter_setting, 6> chart_look_settings{{
    {"Master Hue", 210.f},
    {"Master Chroma", 25.f},
    {"Sky Strength", 60.f},
    {"Greenery Strength", 40.f},
    {"Film Contrast Strength", 50.f},
    {"Skin Tone Strength", 30.f},
}};

event plain_event(event_type type)
{
    // Events other than the render event carry no images, only their type and an invalid id.
    return event{type, invalid_id, {}, {}};
}

} // namespace

std::span<const parameter_setting> chart_look()
{
    return chart_look_settings;
}

host_session::host_session()
    : component_(make_effect_component())
    , source_(chart::make_chart_image(preview_width, preview_height))
    , result_(chart::make_argb_float_image(preview_width, preview_height))
{
    // The component is initialized before its view is asked for, with an adapter that holds the
    // component itself.
    component_->initialize(std::make_shared<chost_v1>(component_));
    view_ = component_->create_view();
    if (!view_)
        throw std::runtime_error("the effect hands out no editor view: none is registered");
}

host_session::~host_session()
{
    // The view may never have opened when open failed, so it is closed only when it is open.
    if (view_ && view_->is_open())
        view_->close();
    // window_ is set only after the view accepted the window, so end_modal matches a begin_modal
    // that really ran.
    if (window_)
        window_->end_modal();
    // The frame reference is dropped first, then the view, and only then is the component
    // terminated.
    frame_ = nullptr;
    view_.reset();
    component_->terminate();
}

bool host_session::apply(std::span<const parameter_setting> settings, std::string& error)
{
    for (const parameter_setting& setting : settings) {
        const std::shared_ptr<iparameter_v1> parameter = component_->get_parameter(setting.name);
        if (!parameter) {
            error = "the effect has no parameter \"" + setting.name + "\"";
            return false;
        }
        // The whole record is read back and only value.f is replaced, so its other fields keep the
        // values the parameter had.
        param_value record = parameter->get_param_value();
        record.value.f = setting.value;
        parameter->set_param_value(record, true);
    }
    return true;
}

rect host_session::window_rect() const
{
    const view_size size = view_->get_rect();
    return rect{0, 0, size.width, size.height};
}

bool host_session::open(std::shared_ptr<window> w)
{
    // On failure window_ stays unset, so the destructor ends no modal session.
    if (!w || !view_->open(w))
        return false;
    window_ = std::move(w);
    window_->begin_modal();
    // Returns null when the factory recorded no frame for this content view, which makes open
    // return false.
    frame_ = use_editor_frames_factory().frame_in(window_->content_view());
    return frame_ != nullptr;
}

void host_session::pass()
{
    // The first pass always renders; later passes render only when the host reports the component
    // dirty.
    if (!rendered_ || component_->get_host()->component_is_dirty()) {
        render_preview();
        rendered_ = true;
    }
    component_->idle();
    view_->idle();
}

bool host_session::preview_missing() const
{
    if (!frame_)
        return false;
    // Looks among the frame's top-level views for a scroll view whose first child is the preview
    // content, and asks that content for its missing notice.
    for (std::uint32_t i = 0; i < frame_->getNbViews(); ++i)
        if (const auto* scroll = dynamic_cast<const CHVScrollView*>(frame_->getView(i)))
            if (const auto* content = dynamic_cast<const CHVScrollViewContentView*>(scroll->getView(0)))
                if (content->get_missing_notice() != nullptr)
                    return true;
    return false;
}

void host_session::render_preview()
{
    const std::shared_ptr<ihost_v1> host = component_->get_host();
    // The render event sits between set-up and set-down and carries the chart as source and the
    // effect's output as result.
    host->notify(plain_event(event_render_setup));
    transform_image(*component_, *source_, *result_);
    host->notify(event{event_render, invalid_id, source_, result_});
    host->notify(plain_event(event_render_setdown));
}

VSTGUI::SharedPointer<VSTGUI::CBitmap> render_headless(VSTGUI::CFrame& frame, double scale)
{
    // Any platform frame other than a headless one gives null.
    auto* platform = dynamic_cast<VSTGUI::HeadlessPlatformFrame*>(frame.getPlatformFrame());
    if (platform == nullptr)
        return nullptr;
    return VSTGUI::SharedPointer<VSTGUI::CBitmap>(platform->render(true, scale));
}

} // namespace hv1::editor_picture
