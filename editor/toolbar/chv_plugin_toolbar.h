#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/presets/preset_manager.h"
#include "gui/cautolayoutcontainerview.h"
#include "gui/controls/icontrollistener.h"
#include "shared/iview.h"
#include "shared/value_types.h"

namespace VSTGUI {
class CFrame;
class COptionMenu;
class CTextEdit;
class CVSTGUITimer;
} // namespace VSTGUI

namespace hv1 {

class CHVBitmap;
class CHVButton;
class preset_flows;
class window;

// The strip above the control panel: a header with the logo and the manual
// button, and a row with the preset menu and its name field, the preset,
// LUT, undo / redo, close, reset and bypass buttons. A 33 ms tick keeps the
// bypass button in step with the effect and runs a requested LUT export.
//
// Everything runs on the editor's thread. A tick may open a modal dialog
// (the LUT export's file selector and its alert); a control callback that a
// platform delivers from inside that dialog must neither wait for the tick
// (it cannot end while the callback runs) nor be lost:
// - the LUT button only sets the request; the running export cleared its
//   own request before opening the dialog, so the new one runs at the next
//   tick: one export per press;
// - the bypass button applies the bypass at once; the running tick brought
//   the button in step before it opened the dialog and does not look at the
//   bypass again, so it cannot undo the press;
// - a tick that fires while another one runs (a nested event loop) does
//   nothing.
class CHVPluginToolbar : public VSTGUI::CAutoLayoutContainerView,
                         public VSTGUI::IControlListener,
                         private preset_manager,
                         public iparameter_change_listener_v1 {
public:
    // The component must be alive. The frame should be open: the toolbar
    // gives it the drop-down theme of its menus.
    CHVPluginToolbar(const VSTGUI::CRect& size, VSTGUI::CFrame* frame, std::weak_ptr<icomponent_v1> component,
                     std::weak_ptr<window> window);
    ~CHVPluginToolbar() override;

    // A toolbar of its own for the same component, frame and window: every
    // field copied, with copies of the views (a view lives in one container
    // only), its own preset flows over those, and a tick of its own. The
    // copy starts with no tick running and no export requested: those
    // belong to the original's tick.
    CHVPluginToolbar(const CHVPluginToolbar& other);
    CHVPluginToolbar& operator=(const CHVPluginToolbar&) = delete;
    CLASS_METHODS(CHVPluginToolbar, VSTGUI::CAutoLayoutContainerView)

    // The timer's messages are the ticks; everything else goes to the container.
    VSTGUI::CMessageResult notify(VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) override;
    void layoutViews() override;
    void valueChanged(VSTGUI::CControl* control) override;
    // Any parameter change makes the delete button inactive.
    void parameter_changed(std::shared_ptr<iparameter_v1> parameter, bool from_host) override;

    void enable_delete_button();
    void disable_delete_button();
    // Never waits. Without a running tick there is nothing to wait for; with
    // one, the caller runs inside that tick's modal dialog, where waiting
    // could never end: the dirty views are redrawn and it returns (see the
    // class comment for why the callers are right all the same).
    void wait_while_busy();

    // The menu rebuilt from the preset folder, and an entry made current.
    void refresh_preset_menu();
    void select_preset(const std::string& name);

    // Optional replacements for the component's undo and redo.
    std::function<void()> undo_handler;
    std::function<void()> redo_handler;

    // The views, for the panel that shows undo and redo and for tests. Each
    // holds one reference; lut_button and bypass_button may be null.
    VSTGUI::CViewContainer* header = nullptr;
    VSTGUI::CViewContainer* row = nullptr;
    VSTGUI::CView* logo = nullptr;
    CHVButton* help_button = nullptr;
    CHVBitmap* delete_icon = nullptr;
    CHVBitmap* delete_icon_disabled = nullptr;
    VSTGUI::COptionMenu* preset_menu = nullptr;
    VSTGUI::CTextEdit* preset_name_field = nullptr;
    CHVButton* save_button = nullptr;
    CHVButton* delete_button = nullptr;
    CHVButton* lut_button = nullptr;
    CHVButton* undo_button = nullptr;
    CHVButton* redo_button = nullptr;
    CHVButton* close_button = nullptr;
    CHVButton* reset_button = nullptr;
    CHVButton* bypass_button = nullptr;

private:
    void build_header();
    void build_row(icomponent_v1& effect);
    // A button of the row: background strip, icon sheet, localised tooltip.
    CHVButton* add_row_button(const char* background, double width, VSTGUI::CBitmap* icon, const char* tooltip,
                              int style = 0);
    void tick();
    void start_timer();
    // The preset flows over this toolbar's menu and name field.
    void make_preset_flows();
    // Parent of the alerts: the editor window's native handle, if it is open.
    void* alert_parent() const;
    // Keeps one reference to object for the toolbar's life.
    template <class T>
    T* hold(T* object);

    bool busy = false;
    language_id language = language_english;
    VSTGUI::SharedPointer<VSTGUI::CFrame> frame;
    VSTGUI::SharedPointer<VSTGUI::CVSTGUITimer> timer;
    std::weak_ptr<icomponent_v1> component;
    std::weak_ptr<hv1::window> window;
    bool export_requested = false;
    std::unique_ptr<preset_flows> presets;
    std::vector<VSTGUI::SharedPointer<VSTGUI::CBaseObject>> held;
};

} // namespace hv1
