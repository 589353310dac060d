#pragma once

// How the plug-in writes the files the user keeps (presets, LUTs): the new
// text replaces the old one whole, or nothing changes.

#include <string>
#include <string_view>

namespace hv1 {

// Puts `text` into the file at `path`: the text goes to a new temporary file
// in that file's folder, is flushed to disk and renamed over the file, so
// that the name shows either the old file or the whole new one, also after a
// crash. A symbolic link at `path` stays as it is and the file it names
// (created when missing) receives the text. Only a regular file is replaced:
// anything else in its place (a folder, a FIFO, a device) and a file the
// user may not write are left alone and the call fails without writing. The
// new file keeps the old one's permissions. On any failure the temporary
// file is removed, the old file is untouched, and errno holds the reason
// (EISDIR for a folder, EINVAL for anything else that is not a regular
// file). Temporary names start with a full stop and carry no extension.
bool replace_file(const std::string& path, std::string_view text);

} // namespace hv1
