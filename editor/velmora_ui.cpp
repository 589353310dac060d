#include "editor/velmora_ui.h"

#include <random>
#include <utility>

#include "editor/action_guard.h"
#include "editor/action_texts.h"
#include "editor/controls/chv_arrow_arc_slider.h"
#include "editor/controls/chv_button.h"
#include "editor/controls/chv_color_wheel_xy_pad.h"
#include "editor/preview/chv_image_preview.h"
#include "editor/random_look.h"
#include "gui/cframe.h"
#include "gui/controls/ccontrol.h"
#include "shared/cparameter_typed.h"
#include "shared/iparameter.h"
#include "shared/window.h"

namespace hv1 {

namespace {

constexpr uid bypass_id{"Global Bypass"};
// Degrees of arrow spread per unit of a linked control's normalised value.
constexpr double linked_arc_spread = 15.0;

std::shared_ptr<cparameter_continuous_v1> continuous_parameter(icomponent_v1& component, std::uint32_t id)
{
    return std::dynamic_pointer_cast<cparameter_continuous_v1>(component.get_parameter(uid::from_value(id)));
}

// Shows a linked control's normalised value on its arc slider.
void spread_linked_arc(const VSTGUI::CControl& control, float normalized)
{
    CHVArrowArcSlider* arc = nullptr;
    if (control.getAttribute(linked_arc_attribute, arc) && arc != nullptr)
        arc->setArrowSpread(static_cast<double>(normalized) * linked_arc_spread);
}

} // namespace

velmora_ui::velmora_ui(std::weak_ptr<icomponent_v1> component) : cview_v1(std::move(component)) {}

velmora_ui::~velmora_ui()
{
    std::vector<VSTGUI::CControl*>().swap(parameter_controls);
    if (frame != nullptr) {
        // Never closed: releasing the last reference takes the tree down.
        forget_frame_views();
        std::exchange(frame, nullptr)->forget();
    }
}

bool velmora_ui::query_interface(const std::string& name, iobject** out)
{
    if (out != nullptr && fnv1a(name) == preview_receiver::ifc_id) {
        *out = static_cast<preview_receiver*>(this);
        return true;
    }
    return cview_v1::query_interface(name, out);
}

bool velmora_ui::open_frame(VSTGUI::CFrame& new_frame)
{
    return window_ && new_frame.open(window_->content_view());
}

void velmora_ui::close()
{
    if (const auto component = component_.lock()) {
        if (const auto bypass = std::dynamic_pointer_cast<cparameter_boolean_v1>(component->get_parameter(bypass_id)))
            bypass->set_value(false, false);
    }
    close_frame();
    cview_v1::close();
}

void velmora_ui::close_frame()
{
    if (frame == nullptr)
        return;
    // Closing may end a gesture, which still reaches the controls.
    frame->close();
    frame = nullptr;
    forget_frame_views();
}

void velmora_ui::forget_frame_views()
{
    preview = nullptr;
    preview_scroll_view = nullptr;
    panel_scroll_view = nullptr;
    inspire_button = nullptr;
    wheel_pads.fill(nullptr);
    parameter_controls.clear();
}

bool velmora_ui::idle()
{
    if (window_)
        window_->pop_pending_messages();
    // The turn may have closed the view: look at the members again.
    if (preview != nullptr)
        preview->update_bitmap();
    if (frame != nullptr && !VSTGUI::CView::kDirtyCallAlwaysOnMainThread)
        frame->invalidateDirtyViews();
    return true;
}

void velmora_ui::valueChanged(VSTGUI::CControl* control)
{
    if (control == nullptr)
        return;
    const auto tag = static_cast<std::uint32_t>(control->getTag());
    const auto component = component_.lock();
    if (!component)
        return;
    const float v = control->getValueNormalized();
    if (const auto parameter = continuous_parameter(*component, tag)) {
        parameter->set_value_normalized(v, false);
        spread_linked_arc(*control, v);
        return;
    }
    if (const auto* pad = dynamic_cast<const CHVColorWheelXYPad*>(control)) {
        write_pad(*component, *pad);
        return;
    }
    // A kick button reports its maximum and then its minimum: one look per click.
    if (control == inspire_button && v > 0.5f)
        inspire_randomize();
}

void velmora_ui::write_pad(icomponent_v1& component, const CHVColorWheelXYPad& control)
{
    for (const CHVColorWheelXYPad* pad : wheel_pads) {
        if (pad == nullptr ||
            (pad->getAngleUid() != control.getAngleUid() && pad->getRadiusUid() != control.getRadiusUid()))
            continue;
        // Angle first: the radius parameter's reaction sees the new angle.
        if (const auto angle = continuous_parameter(component, control.getAngleUid()))
            angle->set_value(pad->getAngle(), false);
        if (const auto radius = continuous_parameter(component, control.getRadiusUid()))
            radius->set_value(pad->getRadius(), false);
        return;
    }
}

void velmora_ui::set_control_from_parameter(std::shared_ptr<iparameter_v1> parameter, bool from_host)
{
    cview_v1::set_control_from_parameter(parameter, from_host);
    if (frame == nullptr || !parameter)
        return;
    bool shown = false;
    if (const auto continuous = std::dynamic_pointer_cast<cparameter_continuous_v1>(parameter))
        shown = show_on_slider(*continuous) || show_on_pad(*continuous);
    // A value from the host that no control shows (the bypass) may change
    // all of the picture.
    if (!shown && from_host)
        frame->invalid();
}

bool velmora_ui::show_on_slider(cparameter_continuous_v1& parameter)
{
    const auto tag = static_cast<std::int32_t>(parameter.get_uid().value());
    for (VSTGUI::CControl* control : parameter_controls) {
        // A control under the user's hand is not moved.
        if (control == nullptr || control->isEditing() || control->getTag() != tag)
            continue;
        const float v = parameter.get_value_normalized();
        // != is also true when either value is NaN.
        if (control->getValueNormalized() != v) {
            control->setValueNormalized(v);
            control->invalid();
        }
        spread_linked_arc(*control, v);
        return true;
    }
    return false;
}

bool velmora_ui::show_on_pad(cparameter_continuous_v1& parameter)
{
    const std::uint32_t id = parameter.get_uid().value();
    for (CHVColorWheelXYPad* pad : wheel_pads) {
        if (pad == nullptr || pad->isEditing())
            continue;
        if (id == pad->getAngleUid()) {
            pad->setAngle(parameter.get_value());
            return true;
        }
        if (id == pad->getRadiusUid()) {
            pad->setRadius(parameter.get_value());
            return true;
        }
    }
    return false;
}

void velmora_ui::controlBeginEdit(VSTGUI::CControl* control)
{
    gesture(control, true);
    cview_v1::controlBeginEdit(control);
}

void velmora_ui::controlEndEdit(VSTGUI::CControl* control)
{
    gesture(control, false);
    cview_v1::controlEndEdit(control);
}

void velmora_ui::gesture(VSTGUI::CControl* control, bool begin)
{
    // Pads and the dice button carry tag -1, which the base does not take
    // for a parameter: they make their undo step here, sliders in the base.
    const auto component = component_.lock();
    if (!component || control == nullptr)
        return;
    if (const auto* pad = dynamic_cast<const CHVColorWheelXYPad*>(control)) {
        if (component->get_parameter(uid::from_value(pad->getAngleUid())) ||
            component->get_parameter(uid::from_value(pad->getRadiusUid())))
            component->save_state(begin);
    } else if (control == inspire_button) {
        component->save_state(begin);
    }
}

void velmora_ui::set_preview_image(image& picture)
{
    if (preview != nullptr)
        preview->set_image(picture);
}

void velmora_ui::show_no_preview()
{
    if (preview != nullptr)
        preview->show_missing();
}

void velmora_ui::inspire_randomize()
{
    const auto component = component_.lock();
    if (!component)
        return;
    const action_alert where{component.get(), window_ ? window_->content_view() : nullptr, language};
    run_action(where, action_texts::random_look_failed, [&] {
        // A new generator for every look.
        std::mt19937 generator(random_look_seed());
        apply_random_look(*component, draw_random_look(generator));
    });
}

} // namespace hv1
