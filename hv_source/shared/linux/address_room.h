#pragma once

#include <cstddef>

namespace hv1 {

// Throws std::bad_alloc unless `bytes` more of address space can be had
// now. Asked before work in a library that does not survive its own
// allocations failing (fontconfig, met in the middle of a font lookup,
// crashes), so that running out is answered as out of memory instead. The
// space is reserved and given back at once: no memory is touched.
void ensure_room(std::size_t bytes);

// What is asked for before fontconfig looks a face up: a lookup, with the
// configuration's first load, takes well under a megabyte.
inline constexpr std::size_t font_lookup_room = std::size_t{4} << 20;

} // namespace hv1
