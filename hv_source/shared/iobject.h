#pragma once

#include <cstdint>
#include <string>

#include "shared/uid.h"

namespace hv1 {

// Root of every framework interface.
class iobject {
public:
    virtual ~iobject() = default;
    // Writes the object (on a match) or null into *out; matches only the
    // object's own class identity, never a base or an interface name.
    virtual bool query_interface(const std::string& name, iobject** out) = 0;
};

// The shared body of query_interface: compare the name's hash with one identity.
inline bool query_by_id(iobject* self, std::uint32_t own_id, const std::string& name, iobject** out)
{
    const bool match = fnv1a(name) == own_id;
    *out = match ? self : nullptr;
    return match;
}

// The interface I that object hands out for name (I's own name), or null
// when the object does not answer it.
template <typename I>
I* find_interface(iobject& object, const std::string& name)
{
    iobject* found = nullptr;
    if (!object.query_interface(name, &found) || found == nullptr)
        return nullptr;
    // query_interface hands out the object's I base as an iobject.
    return static_cast<I*>(found);
}

} // namespace hv1
