#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "gui/controls/icontrollistener.h"
#include "shared/icomponent.h"
#include "shared/iview.h"
#include "shared/window.h"

namespace hv1 {

// The editor's size for a screen of the given size: 90 % of its width, at
// least 1024; 528 high below a width of 1280, else 90 % of the screen's
// height or the panel's aspect (528 / 988), whichever is less.
view_size editor_size(int screen_width, int screen_height);

// Base of every editor view: keeps the native window it is opened in, tells
// its listeners of parameter changes while open, and brackets every control
// gesture on a parameter with the component's undo snapshots. Every VSTGUI
// control of the editor reports to it.
class cview_v1 : public iview_v1, public VSTGUI::IControlListener {
public:
    static constexpr std::uint32_t ifc_id = fnv1a("cview_v1");

    explicit cview_v1(std::weak_ptr<icomponent_v1> component);
    ~cview_v1() override;

    cview_v1(const cview_v1&) = delete;
    cview_v1& operator=(const cview_v1&) = delete;

    bool query_interface(const std::string& name, iobject** out) override;
    view_size get_rect() const override;
    // Builds the view in the window (init_view). False, with "Cannot open GUI
    // window." in the log and the window closed, when there is no window or
    // the view can show nothing in it (cannot_show); an exception from
    // init_view closes the window before it goes on.
    bool open(std::shared_ptr<window> native_window) override;
    void close() override;
    bool is_open() override;
    bool is_editing() override;
    bool idle() override;
    void init_view() override;
    void set_control_from_parameter(std::shared_ptr<iparameter_v1> parameter, bool from_host) override;
    void update_controls(bool from_host) override;
    void register_parameter_change_listener(iparameter_change_listener_v1* listener) override;
    void unregister_parameter_change_listener(iparameter_change_listener_v1* listener) override;

    void valueChanged(VSTGUI::CControl* control) override;
    void controlBeginEdit(VSTGUI::CControl* control) override;
    void controlEndEdit(VSTGUI::CControl* control) override;

protected:
    // Hides and destroys a visible window; the record stays with the view.
    void close_window();
    // Called by init_view when the view can show nothing in the window (its
    // frame cannot open there): open then fails as for a window that cannot
    // open.
    void cannot_show();

    std::weak_ptr<icomponent_v1> component_;
    std::shared_ptr<window> window_;
    // Ordered by address, not owned.
    std::set<iparameter_change_listener_v1*> listeners_;
    bool editing_ = false;

private:
    bool shows_nothing_ = false;
    void gesture(VSTGUI::CControl* control, bool begin);
};

static_assert(cview_v1::ifc_id == fnv1a("cview_v1"));

} // namespace hv1
