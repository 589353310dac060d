#pragma once

#include <cstddef>

namespace hv1::tools {

// Throws std::bad_alloc unless `bytes` more of address space can be had
// now. A tool asks before work in a library that does not survive its own
// allocations failing (fontconfig, met in the middle of drawing text,
// crashes), so that it says it is out of memory instead. The space is
// reserved and given back at once: no memory is touched.
void ensure_room(std::size_t bytes);

} // namespace hv1::tools
