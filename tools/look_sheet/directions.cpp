/*
 * Builds the fixed list of directions the look sheet shows from three constant tables. Each angled
 * look gives four quarter-turn directions at strength 100, and each zone's saturation gives +100
 * and −100. The skin angle adds four more directions, and skin brightness adds one darker and one
 * lighter. That makes 12 + 6 + 4 + 2 = 24 entries in a fixed order, which the sheet's tile numbers
 * follow. The lattice field is text for the legend: saturation and angled entries name a ".bin"
 * file, while skin entries name no file.
 */
#include "look_sheet/directions.h"

#include <array>

#include "engine/velmora_parameters.h"

namespace hv1::look_sheet {

namespace {

// lattices is indexed by quarter, so lattices[q] belongs to the angle q × 90.
struct angled_look {
    const char* title;         // "Sky"
    const char* angle_name;    // its angle parameter
    const char* strength_name; // its strength parameter
    std::array<const char*, 4> lattices; // at 0, 90, 180 and 270 degrees
};

// Because the table is constexpr, parameter_name is evaluated at compile time here.
constexpr std::array<angled_look, 3> angled_looks = {{
    {"Sky", parameter_name(&look_settings::sky_angle), parameter_name(&look_settings::sky_strength),
     {"sky_dark_turquoise", "sky_100", "sky_bright_purple", "sky_minus100"}},
    {"Greenery", parameter_name(&look_settings::greenery_angle), parameter_name(&look_settings::greenery_strength),
     {"greenery_yellow", "greenery_bright", "greenery_irish", "greenery_olive"}},
    {"Film Contrast", parameter_name(&look_settings::film_contrast_angle),
     parameter_name(&look_settings::film_contrast_strength),
     {"film_contrast_highlights_north", "filmkontrast_minus100", "film_contrast_shadows_south", "filmkontrast_100"}},
}};

// The zones' names in the lattice files, shadows, mids, highlights.
constexpr std::array<const char*, 3> zone_lattice_names = {"schatten", "mitten", "lichter"};

// Indexed by quarter like the lattices: entry q describes the skin angle q × 90.
constexpr std::array<const char*, 4> skin_meanings = {"more chroma", "towards yellow", "less chroma",
                                                      "towards red"};

} // namespace

std::vector<look_direction> all_directions()
{
    std::vector<look_direction> directions;
    for (const angled_look& look : angled_looks) {
        for (int quarter = 0; quarter < 4; ++quarter) {
            const int angle = quarter * 90;
            // For Sky, quarter 1 gives the label "Sky 90° (sky_100)", the lattice "sky_100.bin"
            // and the settings Sky angle 90, Sky strength 100.
            const char* lattice = look.lattices[static_cast<std::size_t>(quarter)];
            directions.push_back({std::string(look.title) + " " + std::to_string(angle) + "\u00b0 (" + lattice + ")",
                                  std::string(lattice) + ".bin",
                                  {{look.angle_name, static_cast<float>(angle)}, {look.strength_name, 100.0f}}});
        }
    }
    // The three saturation parameter names are paired with zone_lattice_names by the index z.
    constexpr std::array<const char*, 3> saturation = zone_parameter_names(&zone_look::saturation);
    for (std::size_t z = 0; z < saturation.size(); ++z) {
        // Per zone, +100 comes before −100; the lattice is "saturation100_" or
        // "saturation_minus100_" followed by the zone's lattice name and ".bin".
        for (const float sign : {1.0f, -1.0f}) {
            const std::string parameter = saturation[z];
            const std::string lattice =
                std::string(sign > 0 ? "saturation100_" : "saturation_minus100_") + zone_lattice_names[z];
            directions.push_back({parameter + (sign > 0 ? " +100" : " -100"), lattice + ".bin",
                                  {{parameter, sign * 100.0f}}});
        }
    }
    for (int quarter = 0; quarter < 4; ++quarter) {
        const int angle = quarter * 90;
        const char* meaning = skin_meanings[static_cast<std::size_t>(quarter)];
        // The even quarters (0° and 180°) both name the chroma axis rather than a file, while the
        // odd quarters name a skin-tone lattice without ".bin".
        directions.push_back({"Skin " + std::to_string(angle) + "\u00b0 (" + meaning + ")",
                              quarter % 2 == 0 ? "skin chroma axis"
                                               : (quarter == 1 ? "skintone_lut_gelbsucht" : "skintone_lut_sonnenbrand"),
                              {{parameter_name(&look_settings::skin_angle), static_cast<float>(angle)},
                               {parameter_name(&look_settings::skin_tone_strength), 100.0f}}});
    }
    // Brightness takes no angle, so each of its two directions sets that one parameter alone.
    const std::string brightness = parameter_name(&look_settings::skin_tone_brightness);
    directions.push_back({brightness + " -100 (darker)", "skintone_lut_haut_dunkler", {{brightness, -100.0f}}});
    directions.push_back({brightness + " +100 (lighter)", "skintone_lut_haut_heller", {{brightness, 100.0f}}});
    return directions;
}

} // namespace hv1::look_sheet
