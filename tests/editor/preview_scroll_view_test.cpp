// The preview's scroll view: zoom keys, wheel zoom about the pointer, left
// drag panning, resizing and the keyboard hook, all through the frame's
// event entry points where the frame routes them.

#include <gtest/gtest.h>

#include "preview_fixtures.h"

namespace hv1 {
namespace {

using preview_test::make_float_image;
using preview_test::preview_frame;
using VSTGUI::CButtonState;
using VSTGUI::CPoint;
using VSTGUI::CRect;
using VSTGUI::VstKeyCode;

constexpr unsigned char control = VSTGUI::MODIFIER_CONTROL;
constexpr unsigned char shift = VSTGUI::MODIFIER_SHIFT;
constexpr unsigned char alt = VSTGUI::MODIFIER_ALTERNATE;

// Builds a key code from a character and a modifier mask.
VstKeyCode key(char character, unsigned char modifier)
{
    VstKeyCode code;
    code.character = character;
    code.modifier = modifier;
    return code;
}

// A frame showing a 1600 × 900 picture, first fitted at 0.3014375.
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        picture = make_float_image(1600, 900, 0.2f, 0.4f, 0.6f);
        f.show(*picture);
        // Fitting 1600 × 900 into 530 × 528 gives 530 / 1600 = 0.33125, and 91 percent of that is
        // 0.3014375.
        ASSERT_DOUBLE_EQ(f.scroll->get_zoom(), 0.3014375);
    }

    // Zoom 1: the picture is far larger than the view and both bars show.
    void one_to_one()
    {
        // The scroll view returns 1 when it takes a key.
        ASSERT_EQ(f.scroll->onKeyDown(key('0', control | alt), f.frame), 1);
        // 3 stands for both bars here: 1600 × 900 at zoom 1 overflows the view both ways.
        ASSERT_EQ(f.scroll->getActiveScrollbars(), 3);
    }

    // Scrolls as a user moving the bars would.
    void scroll_to(float horizontal, float vertical)
    {
        for (auto [bar, value] : {std::pair{f.scroll->getHorizontalScrollbar(), horizontal},
                                  std::pair{f.scroll->getVerticalScrollbar(), vertical}}) {
            // setValue alone only stores the value; valueChanged then passes it on as a user's
            // move would.
            bar->setValue(value);
            bar->valueChanged();
        }
    }

    // The picture pixel under a point of the frame.
    CPoint picture_point(const CPoint& where) const
    {
        // Maps a frame point into the preview's coordinates and divides its offset from the
        // content's corner by the zoom. For example, 100 units right of the corner at zoom 2 is
        // picture column 50.
        const CRect content = f.preview->getViewSize();
        CPoint local = where;
        f.preview->frameToLocal(local);
        return {(local.x - content.left) / f.scroll->get_zoom(), (local.y - content.top) / f.scroll->get_zoom()};
    }

    CRect content() const { return f.preview->getViewSize(); }

    preview_frame f;
    std::unique_ptr<image> picture;
};

TEST_F(ScrollViewTest, ZoomKeysStepAndStayWithinLimits)
{
    // Each case starts from a zoom, presses a key and checks the zoom and the result: 1 when
    // handled, -1 when declined. Control steps up by a factor of 1.1 (1.01 with Shift) and back
    // down by the same factor, clamped to 0.1 and 10. Control with Alt gives 1 and Control alone
    // refits. Keys without Control, with the command bit instead, or other characters are
    // declined.
    const struct {
        const char* name;
        double start;
        char character;
        unsigned char modifier;
        double expected;
        std::int32_t result;
    } cases[] = {
        {"plus", 1.0, '+', control, 1.1, 1},
        {"plus_fine", 1.0, '+', control | shift, 1.01, 1},
        {"plus_capped", 9.5, '+', control, 10.0, 1},
        {"minus", 1.1, '-', control, 1.0, 1},
        {"minus_fine", 1.01, '-', control | shift, 1.0, 1},
        {"minus_floored", 0.105, '-', control, 0.1, 1},
        {"one_to_one", 0.5, '0', control | alt, 1.0, 1},
        {"fit", 3.0, '0', control, 0.3014375, 1},
        {"plus_without_control", 1.0, '+', 0, 1.0, -1},
        {"plus_with_command_bit", 1.0, '+', VSTGUI::MODIFIER_COMMAND, 1.0, -1},
        {"other_character", 1.0, 'x', control, 1.0, -1},
    };
    for (const auto& c : cases) {
        f.scroll->set_zoom(c.start);
        // zoom_to lays the content out at the zoom just set, so each case starts from a placed
        // preview.
        f.scroll->zoom_to();
        EXPECT_EQ(f.scroll->onKeyDown(key(c.character, c.modifier), f.frame), c.result) << c.name;
        EXPECT_DOUBLE_EQ(f.scroll->get_zoom(), c.expected) << c.name;
        // The content's width follows the zoom, for example 1.1 × 1600 = 1760 in the first case.
        EXPECT_NEAR(content().getWidth(), c.expected * 1600, 1e-6) << c.name;
    }
    // A key release is declined even for a zoom key.
    EXPECT_EQ(f.scroll->onKeyUp(key('+', control), f.frame), -1);
}

