/*
 * Checks the colour wheel pad, an XY pad whose single packed value is read back as an angle and a
 * radius, and whose handle is drawn as a ring. Positions are given in centred coordinates from -1
 * to 1: value_for_centred packs them into the pad's value with CXYPad::calculateValue, and
 * pointer_for turns 0..1 coordinates into pad points for drags. The fixture's listener inspects
 * the pad on every report and stores its angle and radius, so tests can check what the pad held at
 * each step of a gesture. Other tests cover hit testing against the limit circle, right-click
 * reset, wheel and button handling, copying and the rendered ring.
 */
#include "editor/controls/chv_color_wheel_xy_pad.h"

#include <cmath>

#include <gtest/gtest.h>

#include "gui/cviewcontainer.h"
#include "tests/editor/controls_test_support.h"

namespace hv1::controls_test {
namespace {

using namespace VSTGUI;

constexpr CColor wheel_colour{40, 40, 40};
constexpr CColor ring_colour{255, 64, 0};
const hv1::uid angle_id{"Skin Angle"};
const hv1::uid radius_id{"Skin Tone Strength"};

// A 100 × 100 pad: handle diameter s = 12, so the radius limit is
// 1 - 9.5 / 200 and dragging maps the pointer x to (x - 6) / 88.
constexpr float limit = 1.f - 9.5f / 200.f;

// This is the inverse of the drag mapping: it turns normalised 0..1 coordinates into pad points,
// so 0 lands at 6 and 1 at 94.
CPoint pointer_for(float x, float y)
{
    return CPoint(6. + 88. * x, 6. + 88. * y);
}

// Converts centred coordinates (-1 at left or top, 1 at right or bottom) to 0..1 and packs both
// into one float. For example, (-0.5, -0.5) becomes (0.25, 0.25).
float value_for_centred(float cx, float cy)
{
    return CXYPad::calculateValue((cx + 1.f) / 2.f, (cy + 1.f) / 2.f);
}

class PadTest : public ::testing::Test {
protected:
    PadTest()
    {
        // Runs on each listener call and copies the pad's current angle and radius into that
        // report. A failed ASSERT here only returns from the lambda, and the test carries on.
        listener.inspect = [](CControl* control, control_report& report) {
            auto* pad = dynamic_cast<CHVColorWheelXYPad*>(control);
            ASSERT_TRUE(pad);
            report.angle = pad->getAngle();
            report.radius = pad->getRadius();
        };
    }

    // The pad covers 0..100 on both axes, which matches the numbers in pointer_for and in the hit
    // cases.
    SharedPointer<CHVColorWheelXYPad> make(CBitmap* background = nullptr)
    {
        return owned(new CHVColorWheelXYPad(CRect(0, 0, 100, 100), &listener, angle_id, radius_id, background));
    }

