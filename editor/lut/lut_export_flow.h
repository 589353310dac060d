#pragma once

// The editor's LUT export: the user picks a file, the component hands over
// its lattice, and the lattice is written as ".cube" or ".3dl". The toolbar
// only records the request; its timer tick calls run_lut_export on the
// editor's thread.

#include <string>
#include <string_view>

#include "gui/vstguifwd.h"
#include "shared/value_types.h"

namespace hv1 {

class icomponent_v1;

enum class lut_format { cube, three_dl };

struct lut_destination {
    std::string path;
    lut_format format = lut_format::cube;
};

// Where a path chosen in the file selector is written, and how: a path ending
// in ".3dl" or ".cube" (lower case) is kept with its format; any other path
// gets the extension of the file type the selector reports as chosen when
// that names ".3dl", and ".cube" otherwise.
lut_destination lut_destination_for(const std::string& chosen, std::string_view selected_type);

// What the export needs of the open editor.
struct lut_export_context {
    VSTGUI::CFrame* frame = nullptr; // parent of the file selector
    void* window = nullptr;          // parent of the error alert: the editor's window
    language_id language = language_english;
};

// Runs one export modally. Cancelling the selector, or a component without
// the exporter interface, does nothing; a lattice that cannot be obtained, a
// file that cannot be written and anything thrown on the way are reported
// in an alert titled with the component's name.
void run_lut_export(icomponent_v1& component, const lut_export_context& context) noexcept;

} // namespace hv1
