#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/argb_float.h"
#include "shared/iobject.h"
#include "shared/uid.h"

namespace hv1 {

// A lattice handed to the LUT writers and presets: edge^3 points, blue fastest.
struct lut_argb_variable {
    std::uint64_t edge = 17;
    std::vector<argb_float> points = std::vector<argb_float>(17 * 17 * 17, argb_float{0.0f, 0.0f, 0.0f, 0.0f});
    std::string title;
};

// Implemented by the effect component; reached through
// query_interface("lut_exporter", &out).
class lut_exporter : public iobject {
public:
    static constexpr std::uint32_t ifc_id = fnv1a("lut_exporter");

    // False for a null record; otherwise the record holds the current lattice.
    virtual bool get_lut(lut_argb_variable* lut) = 0;
};

static_assert(lut_exporter::ifc_id == 0xaabc8f0eu);

// The object's LUT exporter, or null when it has none.
inline lut_exporter* find_lut_exporter(iobject& object)
{
    return find_interface<lut_exporter>(object, "lut_exporter");
}

} // namespace hv1
