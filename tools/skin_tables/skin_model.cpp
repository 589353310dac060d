#include "skin_model.h"

namespace hv1::skin_tables {

// Provisional: identity lattices and all-ones masks.
lattice_codes make_skin_lattice(skin_look look)
{
    const int cap = (look == skin_look::sonnenbrand || look == skin_look::gelbsucht) ? 1023 : 1016;
    lattice_codes codes{};
    for (int r = 0; r < 17; ++r)
        for (int g = 0; g < 17; ++g)
            for (int b = 0; b < 17; ++b) {
                auto q = [cap](int i) { return i * 64 > cap ? cap : i * 64; };
                codes[lattice_index(r, g, b)] = {q(r), q(g), q(b)};
            }
    return codes;
}

mask_codes make_skin_mask(skin_mask)
{
    mask_codes codes{};
    codes.fill(255);
    return codes;
}

} // namespace hv1::skin_tables
