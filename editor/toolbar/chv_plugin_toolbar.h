#pragma once

#include <functional>
#include <memory>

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
class window;

// The strip above the control panel: a header with the logo and the manual
// button, and a row with the preset menu and its name field, the preset,
// LUT, undo / redo, close, reset and bypass buttons. A 33 ms tick keeps the
// bypass button in step with the effect and runs a requested LUT export.
class CHVPluginToolbar : public VSTGUI::CAutoLayoutContainerView,
                         public VSTGUI::IControlListener,
                         private preset_manager,
                         public iparameter_change_listener_v1 {
public:
    // The component must be alive.
    CHVPluginToolbar(const VSTGUI::CRect& size, VSTGUI::CFrame* frame, std::weak_ptr<icomponent_v1> component,
                     std::weak_ptr<window> window);
    ~CHVPluginToolbar() override;

    CHVPluginToolbar(const CHVPluginToolbar&) = delete;
    CHVPluginToolbar& operator=(const CHVPluginToolbar&) = delete;

    VSTGUI::CMessageResult notify(VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) override;
    void layoutViews() override;
    void valueChanged(VSTGUI::CControl* control) override;
    // Any parameter change makes the delete button inactive.
    void parameter_changed(std::shared_ptr<iparameter_v1> parameter, bool from_host) override;

    void enable_delete_button();
    // Returns when no tick runs.
    void wait_while_busy();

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
    bool busy = false;
    language_id language = language_english;
    VSTGUI::CFrame* frame = nullptr;
    VSTGUI::CVSTGUITimer* timer = nullptr;
    std::weak_ptr<icomponent_v1> component;
    std::weak_ptr<hv1::window> window;
    bool export_requested = false;
};

} // namespace hv1
