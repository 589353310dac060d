#include "editor/action_guard.h"

#include <exception>
#include <string>

#include "shared/icomponent.h"
#include "shared/iutils.h"
#include "shared/localize.h"
#include "shared/log.h"

namespace hv1 {

namespace {

// What the exception being handled says about itself.
const char* description_of_current() noexcept
{
    if (!std::current_exception())
        return "no exception";
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

} // namespace

void report_failed_action(const action_alert& where, const char* failure_text) noexcept
{
    log_noexcept("Editor action failed: {0}", description_of_current());
    try {
        const std::string title = where.component != nullptr ? where.component->get_name() : std::string{};
        iutils::get_instance()->alert_box(where.parent, title, localize(where.language, failure_text), std::string{});
    } catch (...) {
    }
}

} // namespace hv1
