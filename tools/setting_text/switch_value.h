#pragma once

#include <optional>
#include <string_view>

namespace hv1::tools {

// A switch's value as the tools' command lines take it: on, true or a
// number equal to 1 for on; off, false or a number equal to 0 for off;
// empty for anything else ("7", "yes", "").
std::optional<bool> switch_value(std::string_view text);

} // namespace hv1::tools
