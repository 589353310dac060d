#pragma once

// The exit codes of every tool (ofx_render, look_sheet, editor_picture),
// each meaning the same in all of them.

namespace hv1::tools {

inline constexpr int exit_done = 0;
inline constexpr int exit_usage = 1;         // wrong arguments or values
inline constexpr int exit_file = 2;          // a file could not be read or written
inline constexpr int exit_effect = 3;        // the effect failed: not loaded, not rendered, its editor not drawn
inline constexpr int exit_editor = 4;        // the editor could not open
inline constexpr int exit_out_of_memory = 5; // the memory ran out; nothing was written

// The lines with which each tool's --help ends.
inline constexpr const char* exit_codes_text =
    "exit codes: 0 done, 1 wrong arguments or values, 2 a file not read or written,\n"
    "            3 the effect failed (not loaded, not rendered, its editor not drawn),\n"
    "            4 the editor could not open, 5 out of memory (nothing written)\n";

} // namespace hv1::tools
