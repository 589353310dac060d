#pragma once

#include <cstdint>

#include "shared/iobject.h"
#include "shared/uid.h"

namespace hv1 {

struct image;

// An editor view that shows the rendered preview. The effect hands each new
// preview to its open view through this interface, reached by
// query_interface("preview_receiver", &out), so that the engine needs to know
// nothing of the editor's classes.
class preview_receiver : public iobject {
public:
    static constexpr std::uint32_t ifc_id = fnv1a("preview_receiver");

    // Called on the editor's thread; the caller keeps picture alive for the
    // call only.
    virtual void set_preview_image(image& picture) = 0;
    // No preview could be made (the memory ran out): the view shows so in
    // place of a picture until the next one arrives. On the editor's thread.
    virtual void show_no_preview() = 0;
};

// The object's preview receiver, or null when it has none.
inline preview_receiver* find_preview_receiver(iobject& object)
{
    return find_interface<preview_receiver>(object, "preview_receiver");
}

} // namespace hv1
