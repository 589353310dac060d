// The pixel probe of the preview's scroll view: its position, its samples,
// its box and the switch that turns it on.

#include <gtest/gtest.h>

#include "editor/preview/pixel_probe.h"
#include "gui/coffscreencontext.h"
#include "gui/cviewcontainer.h"
#include "preview_fixtures.h"

namespace hv1 {
namespace {

using preview_test::make_image;
using preview_test::pixel_at;
using preview_test::preview_frame;
using preview_test::put_pixel;
using VSTGUI::CColor;
using VSTGUI::CPoint;
using VSTGUI::CRect;

TEST(PixelProbe, MarginIsTheLastMovePlusOne)
{
    // Each case gives the previous position, the new one and the margin expected. Per axis the
    // margin is the distance moved plus one, so (100, 100) to (110, 105) gives 10 + 1 and 5 + 1.
    // The reversed move gives the same (11, 6), so only the size of the move counts, not its
    // direction.
    const struct {
        CPoint previous, probe, expected;
    } cases[] = {
        {{-1, -1}, {100, 100}, {1, 1}},
        {{100, 100}, {110, 105}, {11, 6}},
        {{110, 105}, {100, 100}, {11, 6}},
        {{-1, 50}, {100, 100}, {1, 1}}, // either coordinate at -1 means none
        {{50, -1}, {100, 100}, {1, 1}},
    };
    // The previous position is streamed so that a failing case can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(probe_margin(c.previous, c.probe), c.expected) << c.previous.x << "," << c.previous.y;
}

TEST(PixelProbe, BoxFlipsToThePointersSideNearTheFarEdges)
{
    // With margin (1, 1) the box is 74 units square and, while it fits, starts 20 units right of
    // and below the pointer: from 434 + 20 = 454 to 434 + 94 = 528.
    const CRect view(0, 0, 530, 528);
    const CPoint margin(1, 1);
    // The shrunk view is 528 × 526; the box flips past 528 - 94 and 526 - 94.
    EXPECT_EQ(probe_box_rect(view, margin, {434, 432}), CRect(454, 452, 528, 526));
    // Half a unit further the box no longer fits, so it flips to end at the pointer instead,
    // starting at 434.5 − 74 = 360.5.
    EXPECT_EQ(probe_box_rect(view, margin, {434.5, 432.5}), CRect(360.5, 358.5, 434.5, 432.5));
    // Margin (11, 6) shrinks the width to 530 − 22 = 508, and 420 + 94 = 514 passes it, so x
    // flips. The height becomes 528 − 12 = 516, and 100 + 94 = 194 fits, so the box stays below
    // the pointer.
    EXPECT_EQ(probe_box_rect(view, {11, 6}, {420, 100}), CRect(346, 120, 420, 194));
}

TEST(PixelProbe, MeanIsTruncatedSumTimesFourHundredths)
{
    probe_samples samples;
    samples.fill(VSTGUI::kWhiteCColor);
    // Twenty-five white samples give 25 × 255 × 0.04 = 255 on every channel.
    EXPECT_EQ(probe_mean_colour(samples), CColor(255, 255, 255, 255));
    samples.fill(CColor(0, 0, 0, 0));
    samples[0] = CColor(24, 25, 26, 0); // 0.96, 1.0, 1.04
    // Truncation turns 0.96 into 0 and both 1.0 and 1.04 into 1. Alpha comes out 255 although
    // every sample's alpha is 0.
    EXPECT_EQ(probe_mean_colour(samples), CColor(0, 1, 1, 255));
}

TEST(PixelProbe, SamplesOutsideTheBitmapRepeatTheLastPositionInside)
{
    auto offscreen = VSTGUI::COffscreenContext::create(CPoint(4, 4));
    ASSERT_TRUE(offscreen);
    offscreen->beginDraw();
    // Aliased drawing keeps each 1 × 1 rectangle to exactly one pixel, so pixel (x, y) gets red
    // 10·x and green 10·y.
    offscreen->setDrawMode(VSTGUI::kAliasing);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            offscreen->setFillColor(CColor(static_cast<std::uint8_t>(10 * x), static_cast<std::uint8_t>(10 * y), 0, 255));
            offscreen->drawRect(CRect(x, y, x + 1, y + 1), VSTGUI::kDrawFilled);
        }
    }
    offscreen->endDraw();

