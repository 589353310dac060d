/*
 * Builds the ".cube" text in memory, one "r g b" line per entry in red-fastest order after the
 * size header, then writes it in one go.
 */
#include "cube_file.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/lattice.h"

namespace hv1::bench {

bool write_cube_file(const std::vector<argb_float>& lattice, const std::filesystem::path& path)
{
    if (lattice.size() != lattice_size)
        return false;
    std::string text = "LUT_3D_SIZE 17\n";
    // Our lattice has blue fastest; a ".cube" file lists red fastest.
    for (int b = 0; b < lattice_edge; ++b)
        for (int g = 0; g < lattice_edge; ++g)
            for (int r = 0; r < lattice_edge; ++r) {
                const argb_float& e = lattice[lattice_index(r, g, b)];
                fmt::format_to(std::back_inserter(text), "{:.9g} {:.9g} {:.9g}\n", e.r, e.g, e.b);
            }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // A failed open or write leaves the stream failed, so it converts to false.
    return static_cast<bool>(file.flush());
}

} // namespace hv1::bench
