/*
 * Tests CHVArrowArcSlider, a slider drawn as an arrow that turns about a pivot on the view's right
 * edge (side 0) or left edge (side 1). Its constructor turns the handle range into an arc of
 * angles: value 0 points at the maximum position and value 1 at the minimum, seen from one view
 * width away. Most tests render the slider with render_view and sample pixels on the line where
 * the arrow should lie, using along and colour_at. Other tests cover the right-click reset to the
 * default value, the ignored mouse wheel, and copying.
 */
#include "editor/controls/chv_arrow_arc_slider.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "tests/editor/controls_test_support.h"

namespace hv1::controls_test {
namespace {

using namespace VSTGUI;

constexpr CColor arrow_colour{0xB0, 0xB0, 0xB0};
constexpr CColor nothing{0, 0, 0, 0};
// setArrowSpread takes degrees and getArrowSpread returns radians; this converts between them, so
// 15 goes in and 15·degree comes out.
constexpr double degree = std::numbers::pi / 180.;

// A 60 × 100 arc slider without background, handle range 10..90: its
// arrows pivot at (60, 50) (side 0) or (0, 50) and are 57 points long.
class ArcSliderTest : public ::testing::Test {
protected:
    SharedPointer<CHVArrowArcSlider> make()
    {
        // Tag 7, handle range 10..90. A default of 0.5 is the horizontal arrow that a right click
        // resets to.
        auto slider = owned(new CHVArrowArcSlider(CRect(0, 0, 60, 100), &listener, 7, 10, 90, nullptr));
        slider->setDefaultValue(0.5f);
        return slider;
    }

    // The point at distance d from the pivot along angle theta.
    static CPoint along(std::int32_t side, double theta, double d)
    {
        // Positive theta points up on screen for both sides, because the y value subtracts d·sin.
        // Side 0 runs leftwards from x = 60 and side 1 rightwards from x = 0. For example,
        // along(0, 0, 30) is (30, 50).
        return side == 0 ? CPoint(60. - d * std::cos(theta), 50. - d * std::sin(theta))
                         : CPoint(d * std::cos(theta), 50. - d * std::sin(theta));
    }

    static CColor colour_at(CBitmap* image, const CPoint& p)
    {
        // Coordinates are truncated to whole pixels, so (30.7, 49.2) samples pixel (30, 49).
        return pixel_at(image, static_cast<std::uint32_t>(p.x), static_cast<std::uint32_t>(p.y));
    }