TEST_F(ScrollViewTest, KeysArriveThroughTheFrameWhileTheScrollViewIsInIt)
{
    // Control with '+' reaches the scroll view through the frame and steps the fitted zoom by 1.1.
    VstKeyCode plus = key('+', control);
    EXPECT_TRUE(f.frame->platformOnKeyDown(plus));
    EXPECT_DOUBLE_EQ(f.scroll->get_zoom(), 0.3014375 * 1.1);

    // The shared pointer keeps the scroll view alive after the frame lets go of it, so its zoom
    // can still be read.
    const VSTGUI::SharedPointer<CHVScrollView> kept(f.scroll);
    f.frame->removeView(f.scroll);
    // Out of the frame the key is no longer handled and the zoom stays put.
    EXPECT_FALSE(f.frame->platformOnKeyDown(plus));
    EXPECT_DOUBLE_EQ(kept->get_zoom(), 0.3014375 * 1.1);
}

TEST_F(ScrollViewTest, WheelStepsAndAlwaysHandles)
{
    // Each case sets a zoom, turns the wheel and expects a zoom. One step takes 1 to 1.09 and back
    // (1.05 with Shift), clamped to 10 and 0.1, and a distance of 0 changes nothing. The
    // distance's sign picks the direction but its size does not scale the step, since −2.5 takes
    // 1.05 back to exactly 1.0.
    const struct {
        const char* name;
        double start;
        float distance;
        std::int32_t buttons;
        double expected;
    } cases[] = {
        {"up", 1.0, 1.f, 0, 1.09},
        {"up_fine", 1.0, 1.f, VSTGUI::kShift, 1.05},
        {"down", 1.09, -1.f, 0, 1.0},
        {"down_fine", 1.05, -2.5f, VSTGUI::kShift, 1.0},
        {"still", 1.0, 0.f, 0, 1.0},
        {"up_capped", 9.5, 1.f, 0, 10.0},
        {"down_floored", 0.105, -1.f, 0, 0.1},
    };
    for (const auto& c : cases) {
        f.scroll->set_zoom(c.start);
        f.scroll->zoom_to();
        // Both axes zoom alike. The zoom is reset before each axis, so both start from the same
        // value.
        for (const auto axis : {VSTGUI::kMouseWheelAxisY, VSTGUI::kMouseWheelAxisX}) {
            f.scroll->set_zoom(c.start);
            EXPECT_TRUE(f.frame->platformOnMouseWheel(CPoint(265, 264), axis, c.distance, CButtonState(c.buttons)))
                << c.name;
            EXPECT_DOUBLE_EQ(f.scroll->get_zoom(), c.expected) << c.name;
        }
    }

    // Without content the wheel still takes the event.
    CHVScrollView empty(CRect(0, 0, 100, 100), CRect(0, 0, 100, 100), 0x43, 16);
    EXPECT_TRUE(empty.onWheel(CPoint(50, 50), VSTGUI::kMouseWheelAxisY, 1.f, CButtonState()));
    EXPECT_EQ(empty.get_zoom(), 0.);
}

TEST_F(ScrollViewTest, WheelZoomKeepsThePicturePointUnderThePointer)
{
    // At zoom 1, scrolled to the middle, the picture reaches past the view on every side while the
    // steps run.
    one_to_one();
    scroll_to(0.5f, 0.5f);
    for (const float distance : {1.f, 1.f, -1.f, 1.f, -1.f, -1.f, -1.f}) {
        const CPoint where(200, 150);
        // The picture pixel under (200, 150) is taken before and after each wheel step.
        const CPoint before = picture_point(where);
        f.frame->platformOnMouseWheel(where, VSTGUI::kMouseWheelAxisY, distance, CButtonState());
        const CPoint after = picture_point(where);
        // Within a few pixels: the step leaves the bars' width out and the
        // offsets are whole points. Zooming about a corner instead would
        // move the point by tens of pixels.
        EXPECT_NEAR(after.x, before.x, 3.0) << "zoom " << f.scroll->get_zoom();
        EXPECT_NEAR(after.y, before.y, 3.0) << "zoom " << f.scroll->get_zoom();
    }
}

