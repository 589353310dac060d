/*
 * Exercises reference counting on views, containers and frames, mostly through the headless frame
 * and its simulated mouse events. Tracked sets a flag owned by the test when it is destroyed, so
 * each test can see exactly when the last reference went away. The tests cover SharedPointer
 * adoption, copy and move, a container owning its children, and listeners that tear the tree down
 * in the middle of a click (run once for each Demolisher action). They also cover a view removed
 * during a drag, and a frame dropped without close.
 */
#include <gtest/gtest.h>

#include "gui/gui_test_support.h"

namespace hv1::gui::test {
namespace {

// A view that reports its destruction.
class Tracked : public CView {
public:
    // The flag is only written, from the destructor, so it must outlive the view; every test keeps
    // it on its own stack.
    Tracked(const CRect& size, bool* destroyed) : CView(size), destroyed(destroyed) {}
    ~Tracked() noexcept override { *destroyed = true; }

private:
    bool* destroyed;
};

TEST(ReferenceCounting, SharedPointerRemembersAndForgets)
{
    bool destroyed = false;
    auto* view = new Tracked(CRect(0, 0, 10, 10), &destroyed);
    {
        SharedPointer<CView> first(view, false); // adopts the creator's reference
        EXPECT_EQ(view->getNbReference(), 1);
        SharedPointer<CView> second = first;
        EXPECT_EQ(view->getNbReference(), 2);
        // Moving hands the reference over without touching the count, so it stays at 2 where a
        // copy would have made 3.
        SharedPointer<CView> moved = std::move(second);
        EXPECT_EQ(view->getNbReference(), 2);
        // Assigning null releases that one reference; the view lives on through first until the
        // block ends.
        moved = nullptr;
        EXPECT_EQ(view->getNbReference(), 1);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

TEST(ReferenceCounting, ContainerOwnsItsChildrenAndRemoveCanHandThemBack)
{
    bool destroyed = false;
    auto container = makeOwned<CViewContainer>(CRect(0, 0, 100, 100));
    auto* child = new Tracked(CRect(0, 0, 10, 10), &destroyed);
    // addView takes over the reference the creator got from new, so the test never releases child
    // itself.
    ASSERT_TRUE(container->addView(child));
    EXPECT_FALSE(container->addView(child)) << "a view is added once";

    // Passing false hands the container's reference back instead of releasing it, which is why the
    // count is 1 and the view is still alive.
    ASSERT_TRUE(container->removeView(child, false));
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(child->getNbReference(), 1);
    ASSERT_TRUE(container->addView(child));
    // Dropping the last reference to the container releases its remaining child as well.
    container = nullptr;
    EXPECT_TRUE(destroyed) << "the container releases its children";
}

// A button whose listener tears the tree down from inside the click.
class Demolisher : public IControlListener {
public:
    // Each action destroys part of the tree while the button is still dispatching its click: the
    // button itself, the whole frame, or the group holding the button.
    enum class Action { removeControl, closeFrame, removeContainer };

    Demolisher(Action action, HeadlessFrame& frame) : action(action), frame(frame) {}

    void valueChanged(CControl* control) override
    {
        ++changes;
        switch (action) {
        case Action::removeControl:
            control->getParentView()->asViewContainer()->removeView(control);
            break;
        case Action::closeFrame:
            // release takes the frame out of the HeadlessFrame, so the test can later tell through
            // frame.get() whether the frame still exists.
            if (CFrame* f = frame.release())
                f->close();
            break;
        case Action::removeContainer:
            frame->removeView(control->getParentView());
            break;
        }
    }
    void controlEndEdit(CControl*) override { ++ends; }

    Action action;
    HeadlessFrame& frame;
    int changes = 0;
    int ends = 0;
};

class DestroyedWhileRouted : public ::testing::TestWithParam<Demolisher::Action> {};

TEST_P(DestroyedWhileRouted, ClickThatRemovesItsOwnViewEndsCleanly)
{
    HeadlessFrame frame(CRect(0, 0, 200, 100));
    Demolisher listener(GetParam(), frame);
    auto* group = new CViewContainer(CRect(10, 10, 110, 60));
    auto* button = new CTextButton(CRect(10, 10, 50, 30), &listener, 1, "x", CTextButton::kOnOffStyle);
    group->addView(button);
    frame->addView(group);

    // The group sits at (10, 10) in the frame and the button at (10, 10) inside it, so the button
    // covers (20, 20) to (60, 40) and (30, 30) hits it.
    frame.down(CPoint(30, 30));
    frame.up(CPoint(30, 30));
    // Whatever went, the click was reported once and its gesture ended.
    EXPECT_EQ(listener.changes, 1);
    EXPECT_EQ(listener.ends, 1);
    // Later events are sent only when the frame survived, and they must not reach the removed
    // views.
    if (frame.get()) {
        frame.moved(CPoint(31, 31), 0);
        frame.up(CPoint(31, 31));
    }
}

INSTANTIATE_TEST_SUITE_P(Teardown, DestroyedWhileRouted,
                         ::testing::Values(Demolisher::Action::removeControl, Demolisher::Action::closeFrame,
                                           Demolisher::Action::removeContainer));

TEST(ReferenceCounting, ViewRemovedDuringDragGetsNoMoreEvents)
{
    HeadlessFrame frame;
    // Handling the mouse down makes this view the target of the drag that follows.
    struct Counting : CView {
        using CView::CView;
        CMouseEventResult onMouseDown(CPoint&, const CButtonState&) override { return kMouseEventHandled; }
        CMouseEventResult onMouseMoved(CPoint&, const CButtonState&) override
        {
            ++moves;
            return kMouseEventHandled;
        }
        int moves = 0;
    };
    auto* view = new Counting(CRect(0, 0, 50, 50));
    // watch keeps the view alive after removeView, so its counter can still be read at the end.
    const SharedPointer<Counting> watch(view);
    frame->addView(view);
    frame.down(CPoint(10, 10));
    frame.moved(CPoint(12, 12));
    frame->removeView(view);
    frame.moved(CPoint(14, 14));
    frame.up(CPoint(14, 14));
    // Only the move made before the removal was counted.
    EXPECT_EQ(view->moves, 1);
    EXPECT_FALSE(view->isAttached());
}

TEST(ReferenceCounting, FrameReleasedWithoutCloseDetachesItsTree)
{
    bool destroyed = false;
    auto* frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
    ASSERT_TRUE(frame->open(nullptr, PlatformType::kHeadless));
    frame->addView(new Tracked(CRect(0, 0, 10, 10), &destroyed));
    // forget drops the only reference without calling close, and the tree must still be released,
    // as the destroyed flag shows.
    frame->forget();
    EXPECT_TRUE(destroyed);
}

} // namespace
} // namespace hv1::gui::test
