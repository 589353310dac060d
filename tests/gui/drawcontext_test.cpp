/*
 * Pixel tests for the drawing context, each run against a fresh 40 × 40 offscreen image. The
 * parameterised cases pair a paint function with expected pixels, read back with a small
 * tolerance, so each primitive is checked for where it draws and where it must not. The state
 * tests cover saving and restoring state, reading a clip rectangle back under a transform,
 * snapping half-point coordinates to whole pixels at scales 1 and 2, and carrying on after a
 * transform cairo refuses.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "gui/gui_test_support.h"

namespace hv1::gui::test {
namespace {

// Transparent black, the reading expected for pixels the paint never touched.
const CColor kNone(0, 0, 0, 0);

// Draws into a fresh 40 × 40 offscreen image and returns it.
SharedPointer<CBitmap> drawn(const std::function<void(CDrawContext*)>& paint, double scale = 1.)
{
    // The size is given in points; at scale 2 the image has twice as many pixels per side, which
    // the integral test relies on.
    auto offscreen = COffscreenContext::create(CPoint(40, 40), scale);
    offscreen->beginDraw();
    paint(offscreen);
    offscreen->endDraw();
    return SharedPointer<CBitmap>(offscreen->getBitmap());
}

// The name becomes the test's name; expected lists points to sample and the colour each must have.
struct PixelCase {
    std::string name;
    std::function<void(CDrawContext*)> paint;
    std::vector<std::pair<CPoint, CColor>> expected;
};

// Test names carry the case's name; the default printer would dump the
// std::function's bytes, which differ from run to run.
void PrintTo(const PixelCase& c, std::ostream* out)
{
    *out << c.name;
}

class Primitives : public ::testing::TestWithParam<PixelCase> {};

// Each expected point is compared within a tolerance of 8, so edge pixels under antialiasing still
// match.
TEST_P(Primitives, DrawWhereAndWhatTheyShould)
{
    const auto image = drawn(GetParam().paint);
    for (const auto& [where, color] : GetParam().expected)
        EXPECT_TRUE(near(pixel(image, static_cast<std::uint32_t>(where.x), static_cast<std::uint32_t>(where.y)), color,
                         8))
            << GetParam().name << " at " << where.x << "," << where.y;
}

INSTANTIATE_TEST_SUITE_P(
    DrawContext, Primitives,
    ::testing::Values(
        PixelCase{"stroked rectangle lies inside its edges",
                  [](CDrawContext* c) {
                      c->setFrameColor(kRedCColor);
                      c->drawRect(CRect(10, 10, 20, 20), kDrawStroked);
                  },
                  {{CPoint(10, 10), kRedCColor}, {CPoint(19, 19), kRedCColor}, {CPoint(20, 20), kNone},
                   {CPoint(15, 15), kNone}}},
        PixelCase{"filled and stroked rectangle",
                  [](CDrawContext* c) {
                      c->setFillColor(kBlueCColor);
                      c->setFrameColor(kRedCColor);
                      c->drawRect(CRect(0, 0, 10, 10), kDrawFilledAndStroked);
                  },
                  {{CPoint(0, 5), kRedCColor}, {CPoint(5, 5), kBlueCColor}, {CPoint(10, 5), kNone}}},
        PixelCase{"line from point to point",
                  [](CDrawContext* c) {
                      c->setFrameColor(kGreenCColor);
                      c->drawLine(CPoint(5, 20), CPoint(35, 20));
                  },
                  {{CPoint(5, 20), kGreenCColor}, {CPoint(34, 20), kGreenCColor}, {CPoint(20, 21), kNone}}},
        PixelCase{"filled ellipse",
                  [](CDrawContext* c) {
                      c->setFillColor(kWhiteCColor);
                      c->setDrawMode(kAntiAliasing);
                      c->drawEllipse(CRect(0, 0, 40, 40), kDrawFilled);
                  },
                  {{CPoint(20, 20), kWhiteCColor}, {CPoint(1, 1), kNone}, {CPoint(38, 38), kNone}}},
        PixelCase{"arc angles grow clockwise from the right",
                  [](CDrawContext* c) {
                      c->setFrameColor(kRedCColor);
                      c->setLineWidth(4);
                      c->drawArc(CRect(4, 4, 36, 36), 0.f, 90.f, kDrawStroked);
                  },
                  {{CPoint(35, 20), kRedCColor}, {CPoint(20, 35), kRedCColor}, {CPoint(5, 20), kNone},
                   {CPoint(20, 5), kNone}}},
        PixelCase{"filled polygon",
                  [](CDrawContext* c) {
                      c->setFillColor(kYellowCColor);
                      c->drawPolygon({CPoint(0, 0), CPoint(40, 0), CPoint(0, 40)}, kDrawFilled);
                  },
                  {{CPoint(5, 5), kYellowCColor}, {CPoint(35, 35), kNone}}},
        PixelCase{"round rectangle path leaves its corners",
                  [](CDrawContext* c) {
                      const SharedPointer<CGraphicsPath> path = owned(c->createRoundRectGraphicsPath(CRect(0, 0, 40, 40), 10));
                      c->setFillColor(kGreenCColor);
                      c->setDrawMode(kAntiAliasing);
                      c->drawGraphicsPath(path);
                  },
                  {{CPoint(20, 20), kGreenCColor}, {CPoint(20, 0), kGreenCColor}, {CPoint(0, 0), kNone}}},
        PixelCase{"even-odd path has a hole",
                  [](CDrawContext* c) {
                      const SharedPointer<CGraphicsPath> path = owned(c->createGraphicsPath());
                      path->addRect(CRect(0, 0, 40, 40));
                      path->addRect(CRect(10, 10, 30, 30));
                      c->setFillColor(kBlueCColor);
                      // Under the even-odd rule the inner rectangle is crossed twice, which cuts a
                      // hole in the fill.
                      c->drawGraphicsPath(path, CDrawContext::kPathFilledEvenOdd);
                  },
                  {{CPoint(5, 5), kBlueCColor}, {CPoint(20, 20), kNone}}},
        PixelCase{"clip rectangle limits drawing",
                  [](CDrawContext* c) {
                      c->setClipRect(CRect(0, 0, 20, 40));
                      c->setFillColor(kRedCColor);
                      c->drawRect(CRect(0, 0, 40, 40), kDrawFilled);
                  },
                  {{CPoint(19, 5), kRedCColor}, {CPoint(20, 5), kNone}}},
        PixelCase{"transforms apply until their scope ends",
                  [](CDrawContext* c) {
                      c->setFillColor(kRedCColor);
                      {
                          CDrawContext::Transform t(*c, CGraphicsTransform().scale(2, 2).translate(10, 0));
                          // Points are scaled and then shifted: x 0 becomes 10 and x 5 becomes 20.
                          c->drawRect(CRect(0, 0, 5, 5), kDrawFilled); // lands on (10, 0, 20, 10)
                      }
                      // Drawn after the Transform's scope ends, so it lands untransformed at 0..5,
                      // 30..35.
                      c->drawRect(CRect(0, 30, 5, 35), kDrawFilled);
                  },
                  {{CPoint(10, 0), kRedCColor}, {CPoint(19, 9), kRedCColor}, {CPoint(5, 5), kNone},
                   {CPoint(2, 32), kRedCColor}}},
        PixelCase{"global alpha scales every colour",
                  [](CDrawContext* c) {
                      c->setGlobalAlpha(0.5f);
                      c->setFillColor(kWhiteCColor);
                      c->drawRect(CRect(0, 0, 10, 10), kDrawFilled);
                  },
                  {{CPoint(5, 5), CColor(255, 255, 255, 128)}}},
        PixelCase{"clearing makes pixels transparent",
                  [](CDrawContext* c) {
                      c->setFillColor(kWhiteCColor);
                      c->drawRect(CRect(0, 0, 40, 40), kDrawFilled);
                      // clearRect makes pixels fully transparent rather than painting a colour.
                      c->clearRect(CRect(0, 0, 10, 10));
                  },
                  {{CPoint(5, 5), kNone}, {CPoint(15, 15), kWhiteCColor}}}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in test names, so every other
        // character becomes '_'.
        std::string name;
        for (char ch : info.param.name)
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(DrawContextState, SavedStateComesBackAndClipIsKeptInCurrentCoordinates)
{
    auto offscreen = COffscreenContext::create(CPoint(40, 40));
    offscreen->setFrameColor(kRedCColor);
    offscreen->setLineWidth(3);
    offscreen->saveGlobalState();
    offscreen->setFrameColor(kBlueCColor);
    offscreen->setLineWidth(1);
    // Restoring undoes the blue colour and the width of 1 that were set after the save.
    offscreen->restoreGlobalState();
    EXPECT_EQ(offscreen->getFrameColor(), kRedCColor);
    EXPECT_EQ(offscreen->getLineWidth(), 3.);

    CDrawContext::Transform t(*offscreen, CGraphicsTransform().translate(10, 10));
    offscreen->setClipRect(CRect(0, 0, 5, 5));
    CRect clip;
    // With a 10, 10 translation active, the clip is read back in the same coordinates it was set
    // in.
    EXPECT_EQ(offscreen->getClipRect(clip), CRect(0, 0, 5, 5));
}

TEST(DrawContextState, IntegralModeSnapsToWholePixelsAtEveryScale)
{
    // A rectangle at half points fills whole device pixels at scale 1 and
    // exactly its area at scale 2.
    const auto paint = [](CDrawContext* c) {
        c->setFillColor(kRedCColor);
        // At scale 1 the edges snap to pixels 11..20 inclusive; at scale 2 they fall on 21 and 41
        // exactly, so pixels 21..40 are filled.
        c->drawRect(CRect(10.5, 10.5, 20.5, 20.5), kDrawFilled);
    };
    const auto one = drawn(paint);
    EXPECT_EQ(pixel(one, 10, 15).alpha, 0);
    EXPECT_EQ(pixel(one, 11, 15), kRedCColor);
    EXPECT_EQ(pixel(one, 20, 15), kRedCColor);
    const auto two = drawn(paint, 2.);
    EXPECT_EQ(pixel(two, 20, 30), kNone);
    EXPECT_EQ(pixel(two, 21, 30), kRedCColor);
    EXPECT_EQ(pixel(two, 40, 30), kRedCColor);
    EXPECT_EQ(pixel(two, 41, 30), kNone);
}

// A call cairo refuses (here a transform that flattens everything) leaves
// the drawing after it working.
TEST(DrawContextState, DrawingGoesOnAfterACallCairoRefuses)
{
    const auto image = drawn([](CDrawContext* c) {
        c->setFillColor(kRedCColor);
        {
            // A scale of zero flattens the rectangle to nothing; the rectangle drawn after the
            // scope must still appear.
            CDrawContext::Transform flat(*c, CGraphicsTransform().scale(0., 0.));
            c->drawRect(CRect(0, 0, 10, 10), kDrawFilled);
        }
        c->drawRect(CRect(10, 10, 20, 20), kDrawFilled);
    });
    EXPECT_EQ(pixel(image, 15, 15), kRedCColor);
    EXPECT_EQ(pixel(image, 5, 5), kNone);
}

} // namespace
} // namespace hv1::gui::test