    recording_listener listener;
};

TEST_F(ArcSliderTest, ConstructionSetsTheArcAndTheArrowLook)
{
    const auto slider = make();
    // Half the 80-point range, seen from 60 points away: a1 = asin(40/60), about 0.73 rad. The arc
    // runs from -a1 to +a1.
    const double a1 = std::asin(40. / 60.);
    EXPECT_DOUBLE_EQ(slider->getArcStart(), -a1);
    EXPECT_DOUBLE_EQ(slider->getArcSpan(), 2. * a1);
    EXPECT_EQ(slider->getArrowSpread(), 0.);
    EXPECT_EQ(slider->getArrowSide(), 0);
    EXPECT_EQ(slider->getStyle(), kVertical | kBottom);
    EXPECT_EQ(slider->getMin(), 0.f);
    EXPECT_EQ(slider->getMax(), 1.f);
    // The arrow look: a black outline 2 wide, a grey fill, and no handle bitmap.
    EXPECT_EQ(slider->getFrameColor(), kBlackCColor);
    EXPECT_EQ(slider->getBackColor(), arrow_colour);
    EXPECT_EQ(slider->getFrameWidth(), 2.);
    EXPECT_FALSE(slider->getHandle());
}

// At a distance of the view's width from the pivot the arrow points at the
// height of the maximum position for value 0 and of the minimum for value 1.
TEST_F(ArcSliderTest, ArcRunsFromTheMaximumToTheMinimumPosition)
{
    const struct {
        CRect size;
        std::int32_t min_pos;
        std::int32_t max_pos;
    } cases[] = {{CRect(0, 0, 60, 100), 10, 90}, {CRect(10.5, 20, 110.5, 140), 40, 125}};
    for (const auto& c : cases) {
        const auto slider = owned(new CHVArrowArcSlider(c.size, nullptr, 7, c.min_pos, c.max_pos, nullptr));
        const double w = c.size.getWidth();
        const double cy = c.size.getCenter().y;
        const double start = slider->getArcStart();
        const double end = start + slider->getArcSpan();
        EXPECT_NEAR(cy - w * std::sin(start), c.max_pos, 1e-9);
        EXPECT_NEAR(cy - w * std::sin(end), c.min_pos, 1e-9);
    }
}

// A handle range taller than the arrow can reach would make the arc's
// angles undefined; it is held to straight down for value 0 and straight up
// for value 1, and the arrow is still drawn.
TEST_F(ArcSliderTest, RangeBeyondTheArrowsReachIsHeldToAHalfTurn)
{
    // Range 4..176 about centre 90 would need asin(86/30), which is outside [-1, 1]. The angles
    // are clamped to ±π/2 instead.
    const auto slider = owned(new CHVArrowArcSlider(CRect(0, 0, 30, 180), nullptr, 7, 4, 176, nullptr));
    EXPECT_DOUBLE_EQ(slider->getArcStart(), -std::numbers::pi / 2.);
    EXPECT_DOUBLE_EQ(slider->getArcSpan(), std::numbers::pi);
    // With a span of π, value 0.25 gives -π/2 + π/4 = -π/4. The sample point is 15 points out from
    // the pivot (30, 90).
    slider->setValue(0.25f);
    const auto image = hv1::gui::render_view(slider);
    ASSERT_TRUE(image);
    // 45 degrees below the horizontal, from the right edge.
    const CPoint p(30. - 15. * std::cos(-std::numbers::pi / 4.), 90. + 15. * std::sin(std::numbers::pi / 4.));
    EXPECT_TRUE(near_colour(colour_at(image, p), arrow_colour));
}

TEST_F(ArcSliderTest, ArrowPointsAlongTheValuesAngleFromItsSide)
{
    // Values 0, 0.5 and 1 map to -a1, 0 and a1, whichever side the pivot is on.
    const double a1 = std::asin(40. / 60.);
    const struct {
        const char* name;
        std::int32_t side;
        float value;
        double theta;
    } cases[] = {
        {"value 0, pivot right", 0, 0.f, -a1},
        {"value 1, pivot right", 0, 1.f, a1},
        {"value 0.5, pivot right", 0, 0.5f, 0.},
        {"value 0, pivot left", 1, 0.f, -a1},
        {"value 1, pivot left", 1, 1.f, a1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto slider = make();
        slider->setArrowSide(c.side);
        slider->setValue(c.value);
        const auto image = hv1::gui::render_view(slider);
        ASSERT_TRUE(image);
        // All three distances lie within the arrow's 57-point length. The point at 59.5 below is
        // past the tip.
        for (const double d : {10., 30., 50.})
            EXPECT_TRUE(near_colour(colour_at(image, along(c.side, c.theta, d)), arrow_colour)) << d;
        // Beyond the tip, and on the mirror image from the other edge: nothing.
        EXPECT_TRUE(near_colour(colour_at(image, along(c.side, c.theta, 59.5)), nothing));
        // At theta 0 the mirrored line from the other edge is the arrow itself, so that check is
        // skipped.
        if (c.theta != 0.) {
            EXPECT_TRUE(near_colour(colour_at(image, along(c.side == 0 ? 1 : 0, c.theta, 30.)), nothing));
        }
        // The black outline along the arrow's flank.
        const CPoint flank = along(c.side, c.theta + std::atan(2.5 / 30.), std::hypot(30., 2.5));
        EXPECT_LT(colour_at(image, flank).red, 0x60);
    }
}

TEST_F(ArcSliderTest, SpreadDrawsTwoArrowsCentredOnTheValue)
{
    const auto slider = make();
    slider->setValue(0.5f); // horizontal
    // A spread of 15 degrees draws two arrows at ±7.5 degrees about the value's angle. The line at
    // the value's own angle stays empty.
    slider->setArrowSpread(15.);
    EXPECT_DOUBLE_EQ(slider->getArrowSpread(), 15. * degree);
    auto image = hv1::gui::render_view(slider);
    ASSERT_TRUE(image);
    EXPECT_TRUE(near_colour(colour_at(image, along(0, 7.5 * degree, 50.)), arrow_colour));
    EXPECT_TRUE(near_colour(colour_at(image, along(0, -7.5 * degree, 50.)), arrow_colour));
    EXPECT_TRUE(near_colour(colour_at(image, along(0, 0., 50.)), nothing));

    // A spread of zero goes back to a single arrow on the value's line.
    slider->setArrowSpread(0.);
    image = hv1::gui::render_view(slider);
    EXPECT_TRUE(near_colour(colour_at(image, along(0, 0., 50.)), arrow_colour));
    EXPECT_TRUE(near_colour(colour_at(image, along(0, 7.5 * degree, 50.)), nothing));
}

TEST_F(ArcSliderTest, RightClickResetsOnlyAwayFromTheDefault)
{
    const auto slider = make();
    slider->setValue(0.8f);
    CPoint where(30, 50);
    // Value 0.8 differs from the default, so a right click sets 0.5 and sends one change. No edit
    // is left open.
    EXPECT_EQ(slider->onMouseDown(where, kRButton), kMouseEventHandled);
    EXPECT_EQ(slider->getValue(), 0.5f);
    EXPECT_EQ(listener.kinds(), one_change);
    EXPECT_EQ(listener.changed_values(), std::vector<float>{0.5f});
    EXPECT_FALSE(slider->isEditing());

    listener.reports.clear();
    // Already at the default, a second right click is not handled and reports nothing.
    EXPECT_NE(slider->onMouseDown(where, kRButton), kMouseEventHandled);
    EXPECT_TRUE(listener.reports.empty());
    EXPECT_FALSE(slider->isEditing());
}

TEST_F(ArcSliderTest, MouseWheelDoesNothing)
{
    const auto slider = make();
    slider->setValue(0.3f);
    // Every direction on both axes returns false and leaves the value and the listener untouched.
    for (const float distance : {1.f, -1.f})
        for (const auto axis : {kMouseWheelAxisX, kMouseWheelAxisY})
            EXPECT_FALSE(slider->onWheel(CPoint(30, 50), axis, distance, 0));
    EXPECT_EQ(slider->getValue(), 0.3f);
    EXPECT_TRUE(listener.reports.empty());
}

TEST_F(ArcSliderTest, CopyKeepsTheArrows)
{
    const auto slider = make();
    slider->setArrowSide(1);
    slider->setArrowSpread(10.);
    // newCopy returns an unowned pointer to the copy; owned takes it over so that it is released.
    const auto copy = owned(static_cast<CHVArrowArcSlider*>(slider->newCopy()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getArrowSide(), 1);
    EXPECT_EQ(copy->getArrowSpread(), slider->getArrowSpread());
    EXPECT_EQ(copy->getArcStart(), slider->getArcStart());
    EXPECT_EQ(copy->getArcSpan(), slider->getArcSpan());
}

} // namespace
} // namespace hv1::controls_test
