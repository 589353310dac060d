// The editor's generated images: every one is there, decodes as a PNG and
// has the pixel size the panel and toolbar layouts are worked out for.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <sstream>
#include <string>

#include "chart/png_io.h"

namespace hv1::chart {
namespace {

struct art_size {
    const char* name;
    std::uint32_t width;  // pixels
    std::uint32_t height; // pixels
};

// Points × the scale each image is loaded with (1 for the button frames,
// the nine-part sources and the undo / redo icons, 2 for all others).
constexpr art_size sizes[] = {
    {"panel_first.png", 24, 24},
    {"panel_top.png", 24, 24},
    {"logo_small.png", 192, 32},
    {"button.png", 23, 44},
    {"button_lut.png", 46, 44},
    {"help.png", 64, 64},
    {"save.png", 64, 64},
    {"delete.png", 64, 64},
    {"delete_disabled.png", 64, 64},
    {"lut_export.png", 64, 64},
    {"close.png", 64, 64},
    {"reset.png", 64, 64},
    {"bypass.png", 64, 64},
    {"step_back.png", 32, 32},
    {"step_forward.png", 32, 32},
    {"preset_menu.png", 360, 44},
    {"preset_menu_clicked.png", 360, 44},
    {"inspire_dice.png", 160, 160},
    {"master_xy_background.png", 208, 208},
    {"shadows_xy_background.png", 208, 208},
    {"highlights_xy_background.png", 208, 208},
    {"mids_xy_background.png", 208, 208},
    {"skin_xy_background.png", 208, 208},
    {"film_contrast_xy_background.png", 208, 208},
    {"sky_xy_background.png", 220, 220},
    {"greenery_xy_background.png", 220, 220},
    {"global_saturation_background.png", 132, 240},
    {"gray_slider_background_left.png", 132, 240},
    {"gray_slider_background_right.png", 132, 240},
    {"skin_protection_slider_background_left.png", 132, 240},
    {"skin_brightness_slider_background_right.png", 132, 240},
    {"slider_background.png", 240, 56},
    {"slider_handle.png", 28, 28},
};

TEST(EditorArt, TheBuildShipsExactlyTheImagesOfTheTable)
{
    std::set<std::string> shipped;
    std::istringstream list{EDITOR_ART_NAMES};
    for (std::string name; std::getline(list, name, ',');)
        shipped.insert(name);
    std::set<std::string> expected;
    for (const art_size& s : sizes)
        expected.insert(s.name);
    EXPECT_EQ(shipped, expected);
}

TEST(EditorArt, EveryImageDecodesAtItsSizeAndIsNotBlank)
{
    for (const art_size& s : sizes) {
        SCOPED_TRACE(s.name);
        png_samples picture;
        std::string error;
        ASSERT_TRUE(read_png_samples(std::string(EDITOR_ART_DIR) + "/" + s.name, picture, error)) << error;
        EXPECT_EQ(picture.width, s.width);
        EXPECT_EQ(picture.height, s.height);
        EXPECT_EQ(picture.bit_depth, 8);
        bool drawn = false;
        for (std::size_t i = 3; i < picture.bytes.size() && !drawn; i += 4)
            drawn = picture.bytes[i] != 0;
        EXPECT_TRUE(drawn) << "fully transparent";
    }
}

} // namespace
} // namespace hv1::chart