    // The samples form a 5 × 5 grid around the position, row by row from (x − 2, y − 2). Index 14
    // is row 2, column 4, which is pixel (2, 0) with red 20. Index 24 is pixel (2, 2).
    const probe_samples at_origin = sample_probe(offscreen, {0.9, 0.9}); // truncates to (0, 0)
    // Rows -2 and -1 and the first columns read the first pixel, since no
    // position was moved to yet.
    EXPECT_EQ(at_origin[0], CColor(0, 0, 0, 255));
    EXPECT_EQ(at_origin[9], CColor(0, 0, 0, 255));
    EXPECT_EQ(at_origin[12], CColor(0, 0, 0, 255));
    EXPECT_EQ(at_origin[14], CColor(20, 0, 0, 255));
    // Row y = 1 starts outside: it repeats (2, 0), the last position inside.
    EXPECT_EQ(at_origin[15], CColor(20, 0, 0, 255));
    EXPECT_EQ(at_origin[17], CColor(0, 10, 0, 255));
    EXPECT_EQ(at_origin[24], CColor(20, 20, 0, 255));

    // Every sample falls outside here, so none ever reaches a pixel inside and all read the first
    // pixel, black.
    const probe_samples far_off = sample_probe(offscreen, {-1e300, 1e300});
    for (const CColor& c : far_off)
        EXPECT_EQ(c, CColor(0, 0, 0, 255));

    // Without an offscreen every sample comes back white.
    probe_samples none = sample_probe(nullptr, {1, 1});
    for (const CColor& c : none)
        EXPECT_EQ(c, VSTGUI::kWhiteCColor);
}

TEST(PixelProbe, PositionKeepsThePreviousOneUntilItGoesNowhere)
{
    preview_frame f;
    // A new scroll view starts with the probe nowhere, marked (-1, -1).
    EXPECT_EQ(f.scroll->get_probe_position(), CPoint(-1, -1));
    f.scroll->set_probe_position({100, 100});
    EXPECT_EQ(f.scroll->get_previous_probe_position(), CPoint(-1, -1));
    // Rendering empties the invalid region, so the next check sees only what the move itself
    // invalidated.
    f.platform()->render();
    // The second move makes the first position the previous one and asks for a redraw.
    f.scroll->set_probe_position({110, 105});
    EXPECT_EQ(f.scroll->get_previous_probe_position(), CPoint(100, 100));
    EXPECT_FALSE(f.platform()->getInvalidRegion().isEmpty());

    f.platform()->render();
    f.scroll->set_probe_position({110, 105}); // unchanged: nothing to redraw
    EXPECT_EQ(f.scroll->get_previous_probe_position(), CPoint(100, 100));
    EXPECT_TRUE(f.platform()->getInvalidRegion().isEmpty());

    // Moving nowhere clears the previous position as well.
    f.scroll->set_probe_position({-1, -1});
    EXPECT_EQ(f.scroll->get_probe_position(), CPoint(-1, -1));
    EXPECT_EQ(f.scroll->get_previous_probe_position(), CPoint(-1, -1));
}

