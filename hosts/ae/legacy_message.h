#pragma once

#include <string>

#include "shared/value_types.h"

namespace hv1 {

// The message shown when a restored state held parameters this version
// cannot convert, with every "$plugin" replaced by the plug-in's name, in the
// given language.
std::string legacy_message(const std::string& plugin_name, language_id language);

} // namespace hv1
