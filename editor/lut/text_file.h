#pragma once

// A whole text written to a file in one piece, with every error reported.

#include <string>
#include <string_view>

namespace hv1 {

// Creates or truncates `path` and writes `text`. False when the file cannot
// be opened or any write or the close fails; a file that this call created
// is then removed again, anything that existed before is left in place.
bool write_text_file(const std::string& path, std::string_view text);

} // namespace hv1
