#pragma once

// Editor actions end in the editor: whatever an action throws is reported in
// the action's own alert and goes no further, so the editing session goes
// on and the host never sees it.

#include <utility>

#include "shared/value_types.h"

namespace hv1 {

class icomponent_v1;

// Where an action's failure is told: an alert parented to the editor window,
// titled with the component's name (none when it is gone), in the editor's
// language.
struct action_alert {
    const icomponent_v1* component = nullptr;
    void* parent = nullptr;
    language_id language = language_english;
};

// Logs the exception being handled and shows failure_text (two-language
// markup) in an alert. Only for catch blocks. A failure of the report itself
// is swallowed: the alert is then lost, the session is not.
void report_failed_action(const action_alert& where, const char* failure_text) noexcept;

// Runs action(); when it throws, reports the failure and returns normally.
template <typename Action>
void run_action(const action_alert& where, const char* failure_text, Action&& action) noexcept
{
    try {
        std::forward<Action>(action)();
    } catch (...) {
        report_failed_action(where, failure_text);
    }
}

} // namespace hv1
