#include "setting_text/switch_value.h"

#include <charconv>
#include <system_error>

namespace hv1::tools {

std::optional<bool> switch_value(std::string_view text)
{
    if (text == "on" || text == "true")
        return true;
    if (text == "off" || text == "false")
        return false;
    double number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, status] = std::from_chars(text.data(), end, number);
    if (text.empty() || status != std::errc{} || stop != end || (number != 0.0 && number != 1.0))
        return std::nullopt;
    return number == 1.0;
}

} // namespace hv1::tools
