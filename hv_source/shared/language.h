#pragma once

#include <string_view>

#include "shared/value_types.h"

namespace hv1 {

// The language rule: a code containing "en" is English, else one containing
// "de" is German, else English.
language_id language_from_code(std::string_view code) noexcept;

// The language of the process locale (LC_ALL, else LC_MESSAGES, else LANG).
language_id system_language();

} // namespace hv1
