#pragma once

namespace hv1::tools {

// Loads fontconfig's configuration now, for a tool that draws text (or
// opens the editor, which does), while there is room to spare. Fontconfig
// reads it the first time a font is looked up, and a parse that runs out of
// memory there can crash inside the library or fill standard error with its
// complaints. Throws std::bad_alloc when there is not room to spare.
void load_font_configuration();

} // namespace hv1::tools
