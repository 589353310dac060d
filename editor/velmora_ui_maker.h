#pragma once

namespace hv1 {

// Makes velmora_ui the editor view that the effect's create_view hands out
// in this process (a new one for every call).
void register_velmora_ui();

} // namespace hv1
