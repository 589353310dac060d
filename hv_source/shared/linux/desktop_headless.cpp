#include "shared/linux/desktop.h"

namespace hv1 {

// A process without windows (the engine's tests and tools): nothing to show
// anything on, so screens measure 0 × 0 and alerts go to the log.

std::optional<screen_rect> desktop_screen_for_window(std::uintptr_t)
{
    return std::nullopt;
}

std::string desktop_unreachable_reason()
{
    return "this program shows no windows";
}

std::optional<dialog_result> run_desktop_dialog(const dialog_request&)
{
    return std::nullopt;
}

} // namespace hv1
