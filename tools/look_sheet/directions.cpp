#include "look_sheet/directions.h"

#include <array>

namespace hv1::look_sheet {

namespace {

struct angled_look {
    const char* title;         // "Sky"
    const char* angle_name;    // its angle parameter
    const char* strength_name; // its strength parameter
    std::array<const char*, 4> lattices; // at 0, 90, 180 and 270 degrees
};

constexpr std::array<angled_look, 3> angled_looks = {{
    {"Sky", "Sky Angle", "Sky Strength",
     {"sky_dark_turquoise", "sky_100", "sky_bright_purple", "sky_minus100"}},
    {"Greenery", "Greenery Angle", "Greenery Strength",
     {"greenery_yellow", "greenery_bright", "greenery_irish", "greenery_olive"}},
    {"Film Contrast", "Film Contrast Angle", "Film Contrast Strength",
     {"film_contrast_highlights_north", "filmkontrast_minus100", "film_contrast_shadows_south", "filmkontrast_100"}},
}};

struct zone_names {
    const char* zone;
    const char* german; // the zone's name in the lattice files
};

constexpr std::array<zone_names, 3> zones = {{{"Shadows", "schatten"}, {"Mids", "mitten"}, {"Highlights", "lichter"}}};

constexpr std::array<const char*, 4> skin_meanings = {"more chroma", "towards yellow", "less chroma",
                                                      "towards red"};

} // namespace

std::vector<look_direction> all_directions()
{
    std::vector<look_direction> directions;
    for (const angled_look& look : angled_looks) {
        for (int quarter = 0; quarter < 4; ++quarter) {
            const int angle = quarter * 90;
            const char* lattice = look.lattices[static_cast<std::size_t>(quarter)];
            directions.push_back({std::string(look.title) + " " + std::to_string(angle) + "\u00b0 (" + lattice + ")",
                                  std::string(lattice) + ".bin",
                                  {{look.angle_name, static_cast<float>(angle)}, {look.strength_name, 100.0f}}});
        }
    }
    for (const zone_names& zone : zones) {
        for (const float sign : {1.0f, -1.0f}) {
            const std::string parameter = std::string(zone.zone) + " Saturation";
            const std::string lattice =
                std::string(sign > 0 ? "saturation100_" : "saturation_minus100_") + zone.german;
            directions.push_back({parameter + (sign > 0 ? " +100" : " -100"), lattice + ".bin",
                                  {{parameter, sign * 100.0f}}});
        }
    }
    for (int quarter = 0; quarter < 4; ++quarter) {
        const int angle = quarter * 90;
        const char* meaning = skin_meanings[static_cast<std::size_t>(quarter)];
        directions.push_back({"Skin " + std::to_string(angle) + "\u00b0 (" + meaning + ")",
                              quarter % 2 == 0 ? "skin chroma axis"
                                               : (quarter == 1 ? "skintone_lut_gelbsucht" : "skintone_lut_sonnenbrand"),
                              {{"Skin Angle", static_cast<float>(angle)}, {"Skin Tone Strength", 100.0f}}});
    }
    directions.push_back({"Skin Tone Brightness -100 (darker)", "skintone_lut_haut_dunkler",
                          {{"Skin Tone Brightness", -100.0f}}});
    directions.push_back({"Skin Tone Brightness +100 (lighter)", "skintone_lut_haut_heller",
                          {{"Skin Tone Brightness", 100.0f}}});
    return directions;
}

} // namespace hv1::look_sheet
