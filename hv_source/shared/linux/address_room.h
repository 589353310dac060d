#pragma once

#include <cstddef>

namespace hv1 {

// Throws std::bad_alloc unless `bytes` more of address space can be had
// now. Asked before work in a library that does not survive its own
// allocations failing (fontconfig, met in the middle of a font lookup,
// crashes), so that running out is answered as out of memory instead. The
// space is reserved and given back at once: no memory is touched.
void ensure_room(std::size_t bytes);

} // namespace hv1
