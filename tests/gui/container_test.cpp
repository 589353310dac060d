/*
 * Tests how a headless frame and nested CViewContainers route mouse and wheel events, convert
 * coordinates and order their children. Probe views append each event they get, with its point, to
 * a log vector that the test owns. Each test then compares that log with the exact expected
 * sequence. A mouse down picks the topmost view under the point, and the moves and the up that
 * follow go to the same view. A view can refuse a click, or ask for no more moves, to pass the
 * mouse on or let go of it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/gui_test_support.h"

namespace hv1::gui::test {
namespace {

// Records the events it gets, in its parent's coordinates.
class Probe : public CView {
public:
    // log is not owned; it points into the calling test's vector, which every Probe of that test
    // shares.
    Probe(const CRect& size, std::string name, std::vector<std::string>* log,
          CMouseEventResult downResult = kMouseEventHandled)
        : CView(size), name(std::move(name)), log(log), downResult(downResult)
    {
    }

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState&) override
    {
        record("down", where);
        // kMouseEventNotHandled makes the frame offer the same click to the view below, as
        // UnhandledClickFallsThroughToTheViewBelow checks.
        return downResult;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState&) override
    {
        record("moved", where);
        // kMouseMoveEventHandledButDontNeedMoreEvents lets go of the mouse, so the following up is
        // not delivered.
        return movedResult;
    }
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState&) override
    {
        record("up", where);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseEntered(CPoint& where, const CButtonState&) override
    {
        // Entries for entering and leaving are logged only when logHover is set, so the click
        // tests' logs hold none of them.
        if (logHover)
            record("entered", where);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState&) override
    {
        if (logHover)
            record("exited", where);
        return kMouseEventHandled;
    }
    bool onWheel(const CPoint& where, const CMouseWheelAxis&, const float&, const CButtonState&) override
    {
        CPoint p = where;
        record("wheel", p);
        // Returning false passes the wheel on to the view below.
        return wheelHandled;
    }

    bool wheelHandled = true;
    bool logHover = false;
    CMouseEventResult movedResult = kMouseEventHandled;

private:
    // Entries read "name event x,y", with coordinates cut to int, as the expected vectors spell
    // them.
    void record(const char* what, const CPoint& where)
    {
        log->push_back(name + " " + what + " " + std::to_string(static_cast<int>(where.x)) + "," +
                       std::to_string(static_cast<int>(where.y)));
    }
    std::string name;
    std::vector<std::string>* log;
    CMouseEventResult downResult;
};

TEST(ContainerRouting, MouseGoesToTopMostChildUnderItInLocalCoordinates)
{
    HeadlessFrame frame(CRect(0, 0, 300, 200));
    std::vector<std::string> log;
    auto* group = new CViewContainer(CRect(100, 50, 250, 150));
    group->addView(new Probe(CRect(0, 0, 100, 100), "below", &log));
    group->addView(new Probe(CRect(20, 20, 60, 60), "above", &log));
    frame->addView(group);

    frame.down(CPoint(130, 80)); // (30, 30) in the group: both views; the later one is on top
    // The view that took the down keeps getting events outside itself: (400,400) minus the group's
    // origin (100,50) is (300,350).
    frame.moved(CPoint(400, 400));
    // (135,85) minus (100,50) gives (35,35).
    frame.up(CPoint(135, 85));
    frame.down(CPoint(110, 55)); // only "below"
    frame.up(CPoint(110, 55));
    frame.down(CPoint(10, 10)); // nothing

    const std::vector<std::string> expected = {"above down 30,30", "above moved 300,350", "above up 35,35",
                                               "below down 10,5", "below up 10,5"};
    EXPECT_EQ(log, expected);
}

TEST(ContainerRouting, ChildThatWantsNoMoreMovesLetsGoOfTheMouse)
{
    HeadlessFrame frame(CRect(0, 0, 300, 200));
    std::vector<std::string> log;
    auto* group = new CViewContainer(CRect(100, 50, 250, 150));
    auto* probe = new Probe(CRect(0, 0, 100, 100), "probe", &log);
    probe->movedResult = kMouseMoveEventHandledButDontNeedMoreEvents;
    group->addView(probe);
    frame->addView(group);

    frame.down(CPoint(110, 60));
    // (120,70) minus the group's origin (100,50) gives (20,20).
    frame.moved(CPoint(120, 70));
    frame.up(CPoint(120, 70)); // the probe let go of the mouse: the up does not reach it

    const std::vector<std::string> expected = {"probe down 10,10", "probe moved 20,20"};
    EXPECT_EQ(log, expected);
}

TEST(ContainerRouting, UnhandledClickFallsThroughToTheViewBelow)
{
    HeadlessFrame frame;
    std::vector<std::string> log;
    frame->addView(new Probe(CRect(0, 0, 100, 100), "below", &log));
    // Added last, so it is on top and sees the click first.
    frame->addView(new Probe(CRect(0, 0, 100, 100), "above", &log, kMouseEventNotHandled));
    frame.down(CPoint(5, 5));
    const std::vector<std::string> expected = {"above down 5,5", "below down 5,5"};
    EXPECT_EQ(log, expected);
}

TEST(ContainerRouting, HiddenDisabledAndMouselessAreasAreSkipped)
{
    HeadlessFrame frame;
    std::vector<std::string> log;
    auto* target = new Probe(CRect(0, 0, 100, 100), "target", &log);
    auto* hidden = new Probe(CRect(0, 0, 100, 100), "hidden", &log);
    auto* disabled = new Probe(CRect(0, 0, 100, 100), "disabled", &log);
    auto* narrow = new Probe(CRect(0, 0, 100, 100), "narrow", &log);
    frame->addView(target);
    frame->addView(hidden);
    frame->addView(disabled);
    frame->addView(narrow);
    hidden->setVisible(false);
    disabled->setMouseEnabled(false);
    narrow->setMouseableArea(CRect(80, 0, 100, 100)); // only its right part takes clicks

    // At (10,10), narrow ignores the click because it is outside its mouseable area, hidden and
    // disabled are passed over, and target gets both halves of the click.
    frame.click(CPoint(10, 10));
    // (90,10) lies in narrow's mouseable area, and narrow is topmost.
    frame.click(CPoint(90, 10));
    const std::vector<std::string> expected = {"target down 10,10", "target up 10,10", "narrow down 90,10",
                                               "narrow up 90,10"};
    EXPECT_EQ(log, expected);
}

TEST(ContainerRouting, EnterAndExitFollowTheMouseThroughNestedViews)
{
    HeadlessFrame frame(CRect(0, 0, 300, 200));
    std::vector<std::string> log;
    auto* group = new CViewContainer(CRect(100, 0, 200, 100));
    auto* inner = new Probe(CRect(10, 10, 50, 50), "inner", &log);
    auto* left = new Probe(CRect(0, 0, 50, 50), "left", &log);
    // inner covers frame points (110,10) to (150,50), and left covers (0,0) to (50,50).
    inner->logHover = left->logHover = true;
    group->addView(inner);
    frame->addView(group);
    frame->addView(left);

    frame.moved(CPoint(20, 20), 0);
    frame.moved(CPoint(25, 25), 0);  // hover move
    // left reports the exit in frame coordinates; inner reports its entry at the group's local
    // point (20,20).
    frame.moved(CPoint(120, 20), 0); // left -> inner
    // The group's local point (90,90) lies outside inner's (10,10) to (50,50); the group itself
    // logs nothing.
    frame.moved(CPoint(190, 90), 0); // inner -> the group only
    CPoint outside(190, 90);
    frame->platformOnMouseExited(outside, CButtonState());

    const std::vector<std::string> expected = {"left entered 20,20", "left moved 20,20",  "left moved 25,25",
                                               "left exited 120,20", "inner entered 20,20", "inner moved 20,20",
                                               "inner exited 90,90"};
    EXPECT_EQ(log, expected);
}

TEST(ContainerRouting, WheelGoesToTheViewUnderTheMouseUntilOneTakesIt)
{
    HeadlessFrame frame;
    std::vector<std::string> log;
    auto* below = new Probe(CRect(0, 0, 100, 100), "below", &log);
    auto* above = new Probe(CRect(0, 0, 50, 50), "above", &log);
    frame->addView(below);
    frame->addView(above);
    above->wheelHandled = false;

    // At (10,10), both views are under the mouse: above declines the wheel and below takes it, so
    // the call still reports it as handled.
    EXPECT_TRUE(frame->platformOnMouseWheel(CPoint(10, 10), kMouseWheelAxisY, 1.f, CButtonState()));
    EXPECT_TRUE(frame->platformOnMouseWheel(CPoint(70, 70), kMouseWheelAxisY, 1.f, CButtonState()));
    const std::vector<std::string> expected = {"above wheel 10,10", "below wheel 10,10", "below wheel 70,70"};
    EXPECT_EQ(log, expected);
}

TEST(ContainerRouting, CoordinatesConvertBetweenFrameAndNestedViews)
{
    HeadlessFrame frame(CRect(0, 0, 400, 300));
    auto* outer = new CViewContainer(CRect(50, 40, 350, 240));
    auto* inner = new CViewContainer(CRect(10, 20, 200, 150));
    auto* leaf = new CView(CRect(5, 5, 25, 25));
    inner->addView(leaf);
    outer->addView(inner);
    frame->addView(outer);

    // outer starts at (50,40) and inner at (10,20) within it, so inner's children's origin is
    // frame (60,60).
    CPoint p(70, 70);
    leaf->frameToLocal(p); // into inner's children's coordinates
    EXPECT_EQ(p, CPoint(10, 10));
    leaf->localToFrame(p);
    EXPECT_EQ(p, CPoint(70, 70));
    EXPECT_EQ(frame->getViewAt(CPoint(70, 70), GetViewOptions().deep()), leaf);
    // Without deep, the search stops at the frame's direct child.
    EXPECT_EQ(frame->getViewAt(CPoint(70, 70)), outer);
    // (62,62) is (2,2) in inner, outside leaf's (5,5) to (25,25), so the deepest hit is inner
    // itself.
    EXPECT_EQ(frame->getViewAt(CPoint(62, 62), GetViewOptions().deep().includeViewContainer()), inner);
}

TEST(ContainerRouting, ChildrenKeepTheirOrderAndCanBeReordered)
{
    auto container = makeOwned<CViewContainer>(CRect(0, 0, 10, 10));
    auto* a = new CView(CRect());
    auto* b = new CView(CRect());
    auto* c = new CView(CRect());
    container->addView(a);
    container->addView(c);
    // addView(b, c) inserts b before c, giving the order a, b, c.
    container->addView(b, c);
    ASSERT_EQ(container->getNbViews(), 3u);
    EXPECT_EQ(container->getView(0), a);
    EXPECT_EQ(container->getView(1), b);
    EXPECT_EQ(container->getView(2), c);
    // Moving a to index 2 gives b, c, a.
    container->changeViewZOrder(a, 2);
    EXPECT_EQ(container->getView(2), a);
    // An index past the last child gives nullptr.
    EXPECT_EQ(container->getView(3), nullptr);
}

} // namespace
} // namespace hv1::gui::test
