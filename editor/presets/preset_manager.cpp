/*
 * Reads preset files into one weakly held component and writes its state back out.
 * get_preset_folder builds and caches the folder, and get_preset_path maps a name into it after
 * refusing names that would leave it. read_preset turns a file into preset_contents. check_preset
 * hands those contents to the component's rejection test, and load_preset applies them in three
 * steps: reset every parameter, set those the file names, then hand over the state. Saving
 * composes the text with compose_preset and writes it through replace_file; deleting removes the
 * file. Most methods lock the component first and fail once it is gone.
 */
#include "editor/presets/preset_manager.h"

#include <cstdio>

#include "editor/presets/file_access.h"
#include "editor/presets/preset_names.h"
#include "editor/presets/preset_reader.h"
#include "editor/presets/preset_writer.h"
#include "shared/iparameter.h"
#include "shared/iutils.h"
#include "shared/replace_file.h"

namespace hv1 {

namespace {

// These are the kind names the writer stores in "param_type"; other kinds get null, so
// apply_file_value never changes such a parameter.
const char* type_name(param_type type)
{
    switch (type) {
    case param_type_continuous:
        return "continuous";
    case param_type_integral:
        return "integral";
    case param_type_boolean:
        return "boolean";
    case param_type_color:
        return "color";
    default:
        return nullptr;
    }
}

// The record with the file's value, when the file names the parameter's own
// kind; otherwise the record as it is.
void apply_file_value(param_value& record, param_type type, const preset_parameter& entry)
{
    const char* own = type_name(type);
    // An entry naming another kind is skipped, not converted: "integral" for a continuous
    // parameter leaves the record at the value it already holds.
    if (own == nullptr || entry.type != own)
        return;
    const preset_json_value& value = entry.value;
    switch (type) {
    case param_type_continuous:
        // The optional is empty when "param_value" was no JSON number, so the record keeps its
        // value.
        if (value.number)
            record.value.f = *value.number;
        break;
    case param_type_integral:
        if (value.integer)
            record.value.i = *value.integer;
        break;
    case param_type_boolean:
        // Unlike the other kinds, a missing or non-boolean value sets false here instead of
        // keeping the record, because is_true is false for anything but JSON true.
        record.value.b = value.is_true;
        break;
    case param_type_color:
        if (value.argb)
            record.value.argb = *value.argb;
        break;
    default:
        break;
    }
}

} // namespace

preset_manager::preset_manager(std::weak_ptr<icomponent_v1> component) : component_(std::move(component)) {}

std::string preset_manager::get_preset_folder()
{
    // One folder for the process: every component of this plug-in has the
    // same name. Only the editor thread comes here.
    static std::string folder;
    if (folder.empty()) {
        const auto component = component_.lock();
        if (!component)
            return {};
        iutils& utils = *iutils::get_instance();
        std::string path = utils.get_common_directory();
        if (path.empty())
            return {};
        const std::string& separator = utils.get_path_separator();
        path += separator + "Plugin Presets";
        utils.create_dir(path); // false when it exists already
        path += separator + component->get_name();
        // Neither create_dir result is checked, so the path is cached even when a folder could not
        // be made.
        utils.create_dir(path);
        folder = std::move(path);
    }
    return folder;
}

std::string preset_manager::get_preset_path(const std::string& name)
{
    const std::string& separator = iutils::get_instance()->get_path_separator();
    // A name reaching outside the folder, or cut short by a NUL, names no
    // preset.
    if (name.find('\0') != std::string::npos || name.find('/') != std::string::npos ||
        (!separator.empty() && name.find(separator) != std::string::npos))
        return {};
    const std::string folder = get_preset_folder();
    if (folder.empty())
        return {};
    // For the name "Warm" this yields the folder, the separator and "Warm.json". The only checks
    // here are on the separator, '/' and NUL; "." and ".json" inside a name are refused only by
    // save_preset.
    return folder + separator + name + std::string(preset_extension);
}

bool preset_manager::check_preset(const std::string& path, std::string& reason)
{
    if (!component_.lock())
        return false;
    // The lock is taken before reading, so no file is read without a component; the other overload
    // locks again.
    return check_preset(read_preset(path), reason);
}

bool preset_manager::check_preset(const preset_contents& contents, std::string& reason)
{
    const auto component = component_.lock();
    if (!component || !contents.state)
        return false;
    return component->is_state_rejected(*contents.state, false, reason);
}

bool preset_manager::load_preset(const std::string& path)
{
    if (!component_.lock())
        return false;
    return load_preset(read_preset(path));
}

bool preset_manager::load_preset(const preset_contents& contents)
{
    const auto component = component_.lock();
    if (!component)
        return false;
    // A file without "plugin_name" passes. Only a different name refuses it, and that happens
    // before any parameter is touched.
    if (contents.plugin_name && *contents.plugin_name != component->get_name())
        return false;
    // Without a valid parameter list the load stops before the reset, leaving the component as it
    // was.
    if (!contents.parameters)
        return false;

    // Everything is reset first, so parameters the file does not name end at their defaults rather
    // than keeping their current values.
    for (int i = 0; i < component->get_parameter_count(); ++i)
        if (const auto parameter = component->get_parameter(i))
            parameter->reset_to_default();

    for (const preset_parameter& entry : *contents.parameters) {
        const auto parameter = component->get_parameter(hv1::uid::from_value(entry.id));
        // An entry must match both the uid and the name. A missing "param_id" reads as uid 0, and
        // an entry whose name differs from the parameter's is skipped.
        if (!parameter || parameter->get_name() != entry.name)
            continue;
        param_value record = parameter->get_param_value();
        apply_file_value(record, parameter->get_type(), entry);
        parameter->set_param_value(record, false);
    }

    // The parameters set above remain in place even though false is returned.
    if (!contents.state)
        return false;
    component->set_state(*contents.state, false);
    return true;
}

int preset_manager::save_preset(const std::string& name, bool overwrite)
{
    const auto component = component_.lock();
    const std::string& separator = iutils::get_instance()->get_path_separator();
    // The name is checked here, with the same separator get_preset_path uses, which also refuses
    // "." and names holding ".json".
    if (!component || !is_valid_preset_name(name, separator))
        return preset_not_written;
    const std::string path = get_preset_path(name);
    if (path.empty())
        return preset_not_written;
    // With overwrite false, any existing entry at the path stops the save before anything is
    // written.
    if (!overwrite && has_entry(path))
        return preset_exists;
    return replace_file(path, compose_preset(*component)) ? preset_saved : preset_not_written;
}

bool preset_manager::delete_preset(const std::string& name)
{
    const std::string path = get_preset_path(name);
    // std::remove returns 0 only on success, so a missing file or a failed removal gives false.
    return !path.empty() && std::remove(path.c_str()) == 0;
}

} // namespace hv1
