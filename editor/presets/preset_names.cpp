/*
 * Maps the file names in the preset folder to preset names, and decides which typed names may be
 * saved. The two rules agree because a valid name holds no ".json", so its file name cuts back to
 * exactly that name.
 */
#include "editor/presets/preset_names.h"

#include <algorithm>

namespace hv1 {

std::vector<std::string> preset_names_from_files(const std::vector<std::string>& file_names)
{
    std::vector<std::string> names;
    for (const std::string& file_name : file_names) {
        // find returns the first occurrence, so "a.json.json" lists as "a" and "x.jsonbak" lists
        // as "x".
        const auto cut = file_name.find(preset_extension);
        if (cut != std::string::npos)
            names.push_back(file_name.substr(0, cut));
    }
    // std::string compares as unsigned bytes (char_traits<char>::compare).
    std::ranges::sort(names);
    return names;
}

bool is_valid_preset_name(std::string_view name, std::string_view separator)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    if (name.find('\0') != std::string_view::npos || name.find('/') != std::string_view::npos)
        return false;
    if (!separator.empty() && name.find(separator) != std::string_view::npos)
        return false;
    return name.find(preset_extension) == std::string_view::npos;
}

} // namespace hv1
