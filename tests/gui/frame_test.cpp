/*
 * Drives headless CFrame instances through HeadlessFrame's synthetic mouse and key calls, then
 * checks what reaches the views and the headless platform frame. It covers tooltip timing on a
 * FakeClock, keyboard hooks that see keys before the focused text edit, placeholder handling,
 * zoom, cursors, modal views, a factory that makes no platform frame, and PNG output. Each test
 * builds its own frame and view tree. Tests that check pixels render first, then sample the image
 * through pixel().
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gui/gui_test_support.h"
#include "gui/linux/cairo_factory.h"

namespace hv1::gui::test {
namespace {

using namespace std::chrono_literals;

TEST(Tooltips, ShowAfterTheDelayOverAViewWithATooltipAndHideOnClickOrExit)
{
    // Declared before the frame, so it is destroyed after it; the tooltip delay only passes
    // through advance(), one millisecond at a time.
    FakeClock clock;
    HeadlessFrame frame(CRect(0, 0, 200, 100));
    // Tooltips are on, and one shows 4000 ms after the mouse rests on a view that has tooltip
    // text.
    frame->enableTooltips(true, 4000);
    auto* group = new CViewContainer(CRect(100, 0, 200, 100));
    // Its rect is relative to the group at x 100, so in frame coordinates the view spans (110, 10,
    // 150, 30).
    auto* tipped = new CView(CRect(10, 10, 50, 30));
    tipped->setTooltipText("Bypass effect");
    group->addView(tipped);
    frame->addView(group);
    frame->addView(new CView(CRect(0, 0, 50, 50))); // no tooltip
    std::uint32_t size = 0;
    // The 13 characters of the text plus its terminating zero give 14.
    ASSERT_TRUE(tipped->getAttributeSize(kCViewTooltipAttribute, size));
    EXPECT_EQ(size, 14u) << "the text with its zero byte";

    // This point is over the view without a tooltip, so nothing shows even after longer than the
    // delay.
    frame.moved(CPoint(10, 10), 0);
    clock.advance(5000ms);
    EXPECT_FALSE(frame.platform()->isTooltipVisible());

    frame.moved(CPoint(120, 20), 0);
    // The delay counts from the move onto the tipped view, so at 3999 ms it is still one
    // millisecond short.
    clock.advance(3999ms);
    EXPECT_FALSE(frame.platform()->isTooltipVisible());
    clock.advance(1ms);
    ASSERT_TRUE(frame.platform()->isTooltipVisible());
    EXPECT_EQ(frame.platform()->getTooltipText(), "Bypass effect");
    // The rect is reported in frame coordinates, not the group's.
    EXPECT_EQ(frame.platform()->getTooltipRect(), CRect(110, 10, 150, 30));

    // A press hides a visible tooltip at once, before the release.
    frame.down(CPoint(120, 20));
    EXPECT_FALSE(frame.platform()->isTooltipVisible());
    frame.up(CPoint(120, 20));
    clock.advance(5000ms);
    EXPECT_FALSE(frame.platform()->isTooltipVisible()) << "not again until the mouse enters again";

    // Leaving the tipped view (while still inside the group) and then coming back onto it restarts
    // the full 4000 ms delay.
    frame.moved(CPoint(190, 90), 0);
    frame.moved(CPoint(121, 21), 0);
    clock.advance(4000ms);
    EXPECT_TRUE(frame.platform()->isTooltipVisible());
    // Leaving hides the tooltip immediately, with no delay.
    frame.moved(CPoint(190, 90), 0);
    EXPECT_FALSE(frame.platform()->isTooltipVisible());
}

// Records the character of each key down and answers with a fixed value. As the test below shows,
// -1 lets the key go on to the focus view and 1 takes it. Key ups are always passed on.
class Hook : public IKeyboardHook {
public:
    explicit Hook(std::int32_t answer) : answer(answer) {}
    std::int32_t onKeyDown(const VstKeyCode& code, CFrame*) override
    {
        seen.push_back(code.character);
        return answer;
    }
    std::int32_t onKeyUp(const VstKeyCode&, CFrame*) override { return -1; }
    std::int32_t answer;
    std::vector<std::int32_t> seen;
};

class TextListener : public IControlListener {
public:
    // Casts without checking, so attach it only to CTextEdit controls. It records the text once
    // for each reported change.
    void valueChanged(CControl* control) override { texts.push_back(static_cast<CTextEdit*>(control)->getText().getString()); }
    std::vector<std::string> texts;
};

TEST(Keyboard, HooksSeeKeysFirstThenTheFocusViewGetsThem)
{
    HeadlessFrame frame;
    TextListener listener;
    auto* edit = new CTextEdit(CRect(0, 0, 100, 20), &listener, -1, "Preset:");
    frame->addView(edit);
    Hook passing(-1);
    Hook taking(1);
    // The same hook is registered twice; the count of four keys below proves it is kept once.
    frame->registerKeyboardHook(&passing);
    frame->registerKeyboardHook(&passing);

    // A click inside the edit gives it the focus and starts text editing.
    frame.click(CPoint(10, 10));
    EXPECT_EQ(frame->getFocusView(), edit);
    EXPECT_TRUE(edit->isEditingText());
    frame.key(0, 'A');
    frame.key(0, 'b');
    // Backspace removes the 'b', leaving Preset:A.
    frame.key(VKEY_BACK);
    // U+00E4 is stored in the text as the UTF-8 bytes C3 A4.
    frame.key(0, 0x00E4); // a with diaeresis, two UTF-8 bytes
    EXPECT_EQ(edit->getText(), "Preset:A\xC3\xA4");
    EXPECT_EQ(passing.seen.size(), 4u) << "registered once";

    frame->registerKeyboardHook(&taking);
    // While a hook answers 1, key() returns true and the character never reaches the edit.
    EXPECT_TRUE(frame.key(0, 'x'));
    EXPECT_EQ(edit->getText(), "Preset:A\xC3\xA4") << "taken by the hook";
    frame->unregisterKeyboardHook(&taking);

    // Return ends the edit, drops the focus and reports the final text to the listener exactly
    // once.
    frame.key(VKEY_RETURN);
    EXPECT_FALSE(edit->isEditingText());
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_EQ(listener.texts, std::vector<std::string>{"Preset:A\xC3\xA4"});
    EXPECT_FALSE(frame.key(0, 'y')) << "nobody has the focus";
    // The hooks are declared after the frame and so are destroyed before it. They are therefore
    // unregistered while the frame still exists.
    frame->unregisterKeyboardHook(&passing);
}

TEST(Keyboard, EscapeEndsTheEditAndRestoresTheText)
{
    HeadlessFrame frame;
    TextListener listener;
    auto* edit = new CTextEdit(CRect(0, 0, 100, 20), &listener, -1, "old");
    frame->addView(edit);
    frame.click(CPoint(10, 10));
    // Escape undoes the typed 'z', reports no change and leaves editing altogether.
    frame.key(0, 'z');
    frame.key(VKEY_ESCAPE);
    EXPECT_EQ(edit->getText(), "old");
    EXPECT_TRUE(listener.texts.empty());
    EXPECT_FALSE(edit->isEditing());
}

TEST(Keyboard, APlaceholderIsNeverTypedInto)
{
    // One placeholder scenario. The edit always starts with the placeholder string set to Preset:,
    // and only the starting text differs.
    struct edit_case {
        const char* what;
        const char* text;         // before the click
        std::string typed;        // characters, or '\b' for backspace
        unsigned char end;        // the key that ends the edit
        const char* while_typing; // the text before that key
        // The text once the ending key has been handled.
        const char* after;
    };
    // Traced for the second case: W then backspace leaves an empty edit, and Return shows the
    // placeholder again. In the last case, typing the placeholder's own characters gives real text
    // that only looks like the placeholder.
    const edit_case cases[] = {
        {"typing replaces it", "Preset:", "Warm", VKEY_RETURN, "Warm", "Warm"},
        {"an empty edit shows it again", "Preset:", "W\b", VKEY_RETURN, "", "Preset:"},
        {"escape brings it back", "Preset:", "x", VKEY_ESCAPE, "x", "Preset:"},
        {"other text is typed onto", "Warm", "er", VKEY_RETURN, "Warmer", "Warmer"},
        {"typed text that reads like it is typed onto", "Preset:", "Preset:Cool", VKEY_RETURN, "Preset:Cool",
         "Preset:Cool"},
        {"typed text that reads like it stays typed", "Preset:", "Preset:", VKEY_RETURN, "Preset:", "Preset:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessFrame frame;
        TextListener listener;
        auto* edit = new CTextEdit(CRect(0, 0, 100, 20), &listener, -1, c.text);
        edit->setPlaceholderString("Preset:");
        frame->addView(edit);
        frame.click(CPoint(10, 10));
        ASSERT_TRUE(edit->isEditingText());
        // Backspace is sent as a virtual key with no character; every other byte is sent as a
        // character with no virtual key.
        for (const char ch : c.typed)
            ch == '\b' ? frame.key(VKEY_BACK) : frame.key(0, ch);
        EXPECT_EQ(edit->getText(), c.while_typing);
        frame.key(c.end);
        EXPECT_FALSE(edit->isEditingText());
        EXPECT_EQ(edit->getText(), c.after);
    }

    {
        // Typed text is kept as typed: the next edit goes on from it.
        HeadlessFrame frame;
        auto* edit = new CTextEdit(CRect(0, 0, 100, 20), nullptr, -1, "Preset:");
        edit->setPlaceholderString("Preset:");
        frame->addView(edit);
        frame.click(CPoint(10, 10));
        for (const char ch : std::string("Preset:"))
            frame.key(0, ch);
        frame.key(VKEY_RETURN);
        // The typed Preset: is real text, not the placeholder, so the next edit appends X to it.
        EXPECT_FALSE(edit->isShowingPlaceholder());
        frame.click(CPoint(10, 10));
        frame.key(0, 'X');
        EXPECT_EQ(edit->getText(), "Preset:X");
    }

    // Put back while the edit goes on (a save does that): the next key
    // replaces it.
    HeadlessFrame frame;
    auto* edit = new CTextEdit(CRect(0, 0, 100, 20), nullptr, -1, "Preset:");
    edit->setPlaceholderString("Preset:");
    frame->addView(edit);
    frame.click(CPoint(10, 10));
    frame.key(0, 'W');
    // The edit is still open here, even though its text has been set from outside.
    edit->setText("Preset:");
    ASSERT_TRUE(edit->isEditingText());
    frame.key(0, 'C');
    EXPECT_EQ(edit->getText(), "C");
    edit->setText("Preset:");
    // Backspace on a placeholder shown during an edit clears it to empty rather than deleting its
    // last character.
    frame.key(VKEY_BACK);
    EXPECT_EQ(edit->getText(), "");
}

TEST(Frame, ZoomScalesDrawingAndEvents)
{
    // At zoom 2 this 100×50 frame becomes 200×100. The red container at (10, 10, 20, 20) then
    // covers pixels 20 to 39 on both axes, so (21, 21) and (39, 39) are red and (41, 41) shows the
    // black background.
    HeadlessFrame frame(CRect(0, 0, 100, 50));
    frame->setBackgroundColor(kBlackCColor);
    auto* view = new CViewContainer(CRect(10, 10, 20, 20));
    view->setBackgroundColor(kRedCColor);
    frame->addView(view);
    ASSERT_TRUE(frame->setZoom(2.));
    EXPECT_EQ(frame->getViewSize(), CRect(0, 0, 200, 100));
    // A zoom of zero is refused, and the 200×100 render below shows the size stays as set by zoom
    // 2.
    EXPECT_FALSE(frame->setZoom(0.));
    CBitmap* image = frame.platform()->render(true);
    EXPECT_EQ(image->getPlatformBitmap()->getSize(), CPoint(200, 100));
    EXPECT_EQ(pixel(image, 21, 21), kRedCColor);
    EXPECT_EQ(pixel(image, 39, 39), kRedCColor);
    EXPECT_EQ(pixel(image, 41, 41), kBlackCColor);
    // The point is given in zoomed coordinates: (30, 30) at zoom 2 is (15, 15) in the view tree,
    // which is inside the container.
    EXPECT_EQ(frame->getViewAt(CPoint(30, 30)), view);
}

TEST(Frame, CursorRequestsReachThePlatformFrame)
{
    HeadlessFrame frame;
    frame->setCursor(kCursorCopy);
    EXPECT_EQ(frame.platform()->getCursor(), 7);
    frame->setCursor(kCursorDefault);
    EXPECT_EQ(frame.platform()->getCursor(), 0);
}

TEST(Frame, ModalViewTakesAllMouseEvents)
{
    HeadlessFrame frame;
    // Counts the presses it receives and claims each one.
    struct Clickable : CView {
        using CView::CView;
        CMouseEventResult onMouseDown(CPoint&, const CButtonState&) override
        {
            ++clicks;
            return kMouseEventHandled;
        }
        int clicks = 0;
    };
    auto* below = new Clickable(CRect(0, 0, 100, 100));
    // The modal view is owned here rather than added to the tree, and its rect lies away from the
    // point clicked below.
    const auto modal = makeOwned<Clickable>(CRect(150, 0, 200, 50));
    frame->addView(below);
    ASSERT_TRUE(frame->setModalView(modal));
    EXPECT_FALSE(frame->setModalView(modal)) << "one at a time";
    // (10, 10) is inside the view below and outside the modal view's rect, yet the modal view gets
    // the press.
    frame.click(CPoint(10, 10));
    EXPECT_EQ(below->clicks, 0);
    EXPECT_EQ(modal->clicks, 1);
    // Clearing the modal view detaches it and lets clicks reach the tree again.
    frame->setModalView(nullptr);
    frame.click(CPoint(10, 10));
    EXPECT_EQ(below->clicks, 1);
    EXPECT_FALSE(modal->isAttached());
}

TEST(Frame, OpenFailsWithoutAPlatformFrame)
{
    // A factory whose createFrame always returns null, so any open that goes through it fails.
    struct NoFrames : Cairo::Factory {
        SharedPointer<IPlatformFrame> createFrame(IPlatformFrameCallback*, const CRect&, void*, PlatformType,
                                                  IPlatformFrameConfig*) const override
        {
            return nullptr;
        }
    };
    setPlatformFactory(std::make_unique<NoFrames>());
    auto* frame = new CFrame(CRect(0, 0, 10, 10), nullptr);
    EXPECT_FALSE(frame->open(nullptr));
    EXPECT_FALSE(frame->isOpen());
    setPlatformFactory(nullptr);
    // After setPlatformFactory(nullptr), the same frame opens headless. It was made with new and
    // is ended by close(), as HeadlessFrame does.
    EXPECT_TRUE(frame->open(nullptr, PlatformType::kHeadless));
    frame->close();
}

TEST(Rendering, AViewTreeCanBeWrittenAsAPngWithoutADisplay)
{
    HeadlessFrame frame(CRect(0, 0, 160, 60));
    frame->setBackgroundColor(CColor(47, 47, 47, 255));
    auto* label = new CTextLabel(CRect(10, 10, 150, 30), "SMOOTHNESS");
    label->setFont(makeOwned<CFontDesc>("Arial", 12, kBoldFace | kItalicFace));
    label->setFontColor(CColor(114, 114, 114, 255));
    label->setBackColor(kTransparentCColor);
    label->setFrameColor(kTransparentCColor);
    frame->addView(label);
    // A horizontal slider whose handle travels from 10 to 140 and that has no handle or background
    // bitmaps; it draws only its back, its value and its frame.
    auto* slider = new CHorizontalSlider(CRect(10, 40, 150, 50), nullptr, 1, 10, 140, nullptr, nullptr);
    slider->setDrawStyle(CSlider::kDrawBack | CSlider::kDrawValue | CSlider::kDrawFrame);
    slider->setValue(0.5f);
    frame->addView(slider);

    const std::string path = std::string(HV_GUI_TEST_OUTPUT) + "/frame_render.png";
    // Written at scale 2, so the 160×60 frame becomes a 320×120 PNG. Reading the file back through
    // the factory shows the bytes decode as a PNG.
    ASSERT_TRUE(render_to_png(frame.get(), path, 2.));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto loaded = getPlatformFactory().createBitmapFromMemory(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getSize(), CPoint(320, 120));
    auto image = makeOwned<CBitmap>(loaded);
    EXPECT_EQ(pixel(image, 2, 2), CColor(47, 47, 47, 255));
    // At scale 2 the slider spans x 20 to 300 and y 80 to 100. The point (60, 90) lies in its left
    // part, which at value 0.5 is drawn as the value.
    EXPECT_EQ(pixel(image, 60, 90), kWhiteCColor) << "the value part of the slider";

    // A path in a missing directory and a null view both report failure.
    EXPECT_FALSE(render_to_png(frame.get(), "/nonexistent-dir/x.png"));
    EXPECT_FALSE(render_view(nullptr));
}

} // namespace
} // namespace hv1::gui::test

namespace hv1::gui::test {
namespace {

// The standard controls together, with the drop-down open, written as a
// PNG for a person to look at (gui_gallery.png in the test output folder).
TEST(Rendering, GalleryOfStandardControls)
{
    HeadlessFrame frame(CRect(0, 0, 320, 220));
    frame->setBackgroundColor(CColor(47, 47, 47, 255));
    GenericOptionMenuTheme theme;
    theme.font = makeOwned<CFontDesc>("Arial", 12, kBoldFace);
    theme.backgroundColor = CColor(47, 47, 47, 252);
    theme.frameColor = CColor(200, 200, 200, 235);
    theme.textColor = CColor(100, 100, 100, 255);
    theme.selectedBackgroundColor = CColor(150, 150, 150, 255);
    theme.inset = CPoint(6, 6);
    // Switches the frame to the generic option menu with this theme, which is what the click below
    // opens.
    frame->getPlatformFrame()->setupGenericOptionMenu(true, &theme);

    auto* button = new CTextButton(CRect(10, 10, 90, 32), nullptr, -1, "Button");
    button->setFrameColor(kWhiteCColor);
    button->setTextColor(kWhiteCColor);
    frame->addView(button);
    auto* pad = new CXYPad(CRect(10, 50, 110, 150));
    pad->setBackColor(CColor(20, 20, 20, 255));
    pad->setFrameColor(CColor(151, 151, 151, 255));
    pad->setFontColor(kWhiteCColor);
    pad->setRoundRectRadius(12.);
    pad->setValue(CXYPad::calculateValue(0.7f, 0.3f));
    frame->addView(pad);
    // An 88-wide content fills the 100-wide view beside a 12-pixel vertical scrollbar. At 300
    // tall, the content must scroll.
    auto* scroll = new CScrollView(CRect(130, 50, 230, 150), CRect(0, 0, 88, 300),
                                   CScrollView::kVerticalScrollbar | CScrollView::kDontDrawFrame, 12);
    scroll->setBackgroundColor(kBlackCColor);
    scroll->getVerticalScrollbar()->setScrollerColor(CColor(120, 120, 120, 255));
    scroll->getVerticalScrollbar()->setBackgroundColor(kBlackCColor);
    auto* list = new CViewContainer(CRect(0, 0, 88, 300));
    list->setBackgroundColor(CColor(60, 60, 90, 255));
    scroll->addView(list);
    frame->addView(scroll);
    auto* menu = new COptionMenu(CRect(130, 10, 230, 32), nullptr, -1);
    menu->setFontColor(kWhiteCColor);
    menu->setBackColor(CColor(70, 70, 70, 255));
    for (const char* title : {"Preset:", "-", "Warm", "Cool", "Faded"})
        menu->addEntry(title);
    menu->setCurrent(0);
    frame->addView(menu);
    // (200, 20) falls inside the menu at (130, 10, 230, 32). Its list opens as the frame's modal
    // view, so both images below include the open drop-down.
    frame.click(CPoint(200, 20));
    ASSERT_NE(frame->getModalView(), nullptr);

    const std::string path = std::string(HV_GUI_TEST_OUTPUT) + "/gui_gallery.png";
    ASSERT_TRUE(render_to_png(frame.get(), path, 2.));
    // This image is read in view coordinates. (60, 100) is the middle of the pad, and (150, 140)
    // lies in the scroll view's content, left of its scrollbar.
    auto image = render_view(frame.get());
    EXPECT_EQ(pixel(image, 60, 100), CColor(20, 20, 20, 255)) << "the pad's back colour";
    EXPECT_EQ(pixel(image, 150, 140), CColor(60, 60, 90, 255)) << "the scrolled content";
}

} // namespace
} // namespace hv1::gui::test
