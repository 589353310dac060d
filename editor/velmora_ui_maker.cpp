/*
 * Installs a view maker whose lambda builds a new velmora_ui, owned by a shared_ptr, for each
 * component it is handed.
 */
#include "editor/velmora_ui_maker.h"

#include <memory>
#include <utility>

#include "editor/velmora_ui.h"
#include "shared/view_maker.h"

namespace hv1 {

void register_velmora_ui()
{
    set_view_maker([](std::weak_ptr<icomponent_v1> component) -> std::shared_ptr<iview_v1> {
        return std::make_shared<velmora_ui>(std::move(component));
    });
}

} // namespace hv1
