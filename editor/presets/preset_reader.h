#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/value_types.h"

namespace hv1 {

// The "param_value" of one element of "parameters", in the forms the
// parameter kinds take it from.
struct preset_json_value {
    std::optional<float> number;     // any JSON number, converted to float
    std::optional<std::int32_t> integer; // any JSON number, as a 32-bit integer
    bool is_true = false;            // the JSON value true
    std::optional<param_argb> argb;  // an array of exactly four numbers
};

// One element of "parameters". A member that is missing or of another JSON
// type reads as empty text, uid 0 or an empty value.
struct preset_parameter {
    std::string name;
    std::uint32_t id = 0;
    std::string type;
    preset_json_value value;
};

// What the loader and the checker use of a preset file. Members are empty
// when the file is missing, unreadable or no JSON object, and each on its
// own when it fails its rule.
struct preset_contents {
    // "plugin_name", only when it is a JSON string.
    std::optional<std::string> plugin_name;
    // "parameters", only when "parameter_count" is at least 1 and
    // "parameters" is an array of exactly that many elements.
    std::optional<std::vector<preset_parameter>> parameters;
    // "plugin_state", only when "plugin_state_size" is at least 1 and
    // "plugin_state" is an array of exactly that many integers 0..255.
    std::optional<std::vector<std::uint8_t>> state;
};

// The largest preset file that is read. A preset of this effect holds about
// 100 kB; a larger file is no preset and would only hold the editor up.
inline constexpr std::size_t preset_file_limit = 4 * 1024 * 1024;

// The deepest nesting of arrays and objects that is read: four times what
// the writer makes (the object, "parameters", an element, a colour's
// "param_value"), room for members added by hand. A file nested deeper is
// no preset; refusing it at the first level beyond keeps one nested a
// million deep from taking memory for every level.
inline constexpr std::size_t preset_nesting_limit = 16;

// Reads and parses a preset file with the JSON parser's standard grammar
// (no comments, no trailing commas, no NaN). A file above preset_file_limit
// reads as empty, without being read; one nested deeper than
// preset_nesting_limit reads as empty too. Throws std::bad_alloc when the
// memory left cannot hold the parsed file.
preset_contents read_preset(const std::string& path);

// The same for a text already in memory.
preset_contents parse_preset(const std::string& text);

} // namespace hv1
