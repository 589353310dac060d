/*
 * Tests the colour lattice: 18 values per axis from 0 to 1, filled into a float-pixel array with
 * red outermost and blue innermost. It also tests a search that maps a colour back to the indexes
 * of its nearest entry.
 */
#include <vector>

#include <gtest/gtest.h>

#include "hosts/ae/color_lattice.h"

namespace hv1 {
namespace {

TEST(AeColorLattice, EighteenPointsPerAxisSpanZeroToOne)
{
    // 18 × 18 × 18 = 5832 entries.
    EXPECT_EQ(color_lattice_points, 5832);
    EXPECT_EQ(color_lattice_value(0), 0.0f);
    EXPECT_FLOAT_EQ(color_lattice_value(17), 1.0f);
    EXPECT_EQ(color_lattice_value(1), 15.0f * 0.003921569f);
}

TEST(AeColorLattice, FillRunsRedOutermostBlueInnermost)
{
    // Prefilled with 9s so any field the fill skips would still show 9.
    std::vector<PF_PixelFloat> pixels(color_lattice_points, PF_PixelFloat{9, 9, 9, 9});
    fill_color_lattice(pixels.data());
    const PF_PixelFloat& first = pixels[0];
    EXPECT_EQ(first.alpha, 1.0f);
    EXPECT_EQ(first.red, 0.0f);
    EXPECT_EQ(first.blue, 0.0f);
    // Entry (i, j, k) = (1, 2, 3) sits at 1 × 324 + 2 × 18 + 3.
    const PF_PixelFloat& e = pixels[324 + 36 + 3];
    EXPECT_EQ(e.red, color_lattice_value(1));
    EXPECT_EQ(e.green, color_lattice_value(2));
    EXPECT_EQ(e.blue, color_lattice_value(3));
    EXPECT_EQ(pixels.back().red, color_lattice_value(17));
    EXPECT_EQ(pixels.back().blue, color_lattice_value(17));
}

TEST(AeColorLattice, NearestEntryIsFoundInFillOrder)
{
    std::vector<PF_PixelFloat> pixels(color_lattice_points);
    fill_color_lattice(pixels.data());

    // An exact lattice colour gives back its own indexes.
    const auto exact = nearest_color_lattice_entry(pixels.data(), color_lattice_value(4), color_lattice_value(9),
                                                   color_lattice_value(17));
    EXPECT_EQ(exact.red, 4);
    EXPECT_EQ(exact.green, 9);
    EXPECT_EQ(exact.blue, 17);

    // Halfway between blue 0 and 1: the first of the two equally near wins.
    const auto tie = nearest_color_lattice_entry(pixels.data(), 0.0f, 0.0f, color_lattice_value(1) / 2.0f);
    EXPECT_EQ(tie.blue, 0);

    // A view that maps everything to one colour: the first entry wins.
    std::vector<PF_PixelFloat> flat(color_lattice_points, PF_PixelFloat{1, 0.5f, 0.5f, 0.5f});
    const auto first = nearest_color_lattice_entry(flat.data(), 0.1f, 0.9f, 0.3f);
    EXPECT_EQ(first.red, 0);
    EXPECT_EQ(first.green, 0);
    EXPECT_EQ(first.blue, 0);
}

} // namespace
} // namespace hv1
