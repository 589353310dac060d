#pragma once

// The checks shared by the suite entry points that hand the plug-in a handle
// or a property set.

#include "hosts/ofx/ofx_api/ofx_api.h"

namespace hv1::test::ofx {

// Looks the live Object up from handle and writes what get makes of it to
// *out: a bad handle before a missing out pointer.
template <typename Object, typename Handle, typename Out, typename Get>
OfxStatus hand_out(Handle handle, Out* out, Get get)
{
    Object* object = Object::from(handle);
    if (object == nullptr)
        return kOfxStatErrBadHandle;
    if (out == nullptr)
        return kOfxStatErrValue;
    *out = get(*object);
    return kOfxStatOK;
}

// A getPropertySet entry point: the property set of the Object behind handle.
template <typename Object, typename Handle>
OfxStatus hand_out_properties(Handle handle, OfxPropertySetHandle* props)
{
    return hand_out<Object>(handle, props, [](Object& object) { return object.properties().handle(); });
}

// A getHandle entry point once its owner is checked: the handle of what find
// returns for name and, when props is not null, its property set.
template <typename Out, typename Find>
OfxStatus hand_out_named(const char* name, Out* out, OfxPropertySetHandle* props, Find find)
{
    if (name == nullptr || out == nullptr)
        return kOfxStatErrValue;
    auto* found = find(name);
    if (found == nullptr)
        return kOfxStatErrUnknown;
    *out = found->handle();
    if (props != nullptr)
        *props = found->properties().handle();
    return kOfxStatOK;
}

} // namespace hv1::test::ofx
