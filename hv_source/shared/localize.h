#pragma once

#include <string>

#include "shared/value_types.h"

namespace hv1 {

// Picks one language out of a text marked up as "{en:...}{de:...}": text
// outside blocks is kept, the block of the wanted language contributes its
// content, blocks of other languages are dropped.
std::string localize(language_id language, const std::string& text);

} // namespace hv1
