#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hv1 {

// The extension of preset files; a preset's name is its file name up to the
// first occurrence of it.
inline constexpr std::string_view preset_extension = ".json";

// The text the preset menu's first entry and the empty name field show.
inline constexpr std::string_view preset_placeholder = "Preset:";

// The preset names among the file names of the preset folder: every name
// holding ".json", cut at its first ".json", sorted ascending by byte value
// (so "A" before "a"). Names without ".json" are not presets.
std::vector<std::string> preset_names_from_files(const std::vector<std::string>& file_names);

// Whether a name the user typed can be saved as a preset. A name is a file
// name inside the preset folder, so it must not hold the path separator or a
// NUL, and must not be "." or ".." (the hidden files "..json" and
// "...json"). It must not hold ".json" either: the file would be listed
// under the text before it, a name that loads another file. The empty name
// is no name at all.
bool is_valid_preset_name(std::string_view name, std::string_view separator);

} // namespace hv1
