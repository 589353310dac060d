/*
 * Runs the preset panel's user actions against the preset manager and the menu, name field and
 * delete button held in controls_. Each public action (refresh, load, save, delete) passes its
 * private step to guarded. The menu holds a placeholder and a separator before the preset names,
 * so presets start at index 2. Loading reads the file once, checks it and loads it inside one undo
 * step. Saving asks before overwriting and then rebuilds the menu and reselects the name; deleting
 * asks first and then rebuilds the menu.
 */
#include "editor/presets/preset_flows.h"

#include "editor/action_guard.h"
#include "editor/presets/preset_names.h"
#include "editor/presets/preset_reader.h"
#include "editor/presets/preset_texts.h"
#include "gui/controls/coptionmenu.h"
#include "gui/controls/ctextedit.h"
#include "shared/iutils.h"
#include "shared/localize.h"

namespace hv1 {

namespace {

// The index of the first preset entry (separators counted): after
// "Preset:" and the separator.
constexpr std::int32_t first_preset_entry = 2;

// One undo step of the component for the scope's life.
class undo_step {
public:
    // The constructor opens the step with save_state(true) and the destructor closes it with
    // save_state(false). The destructor swallows any exception, since a destructor throwing during
    // unwinding would end the program.
    explicit undo_step(icomponent_v1& component) : component_(component) { component_.save_state(true); }
    ~undo_step()
    {
        try {
            component_.save_state(false);
        } catch (...) {
            // The step stays open; the load's own failure is the one to tell.
        }
    }
    undo_step(const undo_step&) = delete;
    undo_step& operator=(const undo_step&) = delete;

private:
    icomponent_v1& component_;
};

} // namespace

// Every public action runs its step through run_action with an alert built from the component, the
// alert parent and the language, together with that action's failure text.
template <typename Flow>
void preset_flows::guarded(const char* failure_text, Flow&& flow) const noexcept
{
    const auto component = presets_.component();
    run_action(action_alert{component.get(), controls_.alert_parent, controls_.language}, failure_text,
               std::forward<Flow>(flow));
}

preset_flows::preset_flows(preset_manager& presets, preset_controls controls)
    : presets_(presets), controls_(std::move(controls))
{
}

// Returns what alert_box returns; callers that pass cancel as the alternate button go on only on
// true. The title is empty once the component is gone, and the alternate label is localized only
// when one is given.
bool preset_flows::alert(const std::string& message, const char* alternate_button) const
{
    const auto component = presets_.component();
    const std::string title = component ? component->get_name() : std::string{};
    const std::string alternate =
        alternate_button != nullptr ? localize(controls_.language, alternate_button) : std::string{};
    return iutils::get_instance()->alert_box(controls_.alert_parent, title, message, alternate);
}

void preset_flows::show_placeholder() const
{
    if (controls_.name_field != nullptr)
        controls_.name_field->setText(VSTGUI::UTF8String(preset_placeholder));
}

void preset_flows::enable_delete_button() const
{
    if (controls_.enable_delete_button)
        controls_.enable_delete_button();
}

void preset_flows::refresh_preset_menu()
{
    guarded(preset_texts::error_loading_presets, [this] { fill_menu(); });
}

// Rebuilds the menu from scratch: placeholder, separator, then the names preset_names_from_files
// derives from the folder listing. When the folder is unknown or cannot be listed, the menu keeps
// only those first two entries and an alert is shown.
void preset_flows::fill_menu()
{
    VSTGUI::COptionMenu* menu = controls_.menu;
    if (menu == nullptr)
        return;
    menu->removeAllEntry();
    menu->addEntry(new VSTGUI::CMenuItem(VSTGUI::UTF8String(preset_placeholder)));
    menu->addSeparator();

    std::vector<std::string> files;
    const std::string folder = presets_.get_preset_folder();
    if (folder.empty() || !iutils::get_instance()->list_dir(folder, nullptr, &files, false)) {
        alert(localize(controls_.language, preset_texts::error_loading_presets));
        return;
    }
    // Entries are made directly: addEntry("-") would turn a preset named "-"
    // into a separator.
    for (const std::string& name : preset_names_from_files(files))
        menu->addEntry(new VSTGUI::CMenuItem(VSTGUI::UTF8String(name)));
    // Selects the placeholder entry.
    menu->setCurrent(0);
}

// Selects the first non-separator entry titled exactly name and puts entry 0's title, the
// placeholder, into the name field. When no entry matches, nothing changes.
void preset_flows::select_preset(const std::string& name)
{
    VSTGUI::COptionMenu* menu = controls_.menu;
    if (name.empty() || menu == nullptr)
        return;
    for (std::int32_t i = 0; i < menu->getNbEntries(); ++i) {
        const VSTGUI::CMenuItem* entry = menu->getEntry(i);
        if (entry == nullptr || entry->isSeparator() || entry->getTitle().getString() != name)
            continue;
        menu->setCurrent(i);
        if (controls_.name_field != nullptr)
            if (const VSTGUI::CMenuItem* first = menu->getEntry(0))
                controls_.name_field->setText(first->getTitle());
        enable_delete_button();
        return;
    }
}

void preset_flows::load_selected()
{
    guarded(preset_texts::error_loading_preset, [this] { load_current_entry(); });
}

void preset_flows::load_current_entry()
{
    const VSTGUI::COptionMenu* menu = controls_.menu;
    const auto component = presets_.component();
    // An index below first_preset_entry is the placeholder or the separator, so there is nothing
    // to load.
    if (menu == nullptr || !component || menu->getCurrentIndex(true) < first_preset_entry)
        return;
    const VSTGUI::CMenuItem* entry = menu->getCurrent();
    if (entry == nullptr || entry->getTitle().empty())
        return;
    // One reading of the file for the check and the load: what is loaded
    // is what was checked.
    const preset_contents contents = read_preset(presets_.get_preset_path(entry->getTitle().getString()));

    std::string reason;
    // check_preset returns true when it refuses the preset and writes its reason into reason,
    // which is appended to the alert.
    if (presets_.check_preset(contents, reason)) {
        show_placeholder();
        enable_delete_button();
        alert(localize(controls_.language, preset_texts::cannot_load_preset) + reason);
        return;
    }

    // The inner scope closes the undo step before the failure alert is shown.
    bool loaded = false;
    {
        // The step is closed whatever the outcome, also when the load
        // throws: a load that failed late has reset and set parameters, and
        // the ring's slot must hold that state rather than an older one.
        const undo_step step(*component);
        loaded = presets_.load_preset(contents);
        if (loaded) {
            show_placeholder();
            enable_delete_button();
        }
    }
    if (!loaded)
        alert(localize(controls_.language, preset_texts::error_loading_preset));
}

void preset_flows::save()
{
    guarded(preset_texts::save_failed, [this] { save_under_typed_name(); });
}

void preset_flows::save_under_typed_name()
{
    const VSTGUI::COptionMenu* menu = controls_.menu;
    if (controls_.name_field == nullptr)
        return;
    const std::string name = controls_.name_field->getText().getString();
    // An empty or placeholder name is not saved; the field goes back to the current entry's title.
    if (name.empty() || name == preset_placeholder) {
        if (menu != nullptr)
            if (const VSTGUI::CMenuItem* current = menu->getCurrent())
                controls_.name_field->setText(current->getTitle());
        return;
    }
    if (!is_valid_preset_name(name, iutils::get_instance()->get_path_separator())) {
        alert(localize(controls_.language, preset_texts::invalid_name));
        return;
    }

    // The first try does not overwrite. On preset_exists the user is asked, and a second call
    // overwrites. After a save the menu is rebuilt and the new name selected. Only
    // preset_not_written raises an alert; any other result passes without one.
    int result = presets_.save_preset(name, false);
    if (result == preset_manager::preset_exists) {
        if (!alert(localize(controls_.language, preset_texts::overwrite_question), preset_texts::cancel))
            return;
        result = presets_.save_preset(name, true);
    }
    if (result == preset_manager::preset_saved) {
        refresh_preset_menu();
        select_preset(name);
    } else if (result == preset_manager::preset_not_written) {
        alert(localize(controls_.language, preset_texts::save_failed));
    }
}

void preset_flows::delete_selected()
{
    guarded(preset_texts::delete_failed, [this] { delete_current_entry(); });
}

void preset_flows::delete_current_entry()
{
    const VSTGUI::COptionMenu* menu = controls_.menu;
    // Index 0 is the placeholder, which names no preset.
    if (menu == nullptr || menu->getCurrentIndex(false) == 0)
        return;
    const VSTGUI::CMenuItem* entry = menu->getCurrent();
    if (entry == nullptr)
        return;
    const std::string name = entry->getTitle().getString();
    const std::string question = localize(controls_.language, preset_texts::delete_question_before) + name +
                                 localize(controls_.language, preset_texts::delete_question_after);
    if (!alert(question, preset_texts::cancel))
        return;
    // The menu is rebuilt from the folder and the name field reset after the call, whatever
    // delete_preset did.
    presets_.delete_preset(name);
    refresh_preset_menu();
    show_placeholder();
}

} // namespace hv1
