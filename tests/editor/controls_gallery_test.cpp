// Renders every control of the editor into one picture for a person to look
// at (controls_gallery.png in the test's build folder), and checks that the
// controls draw over the panel's cached background.

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "editor/controls/cached_nine_part_tiled_bitmap.h"
#include "editor/controls/chv_arrow_arc_slider.h"
#include "editor/controls/chv_button.h"
#include "editor/controls/chv_callout_slider.h"
#include "editor/controls/chv_color_wheel_xy_pad.h"
#include "gui/cframe.h"
#include "gui/cviewcontainer.h"
#include "tests/editor/controls_test_support.h"

namespace hv1::controls_test {
namespace {

using namespace VSTGUI;

// The panel's inner colour. The last check expects it at an empty spot in the render.
constexpr CColor panel_colour{60, 60, 60};

// A hue wheel: the colour follows the angle, fading to grey at the centre;
// transparent outside the circle.
CColor wheel_pixel(std::uint32_t x, std::uint32_t y, std::uint32_t size)
{
    // half is the radius in pixels. Adding 0.5 samples each pixel's centre, so dx and dy run from
    // about -1 to 1 across the bitmap.
    const double half = size / 2.;
    const double dx = (x + 0.5 - half) / half;
    const double dy = (y + 0.5 - half) / half;
    const double r = std::hypot(dx, dy);
    if (r > 1.)
        return CColor(0, 0, 0, 0);
    // Adding π to atan2 shifts its -π..π result into 0..2π.
    const double hue = std::atan2(-dx, -dy) + std::numbers::pi;
    const auto channel = [&](double phase) {
        // The phases 0, 2.094 and 4.189 are 0, 2π/3 and 4π/3, one cosine per channel, a third of a
        // turn apart. Scaling the swing by r fades towards grey: at r = 0 each channel is
        // lround(127.5) = 128, and at the rim the channels span 0..255.
        const double c = 0.5 + 0.5 * std::cos(hue - phase);
        return static_cast<std::uint8_t>(std::lround(255. * (0.5 + (c - 0.5) * r)));
    };
    return CColor(channel(0.), channel(2.094), channel(4.189));
}

TEST(ControlsGallery, RendersEveryControlForReview)
{
    const auto panel_source = makeOwned<CNinePartTiledBitmap>(
        make_bitmap(9, 9,
                    [](std::uint32_t x, std::uint32_t y) {
                        // The 9 × 9 source has a 3-pixel border on every side, matching the insets
                        // given to the nine-part description.
                        const bool border = x < 3 || y < 3 || x > 5 || y > 5;
                        return border ? CColor(90, 90, 90) : panel_colour;
                    })
            ->getPlatformBitmap(),
        CNinePartTiledDescription(3, 3, 3, 3));
    const auto panel_background = makeOwned<CCachedNinePartTiledBitmap>(panel_source);
    const auto frame = owned(new CFrame(CRect(0, 0, 320, 220), nullptr));
    // The cached background is prepared at the panel's full 320 × 220 for this frame before the
    // panel is given it.
    panel_background->prepare_size(frame, 320, 220);

    const auto panel = makeOwned<CViewContainer>(CRect(0, 0, 320, 220));
    panel->setBackground(panel_background);

    // 240 pixels at scale 2 make a 120-point wheel for the pad.
    const auto wheel = make_bitmap(240, 240, [](std::uint32_t x, std::uint32_t y) { return wheel_pixel(x, y, 240); },
                                   2.);
    const CRect pad_rect(100, 20, 221, 141);
    auto* pad = new CHVColorWheelXYPad(pad_rect, nullptr, hv1::uid("Mids Hue"), hv1::uid("Mids Chroma"), wheel);
    pad->setFrameColor(CColor(255, 255, 255));
    pad->setAngle(60.f);
    pad->setRadius(70.f);

    // Fully transparent, 60 × 200 pixels, which at scale 2 is 30 × 100 points, the arc sliders'
    // size.
    const auto arc_image = make_bitmap(60, 200, solid(CColor(0, 0, 0, 0)), 2.);
    auto* left_arc = new CHVArrowArcSlider(CRect(40, 30, 70, 130), nullptr, 1, 40, 120, arc_image);
    left_arc->setValue(0.3f);
    auto* right_arc = new CHVArrowArcSlider(CRect(250, 30, 280, 130), nullptr, 2, 40, 120, arc_image);
    right_arc->setArrowSide(1);
    right_arc->setValue(0.7f);
    right_arc->setArrowSpread(15.);

    const auto handle = make_bitmap(40, 20, solid(CColor(200, 200, 200)), 2.);
    // 300 × 60 pixels at scale 2 match the 150 × 30 callout slider. Rows 44 to 51 form a dark
    // track 22 to 26 points down; the rest is transparent.
    const auto track = make_bitmap(300, 60,
                                   [](std::uint32_t, std::uint32_t y) {
                                       return y >= 44 && y < 52 ? CColor(30, 30, 30) : CColor(0, 0, 0, 0);
                                   },
                                   2.);
    auto* callout = new CHVCalloutSlider(CRect(85, 150, 235, 180), nullptr, 3, 85, 215, handle, track, CPoint());
    callout->setMin(-100.f);
    callout->setMax(100.f);
    callout->setCalloutPrecision(0);
    callout->setValue(-37.4f);

    write_resource_png("gallery_button.png", 40, 40,
                       [](std::uint32_t, std::uint32_t y) { return y < 20 ? CColor(80, 80, 80) : CColor(40, 40, 40); });
    auto* button = new CHVButton(CRect(10, 180, 50, 200), nullptr, -1, CTextButton::kOnOffStyle, "gallery_button.png");
    // The icon holds four rings, one per 16-pixel cell, since x % 16 and y % 16 repeat. The upper
    // two are grey and the lower two amber.
    button->setIcon(make_bitmap(32, 32,
                                [](std::uint32_t x, std::uint32_t y) {
                                    const bool ring = std::hypot(x % 16 - 7.5, y % 16 - 7.5) < 6.;
                                    if (!ring)
                                        return CColor(0, 0, 0, 0);
                                    return y < 16 ? CColor(160, 160, 160) : CColor(255, 180, 0);
                                },
                                2.));
    button->setValue(1.f);

    // addView hands each raw view to the panel, which owns it from then on.
    for (CView* view : std::initializer_list<CView*>{left_arc, right_arc, pad, callout, button})
        panel->addView(view);

    const auto image = hv1::gui::render_view(panel, 2.);
    ASSERT_TRUE(image);
    EXPECT_TRUE(hv1::gui::write_png(image, (output_dir() / "controls_gallery.png").string()));
    // (20, 200) in pixels is (10, 100) in points, past the 3-point border and under no control.
    EXPECT_PIXEL(image, 20, 200, panel_colour); // the cached background, at twice the size
}

} // namespace
} // namespace hv1::controls_test