TEST(PixelProbe, SwitchingItSetsTheCursorAndTheContentsProfile)
{
    preview_frame f;
    // Turning the probe on sets the copy cursor and switches the preview's monitor profile off.
    // Turning it off restores the default cursor and the profile.
    f.scroll->set_probe_active(true);
    EXPECT_TRUE(f.scroll->is_probe_active());
    EXPECT_EQ(f.platform()->getCursor(), VSTGUI::kCursorCopy);
    EXPECT_FALSE(f.preview->get_use_monitor_profile());

    // The cursor is changed behind the scroll view's back, so a repeated switch that set it again
    // would show here.
    f.platform()->setMouseCursor(VSTGUI::kCursorHand);
    f.scroll->set_probe_active(true); // no change: nothing happens
    EXPECT_EQ(f.platform()->getCursor(), VSTGUI::kCursorHand);

    f.scroll->set_probe_active(false);
    EXPECT_EQ(f.platform()->getCursor(), VSTGUI::kCursorDefault);
    EXPECT_TRUE(f.preview->get_use_monitor_profile());
}

// A 500 × 500 picture, red left of column 250 and green from it, shown one
// picture pixel per unit: it sits at (15, 14) in the 530 × 528 scroll view.
class ProbeDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Columns 0 to 249 get red 255 and the rest green 255, each opaque with blue 0.
        auto picture = make_image(image_format_argb8, 500, 500);
        for (std::uint64_t y = 0; y < 500; ++y)
            for (std::uint64_t x = 0; x < 500; ++x)
                put_pixel<std::uint8_t>(*picture, x, y, 255, x < 250 ? 255 : 0, x < 250 ? 0 : 255, 0);
        f.show(*picture);
        VSTGUI::VstKeyCode one_to_one;
        one_to_one.character = '0';
        // Control with Alt and '0' sets zoom 1, which centres the picture at (530 − 500) / 2 = 15
        // and (528 − 500) / 2 = 14.
        one_to_one.modifier = VSTGUI::MODIFIER_CONTROL | VSTGUI::MODIFIER_ALTERNATE;
        f.scroll->onKeyDown(one_to_one, f.frame);
        ASSERT_EQ(f.preview->getViewSize(), CRect(15, 14, 515, 514));
    }

    preview_frame f;
};

TEST_F(ProbeDrawing, ActiveProbeSamplesTheShownPictureAndDrawsItsBox)
{
    f.scroll->set_probe_active(true);
    // The pointer is over picture pixel (265 − 15, 100 − 14) = (250, 86), the first green column.
    // Of the 25 samples 10 are red and 15 are green, so the mean is 10 × 255 × 0.04 = 102 red and
    // 15 × 255 × 0.04 = 153 green.
    f.scroll->set_probe_position({265, 100}); // samples picture columns 248 to 252
    VSTGUI::CBitmap* shown = f.render();
    EXPECT_EQ(f.scroll->get_probe_colour(), CColor(102, 153, 0, 255));

    // Box at (285, 120): cells 12 × 12 from (294, 129), 11 apart.
    EXPECT_EQ(pixel_at(shown, 300, 135), CColor(255, 0, 0, 255)); // cell (0, 0)
    EXPECT_EQ(pixel_at(shown, 311, 135), CColor(255, 0, 0, 255)); // cell (0, 1)
    // Each cell is read 6 units in from its corner. x 311 = 294 + 11 + 6 is column 1, picture
    // column 249, still red. x 322 is column 2, picture column 250, green. y 179 = 129 + 4 × 11 +
    // 6 is row 4.
    EXPECT_EQ(pixel_at(shown, 322, 179), CColor(0, 255, 0, 255)); // cell (4, 2)
    EXPECT_EQ(pixel_at(shown, 344, 135), CColor(0, 255, 0, 255)); // cell (0, 4)
    EXPECT_EQ(pixel_at(shown, 289, 160), CColor(102, 153, 0, 255)); // box filled with the mean
    EXPECT_EQ(pixel_at(shown, 285, 160), CColor(0, 0, 0, 255));     // its outline
    EXPECT_EQ(pixel_at(shown, 280, 160), CColor(0, 255, 0, 255));   // the picture beside it
    EXPECT_TRUE(preview_test::write_png_if_asked(shown, "preview_probe.png"));
}

