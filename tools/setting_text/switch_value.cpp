/*
 * Words must match exactly ("On" is refused); other text must read as a number equal to 0 or 1, so
 * "+1" and "1.0" mean on.
 */
#include "setting_text/switch_value.h"

#include "setting_text/setting_text.h"

namespace hv1::tools {

std::optional<bool> switch_value(std::string_view text)
{
    if (text == "on" || text == "true")
        return true;
    if (text == "off" || text == "false")
        return false;
    const std::optional<double> number = number_value(text);
    if (!number || (*number != 0.0 && *number != 1.0))
        return std::nullopt;
    return *number == 1.0;
}

} // namespace hv1::tools
