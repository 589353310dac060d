#pragma once

// Lays labelled tiles out on one sheet.

#include <memory>
#include <string>
#include <vector>

#include "shared/image.h"

namespace hv1::look_sheet {

struct sheet_tile {
    std::string label; // UTF-8, drawn above the picture
    std::shared_ptr<image> picture;
};

// A float ARGB sheet with the tiles in rows of `columns`, each under its
// label. Every picture has the size of the first one.
std::shared_ptr<image> compose_sheet(const std::vector<sheet_tile>& tiles, std::size_t columns);

} // namespace hv1::look_sheet
