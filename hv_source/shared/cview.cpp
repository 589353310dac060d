#include "shared/cview.h"

#include <algorithm>
#include <utility>

#include "gui/controls/ccontrol.h"
#include "gui/platform/iplatformfactory.h"
#include "shared/ihost.h"
#include "shared/iparameter.h"
#include "shared/iutils.h"
#include "shared/log.h"

namespace hv1 {

view_size editor_size(int screen_width, int screen_height)
{
    const double width = std::max(1024.0, 0.9 * static_cast<double>(screen_width));
    const auto whole_width = static_cast<std::int32_t>(width);
    if (whole_width < 1280)
        return {whole_width, 528};
    const double height = std::min(0.9 * static_cast<double>(screen_height), whole_width * 0.5344129554655871);
    return {whole_width, static_cast<std::int32_t>(height)};
}

cview_v1::cview_v1(std::weak_ptr<icomponent_v1> component) : component_(std::move(component)) {}

cview_v1::~cview_v1()
{
    listeners_.clear();
    close_window();
}

bool cview_v1::query_interface(const std::string& name, iobject** out)
{
    return query_by_id(this, ifc_id, name, out);
}

view_size cview_v1::get_rect() const
{
    void* host_window = nullptr;
    if (const auto component = component_.lock())
        if (const auto host = component->get_host())
            host->get_host_window(&host_window);
    int screen_width = 0;
    int screen_height = 0;
    iutils::get_instance()->get_screen_dimensions(host_window, screen_width, screen_height);
    return editor_size(screen_width, screen_height);
}

bool cview_v1::open(std::shared_ptr<window> native_window)
{
    if (is_open() || !native_window || native_window->content_view() == nullptr) {
        log("Cannot open GUI window.");
        return false;
    }
    window_ = std::move(native_window);
    // The editor opens its frame in the window's content view: frames must
    // be native ones from now on, made by whichever factory the platform's
    // gui layer provides.
    VSTGUI::useNativePlatformFactory();
    shows_nothing_ = false;
    try {
        init_view();
    } catch (...) {
        // Not opened: the window goes, and no listener of the view stays.
        cview_v1::close();
        throw;
    }
    if (shows_nothing_) {
        cview_v1::close();
        log("Cannot open GUI window.");
        return false;
    }
    update_controls(false);
    if (const auto component = component_.lock()) {
        component->save_cancel_state();
        component->flush_state_stack();
    }
    return true;
}

void cview_v1::close()
{
    listeners_.clear();
    close_window();
}

void cview_v1::cannot_show()
{
    shows_nothing_ = true;
}

void cview_v1::close_window()
{
    if (window_)
        window_->close();
}

bool cview_v1::is_open()
{
    return window_ && window_->content_view() != nullptr && window_->is_open();
}

bool cview_v1::is_editing()
{
    return editing_;
}

bool cview_v1::idle()
{
    if (window_)
        window_->pop_pending_messages();
    return true;
}

void cview_v1::init_view() {}

void cview_v1::set_control_from_parameter(std::shared_ptr<iparameter_v1> parameter, bool from_host)
{
    if (!is_open())
        return;
    // A listener may unregister itself (or another one) while it is told:
    // go on from the next address instead of holding an iterator.
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        iparameter_change_listener_v1* listener = *it;
        listener->parameter_changed(parameter, from_host);
        it = listeners_.upper_bound(listener);
    }
}

void cview_v1::update_controls(bool from_host)
{
    const auto component = component_.lock();
    if (!component)
        return;
    for (int i = 0; i < component->get_parameter_count(); ++i)
        set_control_from_parameter(component->get_parameter(i), from_host);
}

void cview_v1::register_parameter_change_listener(iparameter_change_listener_v1* listener)
{
    listeners_.insert(listener);
}

void cview_v1::unregister_parameter_change_listener(iparameter_change_listener_v1* listener)
{
    listeners_.erase(listener);
}

void cview_v1::valueChanged(VSTGUI::CControl*) {}

void cview_v1::controlBeginEdit(VSTGUI::CControl* control)
{
    gesture(control, true);
}

void cview_v1::controlEndEdit(VSTGUI::CControl* control)
{
    gesture(control, false);
}

void cview_v1::gesture(VSTGUI::CControl* control, bool begin)
{
    editing_ = begin;
    const auto component = component_.lock();
    if (!component || control == nullptr)
        return;
    // Only gestures on a parameter's control make an undo step; toolbar
    // buttons and the like leave the history alone.
    const auto tag = static_cast<std::uint32_t>(control->getTag());
    if (component->get_parameter(hv1::uid::from_value(tag)))
        component->save_state(begin);
}

} // namespace hv1