TEST_F(ScrollViewTest, ZoomingKeepsTheScrollPositionAcrossAFittingZoom)
{
    one_to_one();
    scroll_to(0.25f, 0.75f);
    // Zooming in by 1.1 keeps the bars' values.
    f.scroll->onKeyDown(key('+', control), f.frame);
    EXPECT_FLOAT_EQ(f.scroll->getHorizontalScrollbar()->getValue(), 0.25f);
    EXPECT_FLOAT_EQ(f.scroll->getVerticalScrollbar()->getValue(), 0.75f);

    // Zoomed out until it fits: centred. Zoomed in again: back where it was.
    f.scroll->onKeyDown(key('0', control), f.frame);
    // Centred means the content's centre is the view's, (530 / 2, 528 / 2) = (265, 264).
    EXPECT_NEAR(content().getCenter().x, 265, 1e-9);
    EXPECT_NEAR(content().getCenter().y, 264, 1e-9);
    // Control with Alt brings zoom 1 back, and the bars return to their values from before the
    // fit.
    f.scroll->onKeyDown(key('0', control | alt), f.frame);
    EXPECT_FLOAT_EQ(f.scroll->getHorizontalScrollbar()->getValue(), 0.25f);
    EXPECT_FLOAT_EQ(f.scroll->getVerticalScrollbar()->getValue(), 0.75f);
}

TEST_F(ScrollViewTest, LeftDragPansThePictureWithThePointer)
{
    one_to_one();
    scroll_to(0.5f, 0.5f);
    const CRect start = content();
    // The pan follows the pointer: moving from (200, 200) to (150, 180) shifts the content by
    // (−50, −20), and Shift held during the move does not stop it.
    CPoint down(200, 200);
    EXPECT_EQ(f.frame->platformOnMouseDown(down, CButtonState(VSTGUI::kLButton)), VSTGUI::kMouseEventHandled);
    CPoint moved(150, 180);
    EXPECT_EQ(f.frame->platformOnMouseMoved(moved, CButtonState(VSTGUI::kLButton | VSTGUI::kShift)),
              VSTGUI::kMouseEventHandled);
    EXPECT_NEAR(content().left - start.left, -50, 1.0);
    EXPECT_NEAR(content().top - start.top, -20, 1.0);
    CPoint up = moved;
    f.frame->platformOnMouseUp(up, CButtonState(VSTGUI::kLButton));

    // A new drag starts from where the last one left the bars.
    const CRect second = content();
    // The second drag moves 40 to the right only, so the content moves right by 40 and keeps its
    // top.
    CPoint again(300, 300);
    f.frame->platformOnMouseDown(again, CButtonState(VSTGUI::kLButton));
    CPoint back(340, 300);
    f.frame->platformOnMouseMoved(back, CButtonState(VSTGUI::kLButton));
    EXPECT_NEAR(content().left - second.left, 40, 1.0);
    EXPECT_EQ(content().top, second.top);
    f.frame->platformOnMouseUp(back, CButtonState(VSTGUI::kLButton));
}

TEST_F(ScrollViewTest, OnlyALoneLeftButtonInsideThePictureAreaPans)
{
    one_to_one();
    // A press in a bar's strip goes to the bar (a click on its track pages
    // it along its own axis); the other axis shows whether a pan happened.
    const struct {
        const char* name;
        CPoint down;
        std::int32_t buttons;
        bool left_may_change;
        bool top_may_change;
    } cases[] = {
        {"right_button", {200, 200}, VSTGUI::kRButton, false, false},
        {"middle_button", {200, 200}, VSTGUI::kMButton, false, false},
        {"left_and_right", {200, 200}, VSTGUI::kLButton | VSTGUI::kRButton, false, false},
        {"left_and_extra", {200, 200}, VSTGUI::kLButton | VSTGUI::kButton4, false, false},
        {"left_in_the_right_bar_strip", {530 - 12, 200}, VSTGUI::kLButton, false, true},
        {"left_in_the_bottom_bar_strip", {200, 528 - 12}, VSTGUI::kLButton, true, false},
    };
    // Each case starts from the middle, presses, drags 30 units up and left, and releases with the
    // same buttons. 530 − 12 and 528 − 12 lie in the 12-unit strips of the right and bottom bars.
    // Wherever no pan may happen, the content must not move.
    for (const auto& c : cases) {
        scroll_to(0.5f, 0.5f);
        const CRect start = content();
        CPoint down = c.down;
        f.frame->platformOnMouseDown(down, CButtonState(c.buttons));
        CPoint moved = c.down;
        moved.offset(-30, -30);
        f.frame->platformOnMouseMoved(moved, CButtonState(c.buttons));
        f.frame->platformOnMouseUp(moved, CButtonState(c.buttons));
        if (!c.left_may_change) {
            EXPECT_EQ(content().left, start.left) << c.name;
        }
        if (!c.top_may_change) {
            EXPECT_EQ(content().top, start.top) << c.name;
        }
    }
}

