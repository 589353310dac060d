/*
 * Holds the process's one view maker and calls it to build views; with none registered, callers
 * get an empty pointer.
 */
#include "shared/view_maker.h"

#include <utility>

#include "shared/iview.h"

namespace hv1 {

namespace {

view_maker& registered_maker()
{
    // Built on first use.
    static view_maker maker;
    return maker;
}

} // namespace

void set_view_maker(view_maker maker)
{
    registered_maker() = std::move(maker);
}

std::shared_ptr<iview_v1> make_registered_view(std::weak_ptr<icomponent_v1> component)
{
    const view_maker& maker = registered_maker();
    if (!maker)
        return {};
    return maker(std::move(component));
}

} // namespace hv1
