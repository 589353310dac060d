// Linked into each plug-in bundle as an object file of its own (a static
// library would drop it): from the moment the bundle is loaded, the effect's
// editor view is velmora_ui.

#include "editor/velmora_ui_maker.h"

namespace {

struct velmora_ui_registration {
    velmora_ui_registration() { hv1::register_velmora_ui(); }
};

const velmora_ui_registration registration;

} // namespace
