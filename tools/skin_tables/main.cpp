// Generates the C++ source of the embedded skin-tone lattices and skin masks.
// Usage: hv_skin_tables_gen <output.cpp>

#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>

#include "emit.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.cpp>\n", argv[0]);
        return 2;
    }
    using namespace hv1::skin_tables;
    try {
        const auto data = std::make_unique<skin_tables_data>();
        data->sonnenbrand = make_skin_lattice(skin_look::sonnenbrand);
        data->gelbsucht = make_skin_lattice(skin_look::gelbsucht);
        data->haut_dunkler = make_skin_lattice(skin_look::haut_dunkler);
        data->haut_heller = make_skin_lattice(skin_look::haut_heller);
        data->select_skintones = make_skin_mask(skin_mask::normal);
        data->select_skintones_extreme = make_skin_mask(skin_mask::extreme);
        std::ostringstream text;
        write_skin_tone_source(text, *data);
        std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
        file << text.str();
        file.close();
        if (!file) {
            std::fprintf(stderr, "cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skin table generation failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
