#pragma once

#include <memory>

#include "shared/iutils.h"

namespace hv1 {

// The presenter alert boxes go to right now: the installed one, else the
// default that writes the alert to the log.
std::shared_ptr<alert_presenter> current_alert_presenter();

} // namespace hv1
