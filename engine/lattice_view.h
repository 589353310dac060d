#pragma once

#include <cstdint>

#include "shared/argb_float.h"
#include "shared/iobject.h"
#include "shared/uid.h"

namespace hv1 {

// Read access to the lattice a component looks its pixels up in, for shells
// that run the lookup themselves (inlined, with conversions of their own)
// instead of a virtual call per pixel. A component answers
// query_interface("lattice_view", &out) with it only when its
// transform_pixel is exactly sample_lattice_into over this lattice.
class lattice_view : public iobject {
public:
    static constexpr std::uint32_t ifc_id = fnv1a("lattice_view");

    // The lattice_size points, blue fastest (lattice_index). The pointer and
    // the points stay as they are while no render set-up runs, like
    // transform_pixel's results: a shell takes it once per render.
    virtual const argb_float* composed_lattice() const noexcept = 0;
};

// The object's lattice view, or null when it has none.
inline const lattice_view* find_lattice_view(iobject& object)
{
    return find_interface<const lattice_view>(object, "lattice_view");
}

} // namespace hv1
