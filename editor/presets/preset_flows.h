#pragma once

#include <functional>
#include <string>

#include "editor/presets/preset_manager.h"
#include "shared/value_types.h"

namespace VSTGUI {
class COptionMenu;
class CTextEdit;
} // namespace VSTGUI

namespace hv1 {

// The toolbar's preset controls and what the flows need besides them. The
// toolbar owns the controls; they must outlive the flows that use them.
struct preset_controls {
    VSTGUI::COptionMenu* menu = nullptr;     // the preset list
    VSTGUI::CTextEdit* name_field = nullptr; // the name a save stores under
    std::function<void()> enable_delete_button;
    void* alert_parent = nullptr;            // the editor's native window
    language_id language = language_english;
};

// The preset menu and the flows behind the toolbar's preset controls: load
// the chosen entry, save under the typed name, delete the chosen entry. Every
// alert is parented to the editor window, titled with the component's name
// and localised. Nothing a flow throws leaves it: it is reported with the
// flow's failure alert. Runs on the editor's thread.
class preset_flows {
public:
    preset_flows(preset_manager& presets, preset_controls controls);

    // Rebuilds the menu from the preset folder: "Preset:", a separator, then
    // the preset names in byte order, with "Preset:" current. A folder that
    // cannot be listed leaves only the first two entries and an alert.
    void refresh_preset_menu();

    // Makes the entry of that name current, puts "Preset:" into the name
    // field and activates the delete button; nothing when no entry matches.
    void select_preset(const std::string& name);

    // The menu reported a change: loads the current entry's preset as one
    // undo step.
    void load_selected();

    // The save button was pressed: saves under the name field's text, asking
    // before an existing preset is overwritten.
    void save();

    // The delete button was pressed: deletes the current entry's preset
    // after asking.
    void delete_selected();

private:
    void fill_menu();
    void load_current_entry();
    void save_under_typed_name();
    void delete_current_entry();
    // Runs flow(); what it throws is reported with failure_text.
    template <typename Flow>
    void guarded(const char* failure_text, Flow&& flow) const noexcept;

    // The answer of an alert box; true for the default button.
    bool alert(const std::string& message, const char* alternate_button = nullptr) const;
    void show_placeholder() const;
    void enable_delete_button() const;

    preset_manager& presets_;
    preset_controls controls_;
};

} // namespace hv1
