/*
 * Logs the exception being handled, then shows the failure text, localized, in an alert titled
 * with the component's name when there is one.
 */
#include "editor/action_guard.h"

#include <string>

#include "shared/exception_text.h"
#include "shared/icomponent.h"
#include "shared/iutils.h"
#include "shared/localize.h"
#include "shared/log.h"

namespace hv1 {

void report_failed_action(const action_alert& where, const char* failure_text) noexcept
{
    log_noexcept("Editor action failed: {0}", current_exception_text());
    try {
        // Anything thrown here is caught below; escaping a noexcept function would call
        // std::terminate.
        const std::string title = where.component != nullptr ? where.component->get_name() : std::string{};
        iutils::get_instance()->alert_box(where.parent, title, localize(where.language, failure_text), std::string{});
    } catch (...) {
    }
}

} // namespace hv1
