// The editor in a real X window, opened as a host opens it (the window
// factory, no parent window, centred on the screen), against the headless
// drawing of the same editor, and driven by X events sent from a second
// connection. Runs under Xvfb with a 1024 x 768 screen, on which the editor
// has the size of editor_picture's picture (1024 x 528 points).
#include <gtest/gtest.h>

#include "shared/linux/fixtures/x11_test_support.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/controls/chv_color_wheel_xy_pad.h"
#include "editor/controls/chv_button.h"
#include "editor/preview/chv_image_preview.h"
#include "editor/toolbar/chv_plugin_toolbar.h"
#include "editor/velmora_ui.h"
#include "editor/velmora_ui_maker.h"
#include "editor_picture/editor_frames.h"
#include "editor_picture/host_session.h"
#include "shared/iparameter.h"
#include "shared/linux/test_support.h"
#include "shared/linux/x11_display.h"
#include "tests/editor/picture/view_tree.h"

namespace hv1 {
namespace {

using namespace std::chrono_literals;
using namespace editor_picture;

// Largest difference of one channel between the window's picture and the
// headless one. Both are drawn by cairo from the same view tree; the X frame
// draws region by region into its back buffer, the headless frame all at
// once.
constexpr int channel_tolerance = 2;

// A picture as 0xRRGGBB words, rows top to bottom.
struct picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

picture grab(Display* display, Window window, int width, int height)
{
    picture grabbed{width, height, {}};
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    grabbed.pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            grabbed.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xffffff));
    XDestroyImage(image);
    return grabbed;
}

picture of_bitmap(VSTGUI::CBitmap* bitmap)
{
    const auto access = VSTGUI::CBitmapPixelAccess::create(bitmap, false);
    if (!access)
        return {};
    picture copy{static_cast<int>(access->getBitmapWidth()), static_cast<int>(access->getBitmapHeight()), {}};
    for (int y = 0; y < copy.height; ++y)
        for (int x = 0; x < copy.width; ++x) {
            access->setPosition(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
            VSTGUI::CColor colour;
            access->getColor(colour);
            copy.pixels.push_back((std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8)
                                  | colour.blue);
        }
    return copy;
}

int channel_difference(std::uint32_t a, std::uint32_t b)
{
    int largest = 0;
    for (const int shift : {0, 8, 16})
        largest = std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
    return largest;
}

struct comparison {
    int largest = 0;    // the largest channel difference
    long differing = 0; // pixels that differ at all
};

// Over the part both pictures cover.
comparison compare(const picture& a, const picture& b, const VSTGUI::CRect& area)
{
    comparison result;
    const int right = std::min({a.width, b.width, static_cast<int>(area.right)});
    const int bottom = std::min({a.height, b.height, static_cast<int>(area.bottom)});
    for (int y = std::max(0, static_cast<int>(area.top)); y < bottom; ++y)
        for (int x = std::max(0, static_cast<int>(area.left)); x < right; ++x) {
            const int difference = channel_difference(a.at(x, y), b.at(x, y));
            result.largest = std::max(result.largest, difference);
            result.differing += difference > 0 ? 1 : 0;
        }
    return result;
}

const VSTGUI::CRect everywhere(0, 0, 1e6, 1e6);

class EditorWindowTest : public test::x11_user_test {
protected:
    void SetUp() override
    {
        x11_user_test::SetUp();
        if (HasFatalFailure())
            return;
        register_velmora_ui();
        use_editor_frames_factory();
    }

    // Opens the session's editor in a new window of the window factory and
    // waits until the user sees it; the frame's X window, 0 on failure.
    Window open_in_window(host_session& session, const std::string& title)
    {
        std::string error;
        EXPECT_TRUE(session.apply(chart_look(), error)) << error;
        const auto w = window_factory::create_window(session.window_rect(), title, nullptr);
        if (!session.open(w))
            return 0;
        top = test::wait_for_window(user.get(), title);
        const Window content = test::first_child(user.get(), top);
        settle(session);
        return content;
    }

    // Host loop turns until the frame has drawn what changed and the server
    // has it.
    static void settle(host_session& session, int turns = 8)
    {
        for (int turn = 0; turn < turns; ++turn)
            session.pass();
        XSync(x11_display::acquire()->get(), False);
    }

    // The window's content, as large as the content of the top-level window
    // (the frame's own window is one point wider and higher).
    picture screenshot(Window content)
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(user.get(), top, &attributes);
        return grab(user.get(), content, attributes.width, attributes.height);
    }

    void send_motion(Window content, int x, int y, unsigned state)
    {
        XEvent motion{};
        motion.xmotion.type = MotionNotify;
        motion.xmotion.display = user.get();
        motion.xmotion.window = content;
        motion.xmotion.root = DefaultRootWindow(user.get());
        motion.xmotion.same_screen = True;
        motion.xmotion.x = x;
        motion.xmotion.y = y;
        motion.xmotion.state = state;
        motion.xmotion.time = CurrentTime;
        XSendEvent(user.get(), content, False, PointerMotionMask, &motion);
        XSync(user.get(), False);
    }

    Window top = 0;
};

