// The placing rules of the control panel, without a frame.

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "editor/panel_layout.h"

namespace VSTGUI {
// Google Test looks up PrintTo in the argument's namespace, so a failed rectangle comparison
// prints its four edges as (left, top, right, bottom) instead of raw bytes.
inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
} // namespace VSTGUI

namespace hv1::panel {

// Handle ranges print the same way, as min..max, e.g. 54..226.
inline void PrintTo(const handle_range& h, std::ostream* os)
{
    *os << h.min << ".." << h.max;
}

namespace {

using VSTGUI::CRect;

TEST(PanelLayout, HalvesRoundUpOnBothSidesOfZero)
{
    const struct {
        double x;
        double rounded;
    } cases[] = {{140.5, 141.}, {140.49, 140.}, {-149.5, -149.}, {-0.5, 0.}, {-0.51, -1.}, {10., 10.}};
    for (const auto& c : cases)
        EXPECT_EQ(round_half_up(c.x), c.rounded) << c.x;
}

// The pad is one point wider and taller than its image (200 gives 141..342, 161 gives 160..322),
// and a zero image still yields a 1 × 1 pad; dx shifts it sideways before rounding, and dy becomes
// its top as given.
TEST(PanelLayout, PadIsCentredAcrossTheContainerAndRounded)
{
    const struct {
        image_size image;
        double dx;
        double dy;
        CRect pad;
    } cases[] = {
        {{200., 200.}, 0., 40., {141., 40., 342., 241.}},    // c = 140.5: halves go up
        {{161., 161.}, 0., 40., {160., 40., 322., 202.}},    // c = 160
        {{160., 160.}, -150., 160., {11., 160., 172., 321.}}, // c = 160.5, moved left
        {{104., 104.}, 150., 160., {339., 160., 444., 265.}},
        {{0., 0.}, -100., 620., {141., 620., 142., 621.}}, // an image that did not load: 1 × 1
    };
    for (const auto& c : cases) {
        // This uses the PrintTo above, so a failing case is named by its expected rectangle.
        SCOPED_TRACE(testing::PrintToString(c.pad));
        EXPECT_EQ(pad_rect(c.image, c.dx, c.dy), c.pad);
    }
}

TEST(PanelLayout, ZoneCaptionSitsSevenPointsAboveThePadImage)
{
    // The caption is as wide as the image, starts half a point right of the pad's left edge, is 12
    // points tall and ends 7 points above 40.5: 40.5 − 7 = 33.5 and 33.5 − 12 = 21.5. With no
    // image it collapses onto the pad's centre, (141 + 142) / 2 = 141.5.
    EXPECT_EQ(zone_caption_rect({141., 40., 342., 241.}, {200., 200.}), CRect(141.5, 21.5, 341.5, 33.5));
    // A missing image: no width, on the pad's centre.
    EXPECT_EQ(zone_caption_rect({141., 620., 142., 621.}, {0., 0.}), CRect(141.5, 601.5, 141.5, 613.5));
}

TEST(PanelLayout, ArcsFlankThePadCentreWithTheirHandleInsideTheMargins)
{
    // The master pad's centre is (241.5, 140.5); the left arc ends 2 points left of it (239.5) and
    // the right arc starts 2 points right of it (243.5), both centred vertically: 140.5 ± 90 =
    // 50.5..230.5.
    const CRect master(141., 40., 342., 241.);
    const CRect left = arc_rect(master, {30., 180.}, arc_side::left);
    EXPECT_EQ(left, CRect(209.5, 50.5, 239.5, 230.5));
    // The handle travel is the arc's height less the margin at each end, truncated: 50.5 + 4 gives
    // 54 and 230.5 − 4 gives 226; with margin 9 the ends are 59 and 221.
    EXPECT_EQ(arc_handle_range(left, 4.), (handle_range{54, 226})); // 54.5 and 226.5 truncated
    EXPECT_EQ(arc_rect(master, {30., 180.}, arc_side::right), CRect(243.5, 50.5, 273.5, 230.5));
    EXPECT_EQ(arc_handle_range(left, 9.), (handle_range{59, 221}));
    // A missing image leaves an empty rectangle at the arc's inner edge, level with the pad's
    // centre.
    EXPECT_EQ(arc_rect(master, {0., 0.}, arc_side::left), CRect(239.5, 140.5, 239.5, 140.5));
}

TEST(PanelLayout, CalloutSlidersStackUnderThePad)
{
    const CRect shadows(11., 160., 172., 321.);
    const image_size background{150., 20.};

    // The first slider is centred under the pad (91.5 − 75 = 16.5) and starts at the pad's bottom,
    // 321; its handle travels from the slider's left edge to its right edge less the 20-point
    // handle, truncated to 16 and 146.
    const CRect smoothness = callout_rect(shadows, background);
    EXPECT_EQ(smoothness, CRect(16.5, 321., 166.5, 341.));
    EXPECT_EQ(callout_handle_range(smoothness, 20.), (handle_range{16, 146}));
    EXPECT_EQ(callout_caption_rect(smoothness), CRect(16.5, 341., 166.5, 353.));
    // The area spans the slider and its caption, 321..353, with its sides rounded half up (16.5
    // becomes 17), so the next slider, centred on 92, lands on whole points and starts at 353.
    const CRect area = callout_area(smoothness);
    EXPECT_EQ(area, CRect(17., 321., 167., 353.));

    const CRect saturation = callout_rect(area, background);
    EXPECT_EQ(saturation, CRect(17., 353., 167., 373.));
    EXPECT_EQ(callout_handle_range(saturation, 20.), (handle_range{17, 147}));
    EXPECT_EQ(callout_caption_rect(saturation), CRect(17., 373., 167., 385.));
}

TEST(PanelLayout, GroupIsPlacedFromItsImages)
{
    image_sizes sizes{};
    sizes[static_cast<std::size_t>(image::shadows)] = {160., 160.};
    sizes[static_cast<std::size_t>(image::gray_left)] = {30., 180.};
    sizes[static_cast<std::size_t>(image::gray_right)] = {40., 100.};
    sizes[static_cast<std::size_t>(image::slider_background)] = {150., 20.};
    sizes[static_cast<std::size_t>(image::slider_handle)] = {20., 20.};
    // Sizes left out stay zero; groups[1] is the zone whose pad lands at 11..172, as in the third
    // pad_rect case.
    const group_places places = place_group(groups[1], sizes);

    EXPECT_EQ(places.pad, CRect(11., 160., 172., 321.));
    EXPECT_EQ(places.caption, CRect(11.5, 141.5, 171.5, 153.5));
    // Range (margin 9) on the left, Lightness (margin 4) on the right.
    EXPECT_EQ(places.arcs[0].rect, CRect(59.5, 150.5, 89.5, 330.5));
    EXPECT_EQ(places.arcs[0].handle, (handle_range{159, 321}));
    // The right arc uses the 40 × 100 image: 91.5 + 2 gives 93.5..133.5, 240.5 ± 50 gives
    // 190.5..290.5, and margin 4 gives a handle of 194..286.
    EXPECT_EQ(places.arcs[1].rect, CRect(93.5, 190.5, 133.5, 290.5));
    EXPECT_EQ(places.arcs[1].handle, (handle_range{194, 286}));
    EXPECT_EQ(places.callouts[0].slider, CRect(16.5, 321., 166.5, 341.));
    EXPECT_EQ(places.callouts[1].slider, CRect(17., 353., 167., 373.));
    EXPECT_EQ(places.callouts[1].caption, CRect(17., 373., 167., 385.));
}

TEST(PanelLayout, WindowSplitsIntoPreviewToolbarAndPanel)
{
    // The preview takes the left 530 points at full height, the toolbar takes the top 64 points of
    // the rest, and the panel takes what remains below the toolbar.
    EXPECT_EQ(preview_rect(1024., 528.), CRect(0., 0., 530., 528.));
    EXPECT_EQ(toolbar_rect(1024.), CRect(530., 0., 1024., 64.));
    EXPECT_EQ(panel_rect(1024., 528.), CRect(530., 64., 1024., 528.));
}

// The tables bind every pad slot once and every slider parameter once, with
// the smoothness sliders' zones owning a Range arc to link to.
TEST(PanelLayout, TablesBindEachParameterOnce)
{
    std::set<std::size_t> slots;
    std::set<std::string> parameters;
    std::size_t sliders = 0;
    for (const group_row& group : groups) {
        // A slot or parameter bound twice would collapse in the sets and fail the counts below.
        slots.insert(group.pad_index);
        parameters.insert(group.angle_parameter);
        parameters.insert(group.radius_parameter);
        for (const arc_row& arc : group.arcs) {
            parameters.insert(arc.parameter);
            ++sliders;
        }
        // Only zones with a smoothness slider get the two callouts, and the test requires such a
        // zone's first arc to be a Range arc.
        if (group.smoothness.parameter != nullptr) {
            ASSERT_FALSE(group.arcs.empty());
            EXPECT_NE(std::string(group.arcs[0].parameter).find("Range"), std::string::npos);
            parameters.insert(group.smoothness.parameter);
            parameters.insert(group.saturation.parameter);
            sliders += 2;
        }
    }
    // Eight distinct slots whose largest is 7 can only be 0 to 7.
    EXPECT_EQ(slots.size(), 8u);
    EXPECT_EQ(*slots.rbegin(), 7u);
    EXPECT_EQ(sliders, 16u);
    // 16 slider parameters plus two for each of the 8 pads make 32, so no name is shared.
    EXPECT_EQ(parameters.size(), 32u); // every parameter but the bypass
}

} // namespace
} // namespace hv1::panel
