#pragma once

#include <cstddef>
#include <cstdint>

#include "shared/argb_float.h"
#include "shared/iobject.h"
#include "shared/uid.h"

namespace hv1 {

// A component's transform over a run of pixels in one call, for shells that
// render whole rows without a virtual call per pixel. A component answers
// query_interface("span_transform", &out) with it only when its
// transform_pixel depends on the pixel's colour alone: out[k] then gets
// exactly the bits transform_pixel gives for in[k]. out may be in itself; no
// other overlap is allowed. Any number of threads may call it at once.
class span_transform : public iobject {
public:
    static constexpr std::uint32_t ifc_id = fnv1a("span_transform");

    virtual void transform_span(const argb_float* in, argb_float* out, std::size_t n) const noexcept = 0;
};

// The object's span transform, or null when it has none.
inline const span_transform* find_span_transform(iobject& object)
{
    return find_interface<const span_transform>(object, "span_transform");
}

} // namespace hv1