TEST_F(EditorWindowTest, WindowShowsWhatTheHeadlessFrameDraws)
{
    const test::watchdog limit(120s);
    host_session shown;
    const Window content = open_in_window(shown, "Velmora editor");
    ASSERT_NE(content, 0UL);

    // Unparented: centred on the screen.
    int x = -1;
    int y = -1;
    Window child = 0;
    XTranslateCoordinates(user.get(), top, DefaultRootWindow(user.get()), 0, 0, &x, &y, &child);
    const Screen* screen = DefaultScreenOfDisplay(user.get());
    const rect size = shown.window_rect();
    EXPECT_EQ(size.width, 1024);
    EXPECT_EQ(size.height, 528);
    EXPECT_EQ(x, (WidthOfScreen(screen) - size.width + 1) / 2);
    EXPECT_EQ(y, (HeightOfScreen(screen) - size.height + 1) / 2);

    host_session headless;
    std::string error;
    ASSERT_TRUE(headless.apply(chart_look(), error)) << error;
    ASSERT_TRUE(headless.open(make_headless_window()));
    headless.pass();
    const picture drawn = of_bitmap(render_headless(*headless.frame()));
    ASSERT_EQ(drawn.width, size.width);
    ASSERT_EQ(drawn.height, size.height);

    const picture window_picture = screenshot(content);
    ASSERT_EQ(window_picture.width, size.width - 1);
    ASSERT_EQ(window_picture.height, size.height - 1);
    const comparison result = compare(window_picture, drawn, everywhere);
    std::printf("window against headless: largest channel difference %d, %ld of %d pixels differ\n",
                result.largest, result.differing, window_picture.width * window_picture.height);
    RecordProperty("largest_channel_difference", result.largest);
    RecordProperty("differing_pixels", static_cast<int>(result.differing));
    EXPECT_LE(result.largest, channel_tolerance);
}