    recording_listener listener;
};

TEST_F(PadTest, NewPadIsCentred)
{
    const auto pad = make();
    EXPECT_EQ(pad->getAngle(), 0.f);
    EXPECT_EQ(pad->getRadius(), 0.f);
    EXPECT_EQ(pad->getValue(), 0.50005f);
    EXPECT_EQ(pad->getDefaultValue(), 0.50005f);
    EXPECT_EQ(pad->getTag(), -1);
    EXPECT_EQ(pad->getMin(), 0.f);
    EXPECT_EQ(pad->getMax(), 2.f);
    EXPECT_EQ(pad->getAngleUid(), angle_id.value());
    EXPECT_EQ(pad->getRadiusUid(), radius_id.value());
    EXPECT_EQ(pad->getRoundRectRadius(), 12.);
    EXPECT_EQ(pad->getFrameWidth(), 2.5);
    EXPECT_FLOAT_EQ(pad->getRadiusLimit(), limit);
    EXPECT_EQ(pad->getFontColor(), CColor(255, 255, 255, 0));
    EXPECT_TRUE(listener.reports.empty());
}

// Each coordinate is quantised to 1/1000 of the pad, and the value's float
// keeps y only to about a step, hence the tolerances.
TEST_F(PadTest, PositionGivesAngleAndRadius)
{
    // A point at (±0.5, ±0.5) is sqrt(0.5) ≈ 0.707 from the centre. Dividing by the limit ≈ 0.9525
    // gives about 74.2 % of the usable radius.
    const float diagonal = 100.f * std::sqrt(0.5f) / limit;
    // Angles are expected to run counter-clockwise from straight up: up left is 45, down left 135,
    // down right 225 and up right 315.
    const struct {
        const char* name;
        float cx;
        float cy;
        float angle;
        float radius;
    } cases[] = {
        {"up left", -0.5f, -0.5f, 45.f, diagonal},
        {"down right", 0.5f, 0.5f, 225.f, diagonal},
        {"down left", -0.5f, 0.5f, 135.f, diagonal},
        {"up right", 0.5f, -0.5f, 315.f, diagonal},
        {"left, a little up", -0.5f, -0.25f, 90.f - 26.57f, 100.f * std::hypot(0.5f, 0.25f) / limit},
        {"beyond the rim", -0.9f, -0.9f, 45.f, 100.f},
        {"far beyond the rim", 0.8f, 1.f, 218.66f, 100.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pad = make();
        pad->setValue(value_for_centred(c.cx, c.cy));
        // The radius is expected to stop at 100 beyond the limit circle. The far case's angle is
        // 180 + atan(0.8 / 1) ≈ 218.66, and the little-up case's is 90 - atan(0.25 / 0.5) ≈ 63.43.
        EXPECT_NEAR(pad->getAngle(), c.angle, 0.2f);
        EXPECT_NEAR(pad->getRadius(), c.radius, 0.5f);
    }
}

TEST_F(PadTest, AngleWrapsAtStraightUp)
{
    const auto pad = make();
    pad->setValue(value_for_centred(0.002f, -0.5f)); // just right of straight up
    // The two sides of straight up land at opposite ends of the 0..360 range.
    EXPECT_GT(pad->getAngle(), 359.f);
    EXPECT_LT(pad->getAngle(), 360.f);
    pad->setValue(value_for_centred(-0.002f, -0.5f)); // just left of it
    EXPECT_GT(pad->getAngle(), 0.f);
    EXPECT_LT(pad->getAngle(), 1.f);
}

TEST_F(PadTest, DragAlongACentreLineKeepsTheLastAngleAndRadius)
{
    const auto pad = make();
    CPoint where = pointer_for(0.25f, 0.25f); // (x', y') = (-0.5, -0.5)
    ASSERT_EQ(pad->onMouseDown(where, kLButton), kMouseEventHandled);
    EXPECT_NEAR(pad->getAngle(), 45.f, 0.2f);
    const float radius = pad->getRadius();

    // pointer_for(0.5, ·) lies on the vertical centre line and pointer_for(·, 0.5) on the
    // horizontal one. On these lines the pad is expected to keep the angle and the exact radius
    // from the last point off them.
    for (const CPoint& on_line : {pointer_for(0.5f, 0.25f), pointer_for(0.5f, 0.9f), pointer_for(0.1f, 0.5f),
                                  pointer_for(0.5f, 0.5f)}) {
        CPoint p = on_line;
        pad->onMouseMoved(p, kLButton);
        EXPECT_NEAR(pad->getAngle(), 45.f, 0.2f) << p.x << ", " << p.y;
        EXPECT_EQ(pad->getRadius(), radius) << p.x << ", " << p.y;
    }
    where = pointer_for(0.75f, 0.75f);
    pad->onMouseMoved(where, kLButton);
    EXPECT_NEAR(pad->getAngle(), 225.f, 0.2f);
    pad->onMouseUp(where, kLButton);
    EXPECT_FALSE(pad->isEditing());
    ASSERT_FALSE(listener.reports.empty());
    EXPECT_EQ(listener.reports.front().kind, control_report::begin_edit);
    EXPECT_EQ(listener.reports.back().kind, control_report::end_edit);
    // The second-to-last report is the last one before end_edit. Through the inspect hook it shows
    // the angle the listener saw at that moment.
    EXPECT_NEAR(listener.reports[listener.reports.size() - 2].angle, 225.f, 0.2f);
}

TEST_F(PadTest, SetAngleThenRadiusMovesTheHandleWithoutReporting)
{
    const auto pad = make();
    // The angle is set while the radius is 0: the angle is kept, but the handle stays centred
    // until setRadius moves it out.
    pad->setAngle(45.f);
    EXPECT_EQ(pad->getAngle(), 45.f);
    EXPECT_EQ(pad->getValue(), 0.50005f); // radius 0: still centred
    pad->setRadius(50.f);
    EXPECT_NEAR(pad->getAngle(), 45.f, 0.2f);
    EXPECT_NEAR(pad->getRadius(), 50.f, 0.2f);

    float x = 0.f;
    float y = 0.f;
    CXYPad::calculateXY(pad->getValue(), x, y);
    // Half the limit along the 45-degree diagonal, split into x and y by sqrt(0.5) and mapped to
    // 0..1: (1 - 0.5 × 0.9525 × 0.7071) / 2 ≈ 0.332 for both coordinates.
    const float expected = (1.f - 0.5f * limit * std::sqrt(0.5f)) / 2.f; // halfway out, up and left
    EXPECT_NEAR(x, expected, 0.001f);
    EXPECT_NEAR(y, expected, 0.001f);
    // setAngle and setRadius are expected not to call the listener.
    EXPECT_TRUE(listener.reports.empty());
}

TEST_F(PadTest, RadiusZeroCentresTheHandleAndKeepsTheAngle)
{
    const auto pad = make();
    pad->setAngle(120.f);
    pad->setRadius(40.f);
    const float angle = pad->getAngle();
    EXPECT_NEAR(angle, 120.f, 0.2f);
    // Radius 0 must place the handle exactly at (0.5, 0.5) while keeping the angle that was set.
    pad->setRadius(0.f);
    float x = 0.f;
    float y = 0.f;
    CXYPad::calculateXY(pad->getValue(), x, y);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.5f);
    EXPECT_EQ(pad->getAngle(), angle);
    EXPECT_EQ(pad->getRadius(), 0.f);
}

TEST_F(PadTest, RightClickAwayFromDefaultResetsBothParametersInOneGesture)
{
    const auto pad = make();
    pad->setAngle(45.f);
    pad->setRadius(50.f);
    // The loop repeats with Alt held as well, and moves the value back to the off-centre point
    // before each pass.
    for (const std::int32_t buttons : {std::int32_t{kRButton}, kRButton | kAlt}) {
        pad->setValue(value_for_centred(-0.5f, -0.5f));
        listener.reports.clear();
        CPoint where(50, 50);
        EXPECT_EQ(pad->onMouseDown(where, buttons), kMouseEventHandled);
        EXPECT_EQ(listener.kinds(), one_change);
        // Reads the second report, where both parameters must already be 0.
        EXPECT_EQ(listener.reports[1].angle, 0.f);
        EXPECT_EQ(listener.reports[1].radius, 0.f);
        EXPECT_EQ(pad->getValue(), pad->getDefaultValue());
        EXPECT_FALSE(pad->isEditing());
    }
}

TEST_F(PadTest, RightClickOnCentredPadDoesNothing)
{
    const auto pad = make();
    CPoint where(50, 50);
    // A right click on a pad already at its default is left unhandled and reports nothing, unlike
    // the callout slider's right click.
    EXPECT_EQ(pad->onMouseDown(where, kRButton), kMouseEventNotHandled);
    EXPECT_TRUE(listener.reports.empty());
}

TEST_F(PadTest, OtherButtonsAreNotHandled)
{
    const auto pad = make();
    pad->setValue(value_for_centred(-0.5f, -0.5f));
    // The middle button, left and right together, the fourth button and no button: none of these
    // may start a gesture.
    for (const std::int32_t buttons : {std::int32_t{kMButton}, kLButton | kRButton, std::int32_t{kButton4}, 0}) {
        CPoint where(30, 30);
        EXPECT_EQ(pad->onMouseDown(where, buttons), kMouseEventNotHandled) << buttons;
    }
    EXPECT_TRUE(listener.reports.empty());
    EXPECT_NEAR(pad->getAngle(), 45.f, 0.2f);
}

TEST_F(PadTest, OnlyTheCircleOfTheRadiusLimitIsHit)
{
    const auto pad = make();
    // The hit circle's radius lies between 47 and 48 points around (50, 50). (50, 4) at 46 and
    // (18, 18) at about 45.3 hit; (50, 2) and (98, 50) at 48, and (15, 15) at about 49.5, miss.
    // The corner (3, 3) is inside the rectangle but outside the circle.
    const struct {
        CPoint where;
        bool hit;
    } cases[] = {
        {{50, 50}, true}, {{50, 4}, true},  {{50, 2}, false}, {{97, 50}, true},
        {{98, 50}, false}, {{3, 3}, false}, {{18, 18}, true}, {{15, 15}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pad->hitTest(c.where), c.hit) << c.where.x << ", " << c.where.y;
}

TEST_F(PadTest, ClickOutsideTheCircleIsNotTakenByThePad)
{
    const auto container = makeOwned<CViewContainer>(CRect(0, 0, 120, 120));
    auto* pad = new CHVColorWheelXYPad(CRect(10, 10, 110, 110), &listener, angle_id, radius_id, nullptr);
    container->addView(pad);

    // (13, 13) is (3, 3) in pad coordinates, inside the rectangle but outside the circle, so the
    // container must not give the press to the pad.
    CPoint corner(13, 13);
    EXPECT_NE(container->onMouseDown(corner, kLButton), kMouseEventHandled);
    EXPECT_FALSE(pad->isEditing());
    EXPECT_TRUE(listener.reports.empty());

    // (40, 40) is (30, 30) in the pad, up and left of centre, which is why the angle comes out at
    // 45.
    CPoint inside(40, 40);
    EXPECT_EQ(container->onMouseDown(inside, kLButton), kMouseEventHandled);
    EXPECT_TRUE(pad->isEditing());
    container->onMouseUp(inside, kLButton);
    EXPECT_NEAR(pad->getAngle(), 45.f, 0.5f);
}

TEST_F(PadTest, MouseWheelDoesNotMoveThePad)
{
    const auto pad = make();
    pad->setValue(value_for_centred(-0.5f, -0.5f));
    const float value = pad->getValue();
    for (const auto axis : {kMouseWheelAxisX, kMouseWheelAxisY}) {
        EXPECT_FALSE(pad->onWheel(CPoint(50, 50), axis, 1.f, 0));
        EXPECT_FALSE(pad->onWheel(CPoint(50, 50), axis, -3.f, kShift));
    }
    EXPECT_EQ(pad->getValue(), value);
    EXPECT_TRUE(listener.reports.empty());
}

TEST_F(PadTest, CopyKeepsEveryField)
{
    const auto pad = make();
    pad->setAngle(45.f);
    pad->setRadius(50.f);
    // newCopy returns a raw pointer, and owned takes it over. Every field is compared with the
    // original rather than with fixed numbers.
    const auto copy = owned(static_cast<CHVColorWheelXYPad*>(pad->newCopy()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getAngle(), pad->getAngle());
    EXPECT_EQ(copy->getRadius(), pad->getRadius());
    EXPECT_EQ(copy->getAngleUid(), pad->getAngleUid());
    EXPECT_EQ(copy->getRadiusUid(), pad->getRadiusUid());
    EXPECT_EQ(copy->getRadiusLimit(), pad->getRadiusLimit());
    EXPECT_EQ(copy->getValue(), pad->getValue());
}

// The ring is drawn in the frame colour around the handle's centre, its
// inside left transparent; beyond the rim it sits on the limit circle.
TEST_F(PadTest, DrawsTheHandleRing)
{
    const auto wheel = make_bitmap(100, 100, solid(wheel_colour));
    // (1 - 0.9525 × 0.7071) / 2 ≈ 0.163, which pointer_for maps to about 20.4 points. The ring is
    // expected there rather than at the pointer.
    const float rim = (1.f - limit * std::sqrt(0.5f)) / 2.f; // on the limit circle, up and left
    const struct {
        const char* name;
        float cx;
        float cy;
        CPoint centre;
    } cases[] = {
        {"centred", 0.f, 0.f, {50., 50.}},
        {"up and left", -0.5f, -0.5f, {28., 28.}},
        {"down and right", 0.5f, 0.5f, {72., 72.}},
        {"dragged beyond the rim", -1.f, -1.f, {6. + 88. * rim, 6. + 88. * rim}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pad = make(wheel);
        pad->setFrameColor(ring_colour);
        // The centred case keeps the constructor's value instead of packing (0, 0).
        if (c.cx != 0.f)
            pad->setValue(value_for_centred(c.cx, c.cy));
        const auto image = hv1::gui::render_view(pad);
        ASSERT_TRUE(image);
        // The centres follow pointer_for: centred -0.5 becomes 0.25, and 6 + 88 × 0.25 = 28; 0.5
        // gives 72. The beyond-rim centre is truncated to whole pixels.
        const auto x = static_cast<std::uint32_t>(c.centre.x);
        const auto y = static_cast<std::uint32_t>(c.centre.y);
        EXPECT_PIXEL(image, x, y, wheel_colour);     // the transparent inside
        EXPECT_PIXEL(image, x - 6, y, ring_colour);  // the ring, 6 points out
        EXPECT_PIXEL(image, x + 6, y, ring_colour);
        EXPECT_PIXEL(image, x, y - 6, ring_colour);
        EXPECT_PIXEL(image, x - 10, y, wheel_colour); // outside the ring
        if (c.cx == -1.f)
            EXPECT_PIXEL(image, 0, 6, wheel_colour); // no ring around the pointer
    }
}

} // namespace
} // namespace hv1::controls_test