TEST_F(ScrollViewTest, DraggingAScrollBarIsNotAPan)
{
    one_to_one();
    scroll_to(0.5f, 0.5f);
    // A pan first, so that a stale drag start would make the bar jump.
    CPoint down(100, 100);
    f.frame->platformOnMouseDown(down, CButtonState(VSTGUI::kLButton));
    f.frame->platformOnMouseUp(down, CButtonState(VSTGUI::kLButton));

    VSTGUI::CScrollbar* bar = f.scroll->getHorizontalScrollbar();
    const float before = bar->getValue();
    // The grab point is the centre of the bar's thumb, turned into frame coordinates for the
    // frame's event entry point.
    CPoint grab = bar->getScrollerRect().getCenter();
    bar->localToFrame(grab);
    f.frame->platformOnMouseDown(grab, CButtonState(VSTGUI::kLButton));
    CPoint moved = grab;
    moved.offset(10, 0);
    f.frame->platformOnMouseMoved(moved, CButtonState(VSTGUI::kLButton));
    f.frame->platformOnMouseUp(moved, CButtonState(VSTGUI::kLButton));
    // Dragging the thumb 10 units right raises the value a little. A pan following the pointer
    // would have lowered it, and a jump from a stale start would go past 0.05.
    EXPECT_GT(bar->getValue(), before);
    EXPECT_LT(bar->getValue(), before + 0.05f);
}

TEST_F(ScrollViewTest, ResizingRemakesTheOffscreenAndKeepsTheStyle)
{
    // The offscreen matches the scroll view's size, 530 wide at first.
    VSTGUI::COffscreenContext* first = f.scroll->get_offscreen();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getWidth(), 530);

    // A new size remakes the offscreen at that size, and the style bits stay 0x43.
    f.scroll->setViewSize(CRect(0, 0, 400, 300));
    ASSERT_TRUE(f.scroll->get_offscreen());
    EXPECT_EQ(f.scroll->get_offscreen()->getWidth(), 400);
    EXPECT_EQ(f.scroll->get_offscreen()->getHeight(), 300);
    EXPECT_EQ(f.scroll->getStyle(), 0x43);

    // A zero-width view has no offscreen; giving the size back makes a new one.
    f.scroll->setViewSize(CRect(0, 0, 0, 300));
    EXPECT_EQ(f.scroll->get_offscreen(), nullptr);
    f.scroll->setViewSize(CRect(0, 0, 530, 528));
    EXPECT_TRUE(f.scroll->get_offscreen());

    // Out of any frame the offscreen stays as it was.
    CHVScrollView loose(CRect(0, 0, 100, 100), CRect(0, 0, 100, 100), 0x43, 16);
    loose.setViewSize(CRect(0, 0, 50, 50));
    EXPECT_EQ(loose.get_offscreen(), nullptr);
}

TEST_F(ScrollViewTest, CopySharesTheOffscreenAndKeepsEveryField)
{
    // The probe position and switch are set first, so the copy has values other than the defaults
    // to keep.
    f.scroll->set_probe_position({20, 30});
    f.scroll->set_probe_active(true);
    // owned adopts the copy's reference, so the copy is released when the pointer goes.
    const VSTGUI::SharedPointer<VSTGUI::CView> copy = VSTGUI::owned(f.scroll->newCopy());
    auto* copied = dynamic_cast<CHVScrollView*>(copy.get());
    ASSERT_TRUE(copied);
    // The copy points at the same offscreen instead of making its own.
    EXPECT_EQ(copied->get_offscreen(), f.scroll->get_offscreen());
    EXPECT_EQ(copied->get_zoom(), f.scroll->get_zoom());
    EXPECT_EQ(copied->get_probe_position(), CPoint(20, 30));
    EXPECT_TRUE(copied->is_probe_active());
}

TEST(ScrollViewContent, ZoomToLeavesAContentThatCannotZoomAlone)
{
    CHVScrollView scroll(CRect(0, 0, 100, 100), CRect(0, 0, 100, 100), 0x43, 16);
    scroll.zoom_to(); // no content: nothing
    // A plain CView as content: zoom_to leaves its 40 × 40 size as it is at zoom 2. The fit key is
    // taken but changes nothing, even with no frame passed.
    auto* plain = new VSTGUI::CView(CRect(0, 0, 40, 40));
    scroll.addView(plain);
    scroll.set_zoom(2.0);
    scroll.zoom_to();
    EXPECT_EQ(plain->getViewSize(), CRect(0, 0, 40, 40));
    EXPECT_EQ(scroll.onKeyDown(key('0', control), nullptr), 1); // handled, zoom unchanged
    EXPECT_EQ(scroll.get_zoom(), 2.0);
}

} // namespace
} // namespace hv1
