/*
 * Tests COptionMenu when the frame uses the generic option menu, whose list opens as the frame's
 * modal view. It checks choosing by click and by arrow keys, closing without a choice, drawing
 * with the theme, closing the frame with the list open, and scrolling long lists. The fixture's
 * five entries put a separator at index 1 and a disabled entry at index 3, so both index schemes
 * and the skipping rules can be checked. open() clicks the menu and returns the list, and a
 * Recorder counts values and gesture begins and ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/gui_test_support.h"

namespace hv1::gui::test {
namespace {

class OptionMenuTest : public ::testing::Test {
protected:
    // The frame is 300×200, which leaves room under the menu for the list and puts (290, 190)
    // outside it.
    OptionMenuTest() : frame(CRect(0, 0, 300, 200))
    {
        theme.backgroundColor = CColor(47, 47, 47, 252);
        theme.selectedBackgroundColor = CColor(150, 150, 150, 255);
        theme.font = makeOwned<CFontDesc>("Arial", 12, kBoldFace);
        frame->getPlatformFrame()->setupGenericOptionMenu(true, &theme);
        menu = new COptionMenu(CRect(20, 20, 120, 40), &listener, -1);
        menu->addEntry("Preset:");
        menu->addSeparator();
        menu->addEntry("Alpha");
        // Beta is disabled: it is index 3 with separators counted and 2 without.
        menu->addEntry("Beta", -1, CMenuItem::kDisabled);
        menu->addEntry("Gamma");
        menu->setCurrent(0);
        frame->addView(menu);
    }

    // Clicks inside the menu's rect (20, 20, 120, 40). It returns null when the modal view is not
    // a generic option menu list.
    CGenericOptionMenu* open()
    {
        frame.click(CPoint(30, 30));
        return dynamic_cast<CGenericOptionMenu*>(frame->getModalView());
    }
    // Entry rects are in frame coordinates where the entries are drawn, so their centres can be
    // clicked directly.
    CPoint centreOf(CGenericOptionMenu* list, std::int32_t index) { return list->getEntryRect(index).getCenter(); }

    HeadlessFrame frame;
    GenericOptionMenuTheme theme;
    Recorder listener;
    COptionMenu* menu;
};

TEST_F(OptionMenuTest, ClickingAnEntryMakesItCurrentAsOneGesture)
{
    CGenericOptionMenu* list = open();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(menu->isPopupOpen());
    // The menu's bottom edge is at 40.
    EXPECT_GE(list->getListRect().top, 40.) << "the list opens under the menu";
    // The current entry, index 0, is highlighted when the list opens.
    EXPECT_EQ(list->getHighlightedIndex(), 0);

    // Gamma is index 4 counting the separator and 3 without it. The reported value and the last
    // result both use the counting index.
    frame.click(centreOf(list, 4));
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_FALSE(menu->isPopupOpen());
    EXPECT_EQ(menu->getCurrentIndex(true), 4);
    EXPECT_EQ(menu->getCurrentIndex(false), 3);
    EXPECT_EQ(menu->getCurrent()->getTitle(), "Gamma");
    EXPECT_EQ(menu->getLastResult(), 4);
    EXPECT_EQ(listener.values, std::vector<float>{4.f});
    // The begin, the value and the end together make one gesture.
    EXPECT_EQ(listener.begins, 1);
    EXPECT_EQ(listener.ends, 1);

    // Choosing the current entry again is reported again.
    list = open();
    frame.click(centreOf(list, 4));
    EXPECT_EQ(listener.values.size(), 2u);
}

TEST_F(OptionMenuTest, SeparatorsAndDisabledEntriesCannotBeChosen)
{
    CGenericOptionMenu* list = open();
    // Clicks on the separator and on the disabled Beta are ignored, and the list stays modal.
    frame.click(centreOf(list, 1));
    frame.click(centreOf(list, 3));
    EXPECT_EQ(frame->getModalView(), list) << "still open";
    EXPECT_TRUE(listener.values.empty());
    frame.click(centreOf(list, 2));
    EXPECT_EQ(menu->getCurrent()->getTitle(), "Alpha");
}

TEST_F(OptionMenuTest, EscapeOrAClickOutsideClosesWithoutAChoice)
{
    open();
    // The open list consumes Escape, so key() returns true. A last result of -1 marks that no
    // choice was made.
    EXPECT_TRUE(frame.key(VKEY_ESCAPE));
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_EQ(menu->getLastResult(), -1);

    open();
    frame.click(CPoint(290, 190));
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_TRUE(listener.values.empty());
    // The current entry is unchanged by a close without a choice.
    EXPECT_EQ(menu->getCurrentIndex(), 0);
}

TEST_F(OptionMenuTest, ArrowKeysSkipWhatCannotBeChosen)
{
    CGenericOptionMenu* list = open();
    frame.key(VKEY_DOWN); // skips the separator
    EXPECT_EQ(list->getHighlightedIndex(), 2);
    frame.key(VKEY_DOWN); // skips the disabled entry
    EXPECT_EQ(list->getHighlightedIndex(), 4);
    // At the last entry that can be chosen, another Down stays put rather than wrapping.
    frame.key(VKEY_DOWN);
    EXPECT_EQ(list->getHighlightedIndex(), 4);
    frame.key(VKEY_RETURN);
    EXPECT_EQ(listener.values, std::vector<float>{4.f});
}

TEST_F(OptionMenuTest, TheOpenListIsDrawnWithTheTheme)
{
    CGenericOptionMenu* list = open();
    // Buttons 0 make this a plain move, which highlights entry 2 without choosing it.
    frame.moved(centreOf(list, 2), 0);
    CBitmap* image = frame.platform()->render(true);
    const CRect highlighted = list->getEntryRect(2);
    const CRect plain = list->getEntryRect(4);
    // Each sample is taken near an entry's right edge, just below its top, away from the title
    // text.
    EXPECT_EQ(pixel(image, static_cast<std::uint32_t>(highlighted.right - 3), static_cast<std::uint32_t>(highlighted.top + 2)),
              theme.selectedBackgroundColor);
    // Compared with a tolerance, because the theme's background has alpha 252 rather than being
    // opaque.
    EXPECT_TRUE(near(pixel(image, static_cast<std::uint32_t>(plain.right - 3), static_cast<std::uint32_t>(plain.top + 2)),
                     CColor(47, 47, 47, 255), 2));
}

TEST_F(OptionMenuTest, ClosingTheFrameWithTheListOpenIsClean)
{
    // An extra reference keeps the menu alive after the frame closes, so it can still be queried.
    const SharedPointer<COptionMenu> keep(menu);
    open();
    // release() hands the frame over, so the fixture's HeadlessFrame does not close it a second
    // time.
    frame.release()->close();
    EXPECT_FALSE(menu->isPopupOpen());
    EXPECT_EQ(menu->getLastResult(), -1);
    EXPECT_TRUE(listener.values.empty());
}

// A list taller than the frame is cut to the frame and scrolls.
TEST_F(OptionMenuTest, ALongListScrollsWithTheWheelAndTheKeys)
{
    // This makes 45 entries of 20 each, 900 in all, far taller than the 200-high frame.
    for (int i = 0; i < 40; ++i)
        menu->addEntry(UTF8String("Extra " + std::to_string(i)));
    CGenericOptionMenu* list = open();
    ASSERT_NE(list, nullptr);
    const CRect shown = list->getListRect();
    EXPECT_EQ(shown.top, 0.);
    EXPECT_EQ(shown.bottom, 200.) << "as tall as the frame";
    EXPECT_EQ(list->getScrollOffset(), 0.);
    const CCoord end = list->getMaxScrollOffset();
    ASSERT_GT(end, 0.);

    // A notch down moves three entries; up again returns; never past the ends.
    frame->platformOnMouseWheel(shown.getCenter(), kMouseWheelAxisY, -1.f, CButtonState());
    EXPECT_EQ(list->getScrollOffset(), 60.) << "three entries of 20";
    // Scrolling up past the top clamps the offset at 0.
    frame->platformOnMouseWheel(shown.getCenter(), kMouseWheelAxisY, 5.f, CButtonState());
    EXPECT_EQ(list->getScrollOffset(), 0.);
    // More notches than needed to pass the end; the offset stops at getMaxScrollOffset().
    for (int i = 0; i < 100; ++i)
        frame->platformOnMouseWheel(shown.getCenter(), kMouseWheelAxisY, -1.f, CButtonState());
    EXPECT_EQ(list->getScrollOffset(), end);

    // Entries scrolled out cannot be hit; the shown ones are where they are drawn.
    const std::int32_t last = menu->getNbEntries() - 1;
    EXPECT_LE(list->getEntryRect(last).bottom, shown.bottom);
    // getEntryRect follows the scroll, so entry 0 now lies above the shown area.
    EXPECT_LT(list->getEntryRect(0).bottom, shown.top);
    // Drawing the scrolled list must succeed; the image itself is not checked.
    frame.platform()->render(true);

    // The keys bring the highlighted entry into view.
    frame.key(VKEY_ESCAPE);
    list = open();
    // From entry 0, the first Down skips the separator to reach 2 and the second skips Beta to
    // reach 4. After that each Down moves by one, so 30 Downs end on entry 32, whose unscrolled
    // top of 640 forces a scroll.
    for (int i = 0; i < 30; ++i)
        frame.key(VKEY_DOWN);
    const std::int32_t index = list->getHighlightedIndex();
    const CRect highlighted = list->getEntryRect(index);
    EXPECT_GE(highlighted.top, shown.top);
    EXPECT_LE(highlighted.bottom, shown.bottom);
    EXPECT_GT(list->getScrollOffset(), 0.);
    frame.click(highlighted.getCenter()); // closes the list
    // The current index counting separators matches the highlighted index.
    EXPECT_EQ(menu->getCurrentIndex(true), index);
}

// A list opens with its current entry in view.
TEST_F(OptionMenuTest, ALongListOpensAtTheCurrentEntry)
{
    for (int i = 0; i < 40; ++i)
        menu->addEntry(UTF8String("Extra " + std::to_string(i)));
    // The last of the 45 entries, at index 44.
    menu->setCurrent(menu->getNbEntries() - 1);
    CGenericOptionMenu* list = open();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getScrollOffset(), list->getMaxScrollOffset());
    // The extras start at index 5, so index 43 is the 39th extra entry, Extra 38.
    frame.click(list->getEntryRect(menu->getNbEntries() - 2).getCenter());
    EXPECT_EQ(menu->getCurrent()->getTitle(), "Extra 38");
}

TEST(OptionMenu, EntriesAndIndicesCountSeparatorsOnlyWhenAsked)
{
    Recorder listener;
    // A menu that is not in any frame.
    auto menu = makeOwned<COptionMenu>(CRect(0, 0, 10, 10), &listener, 1);
    menu->addEntry("a");
    // A title of "-" is made a separator.
    menu->addEntry("-");
    menu->addEntry("b");
    EXPECT_EQ(menu->getNbEntries(), 3);
    EXPECT_TRUE(menu->getEntry(1)->isSeparator());
    // With false, the index skips separators, so 1 is b. Counting separators, b is index 2, and
    // that counting index is also the value.
    EXPECT_TRUE(menu->setCurrent(1, false));
    EXPECT_EQ(menu->getCurrentIndex(true), 2);
    EXPECT_FLOAT_EQ(menu->getValue(), 2.f);
    // Counting separators, index 1 is the separator and is refused; index 5 is past the end and is
    // refused too.
    EXPECT_FALSE(menu->setCurrent(1, true)) << "a separator";
    EXPECT_FALSE(menu->setCurrent(5));
    menu->setValue(0.f);
    EXPECT_EQ(menu->getCurrent()->getTitle(), "a");
    menu->removeAllEntry();
    // Once the entries are removed there is no current entry, and the index is -1.
    EXPECT_EQ(menu->getCurrent(), nullptr);
    EXPECT_EQ(menu->getCurrentIndex(), -1);
    EXPECT_FALSE(menu->popup()) << "not in a frame";
}

} // namespace
} // namespace hv1::gui::test