TEST_F(EditorWindowTest, DraggingTheMasterPadRegradesThePicture)
{
    const test::watchdog limit(120s);
    host_session session;
    const Window content = open_in_window(session, "Velmora editor, dragged");
    ASSERT_NE(content, 0UL);
    const std::uint32_t master_hue = uid("Master Hue").value();
    const auto* pad = test::find_view<CHVColorWheelXYPad>(
        *session.frame(), [&](const CHVColorWheelXYPad& p) { return p.getAngleUid() == master_hue; });
    ASSERT_NE(pad, nullptr) << "the editor shows no Master pad";
    const auto* preview = test::find_view<CHVImagePreview<velmora_ui>>(*session.frame());
    ASSERT_NE(preview, nullptr) << "the editor shows no preview";
    const VSTGUI::CRect pad_area = test::rect_in_frame(*pad);
    const VSTGUI::CRect preview_area = test::rect_in_frame(*preview);

    const auto hue = session.component().get_parameter("Master Hue");
    const auto chroma = session.component().get_parameter("Master Chroma");
    const float hue_before = hue->get_param_value().value.f;
    const float chroma_before = chroma->get_param_value().value.f;
    const picture before = screenshot(content);

    // From the pad's centre up and to the left, a quarter of its width.
    const int from_x = static_cast<int>(pad_area.getCenter().x);
    const int from_y = static_cast<int>(pad_area.getCenter().y);
    const int step = static_cast<int>(pad_area.getWidth() / 4);
    test::send_button(user.get(), content, ButtonPress, from_x, from_y);
    send_motion(content, from_x - step / 2, from_y - step / 2, Button1Mask);
    send_motion(content, from_x - step, from_y - step, Button1Mask);
    test::send_button(user.get(), content, ButtonRelease, from_x - step, from_y - step, Button1, Button1Mask);
    const auto give_up = std::chrono::steady_clock::now() + 30s;
    while (session.view().is_editing() || chroma->get_param_value().value.f == chroma_before) {
        if (std::chrono::steady_clock::now() > give_up)
            break;
        session.pass();
    }
    settle(session); // the look renders anew and the frame redraws

    EXPECT_NE(hue->get_param_value().value.f, hue_before);
    EXPECT_NE(chroma->get_param_value().value.f, chroma_before);
    EXPECT_FALSE(session.view().is_editing());
    const picture after = screenshot(content);
    const comparison on_pad = compare(before, after, pad_area);
    const comparison on_preview = compare(before, after, preview_area);
    std::printf("after the drag: %ld pixels of the pad and %ld of the preview changed\n", on_pad.differing,
                on_preview.differing);
    EXPECT_GT(on_pad.differing, 20);                                        // the handle moved
    EXPECT_GT(on_preview.differing, preview_area.getWidth() * preview_area.getHeight() / 4); // a new look
}

TEST_F(EditorWindowTest, ClickingTheBypassShowsTheChartUngraded)
{
    const test::watchdog limit(120s);
    host_session session;
    const Window content = open_in_window(session, "Velmora editor, bypassed");
    ASSERT_NE(content, 0UL);
    const auto* toolbar = test::find_view<CHVPluginToolbar>(*session.frame());
    ASSERT_NE(toolbar, nullptr) << "the editor shows no toolbar";
    ASSERT_NE(toolbar->bypass_button, nullptr);
    const auto* preview = test::find_view<CHVImagePreview<velmora_ui>>(*session.frame());
    ASSERT_NE(preview, nullptr) << "the editor shows no preview";
    const VSTGUI::CRect button_area = test::rect_in_frame(*toolbar->bypass_button);
    const VSTGUI::CRect preview_area = test::rect_in_frame(*preview);
    const auto bypass = session.component().get_parameter("Global Bypass");
    ASSERT_FALSE(bypass->get_param_value().value.b);
    const picture before = screenshot(content);

    test::click(user.get(), content, static_cast<int>(button_area.getCenter().x),
                static_cast<int>(button_area.getCenter().y));
    const auto give_up = std::chrono::steady_clock::now() + 30s;
    while (!bypass->get_param_value().value.b && std::chrono::steady_clock::now() < give_up)
        session.pass();
    settle(session);

    EXPECT_TRUE(bypass->get_param_value().value.b);
    const picture after = screenshot(content);
    const comparison on_button = compare(before, after, button_area);
    const comparison on_preview = compare(before, after, preview_area);
    std::printf("after the bypass click: %ld pixels of the button and %ld of the preview changed\n",
                on_button.differing, on_preview.differing);
    EXPECT_GT(on_button.differing, 10);                                                    // the button went dim
    EXPECT_GT(on_preview.differing, preview_area.getWidth() * preview_area.getHeight() / 10); // the plain chart
}

} // namespace
} // namespace hv1