TEST_F(ProbeDrawing, ProbeNowhereDrawsNoBox)
{
    f.scroll->set_probe_active(true);
    VSTGUI::CBitmap* shown = f.render();
    EXPECT_EQ(f.scroll->get_probe_position(), CPoint(-1, -1));
    // A box drawn for (-1, -1) would span 19 to 93 on each axis, so the row at y 50 across that
    // span must stay the picture's red.
    for (int x = 19; x < 95; x += 4)
        EXPECT_EQ(pixel_at(shown, static_cast<std::uint32_t>(x), 50), CColor(255, 0, 0, 255)) << x;
}

TEST_F(ProbeDrawing, BoxStaysInsideTheViewShrunkByTheLastMove)
{
    f.scroll->set_probe_active(true);
    // Moving from nowhere gives margin (1, 1), and the box starts 20 units right of and below the
    // pointer.
    f.scroll->set_probe_position({100, 100});
    VSTGUI::CBitmap* shown = f.render();
    EXPECT_EQ(pixel_at(shown, 120, 160), CColor(0, 0, 0, 255)); // the box's left outline

    // Moved by (89, 200): margins 90 and 201, and x 11 is left of 0 + 90.
    f.scroll->set_probe_position({11, 300});
    shown = f.render();
    // The box would start at (31, 320). The picture's red here shows that no box is drawn while
    // the pointer is outside the shrunk view.
    EXPECT_EQ(pixel_at(shown, 31, 357), CColor(255, 0, 0, 255)); // where the box would be
}

TEST(PixelProbeNested, ScrollViewNotInTheFrameItselfSamplesWhite)
{
    preview_test::component_with_host owner;
    auto* frame = new VSTGUI::CFrame(CRect(0, 0, 300, 300), nullptr);
    auto* holder = new VSTGUI::CViewContainer(CRect(0, 0, 300, 300));
    auto* scroll = new CHVScrollView(CRect(0, 0, 300, 300), CRect(0, 0, 300, 300), 0x43, 16);
    auto* preview = new preview_test::preview_view(CRect(0, 0, 300, 300), owner.component);
    scroll->addView(preview);
    holder->addView(scroll);
    frame->addView(holder);
    ASSERT_TRUE(frame->open(nullptr, VSTGUI::PlatformType::kHeadless));
    // Held inside another container, the scroll view gets no offscreen, so the probe has nothing
    // to sample.
    EXPECT_EQ(scroll->get_offscreen(), nullptr);

    auto picture = preview_test::make_float_image(300, 300, 0.f, 0.f, 1.f);
    preview->set_image(*picture);
    preview->update_bitmap();
    scroll->set_probe_active(true);
    scroll->set_probe_position({150, 150});
    auto* platform = static_cast<VSTGUI::HeadlessPlatformFrame*>(frame->getPlatformFrame());
    VSTGUI::CBitmap* shown = platform->render(true);
    // Without an offscreen the mean is white, and so are the cells. (185, 185) lies in the first
    // cell, which spans 179 to 191 for a box starting at 170.
    EXPECT_EQ(scroll->get_probe_colour(), CColor(255, 255, 255, 255));
    EXPECT_EQ(pixel_at(shown, 170 + 15, 170 + 15), CColor(255, 255, 255, 255)); // a white cell

    // No keyboard hook either: the zoom keys do nothing.
    const double zoom = scroll->get_zoom();
    VSTGUI::VstKeyCode plus;
    plus.character = '+';
    plus.modifier = VSTGUI::MODIFIER_CONTROL;
    // No view takes Control with '+', so the frame reports the key as unhandled.
    EXPECT_FALSE(frame->platformOnKeyDown(plus));
    EXPECT_EQ(scroll->get_zoom(), zoom);
    frame->close();
}

} // namespace
} // namespace hv1
