#include "shared/linux/desktop.h"

#include "shared/linux/x11_dialog.h"
#include "shared/linux/x11_screen.h"

namespace hv1 {

std::optional<screen_rect> desktop_screen_for_window(std::uintptr_t window)
{
    return x11_screen_for_window(window);
}

std::optional<dialog_result> run_desktop_dialog(const dialog_request& request)
{
    return run_x11_dialog(request);
}

} // namespace hv1
