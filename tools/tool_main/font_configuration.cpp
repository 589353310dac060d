#include "tool_main/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <cstddef>

#include "shared/linux/address_room.h"

namespace hv1::tools {

void load_font_configuration()
{
    // Many times what the parse takes (well under a megabyte).
    hv1::ensure_room(std::size_t{16} << 20);
    // A configuration that cannot be read leaves fontconfig its built-in
    // one: nothing for the tool to say here.
    FcInit();
}

} // namespace hv1::tools
