// The whole editor through the simulated host, driven like a person would
// drive it: the options button opens the editor on a 1920 × 1080 screen, the
// pointer (XTest) drags the Master pad and a slider and clicks undo, and the
// window is closed by its close box or by the toolbar's close button. The
// preview is read back from the window's pixels.

#include "ae_x11_session.h" // gtest before Xlib

#include <X11/extensions/XTest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testing/hosts/common/syslog_capture.h"

namespace hv1::test {
namespace {

using namespace std::chrono_literals;

// The editor's layout on the 1920 × 1080 screen, in window coordinates: the
// frame is 1728 × 923 (0.9 of the screen's width; the panel's aspect), the
// preview fills the left, the 494-wide toolbar and panel the right.
constexpr int frame_width = 1728;
constexpr int panel_left = frame_width - 494;
constexpr int panel_top = 64;
constexpr int panel_container_width = 482;

struct point {
    int x, y;
};

// The size in points of one of the bundle's images drawn at scale factor 2
// (the width and height of its PNG header, halved).
std::optional<point> image_points(const std::string& name)
{
    const std::filesystem::path file =
        default_ae_bundle_path().parent_path().parent_path() / "Resources" / name;
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size()))
        return std::nullopt;
    const auto be32 = [&](std::size_t at) {
        return static_cast<int>(header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]);
    };
    return point{be32(16) / 2, be32(20) / 2};
}

// The centre of a pad of the given image, moved by (dx, dy) in the panel.
std::optional<point> pad_centre(const std::string& image, int dx, int dy)
{
    const auto size = image_points(image);
    if (!size)
        return std::nullopt;
    const double sx = size->x + 1;
    const double sy = size->y + 1;
    const double c = (panel_container_width - sx) / 2;
    const int left = static_cast<int>(c + dx + 0.5);
    const int right = static_cast<int>(c + sx + dx + 0.5);
    return point{panel_left + (left + right) / 2, panel_top + dy + static_cast<int>(sy / 2)};
}

// The handle of the Shadows zone's saturation slider at its default (the
// middle of its range): under the zone's smoothness slider, both centred
// under the Shadows pad.
std::optional<point> shadows_saturation_handle()
{
    const auto pad = image_points("shadows_xy_background.png");
    const auto background = image_points("slider_background.png");
    const auto handle = image_points("slider_handle.png");
    if (!pad || !background || !handle)
        return std::nullopt;
    const double sx = pad->x + 1;
    const double c = (panel_container_width - sx) / 2;
    const int pad_left = static_cast<int>(c - 150 + 0.5);
    const int pad_right = static_cast<int>(c + sx - 150 + 0.5);
    const int pad_bottom = static_cast<int>(160 + pad->y + 1 + 0.5);
    const double centre = (pad_left + pad_right) / 2.0;
    // The smoothness slider and its 12-point caption, rounded; then the
    // saturation slider under them.
    const int left = static_cast<int>(centre - background->x / 2.0 + 0.5);
    const int right = static_cast<int>(centre + background->x / 2.0 + 0.5);
    const int top = static_cast<int>(pad_bottom + background->y + 12 + 0.5);
    const double mid = (left + right) / 2.0;
    const int from = static_cast<int>(mid - background->x / 2.0);
    const int to = static_cast<int>(mid + background->x / 2.0 - handle->x);
    return point{panel_left + (from + to) / 2 + handle->x / 2, panel_top + top + background->y / 2};
}

// The toolbar's row: buttons 23 wide from the right edge, 4 apart, centred
// in the lower half of the 64-high strip.
point toolbar_button(int from_right)
{
    const int right = 494 - 20 - from_right * (23 + 4);
    return {panel_left + right - 12, 48};
}
const point close_button = toolbar_button(2); // after bypass and reset
const point undo_button = toolbar_button(4);  // after close and redo

class ae_editor_e2e : public ae_x11_session {
protected:
    // A hash of the preview area's pixels.
    std::uint64_t preview_pixels(Window window)
    {
        XImage* image = XGetImage(user.get(), window, 0, 0, panel_left - 20, 900, AllPlanes, ZPixmap);
        if (image == nullptr)
            return 0;
        std::uint64_t hash = 1469598103934665603ull;
        for (int y = 0; y < image->height; y += 2)
            for (int x = 0; x < image->width; x += 2) {
                hash ^= XGetPixel(image, x, y) & 0xffffff;
                hash *= 1099511628211ull;
            }
        XDestroyImage(image);
        return hash;
    }

    // The preview once it has stopped changing (it is redrawn within a few
    // idle turns of a change): unchanged over three reads 150 ms apart. With
    // `from`, it first waits (up to 10 s) for the preview to differ from
    // that one, as a loaded machine may not have begun the new render yet.
    std::uint64_t settled_preview(Window window, std::optional<std::uint64_t> from = std::nullopt)
    {
        std::uint64_t last = preview_pixels(window);
        for (int tries = 0; from && last == *from && tries < 200; ++tries) {
            std::this_thread::sleep_for(50ms);
            last = preview_pixels(window);
        }
        for (int tries = 0, same = 0; tries < 60 && same < 2; ++tries) {
            std::this_thread::sleep_for(150ms);
            const std::uint64_t now = preview_pixels(window);
            same = now == last ? same + 1 : 0;
            last = now;
        }
        return last;
    }

    void move(point p)
    {
        XTestFakeMotionEvent(user.get(), -1, p.x + origin.x, p.y + origin.y, CurrentTime);
        XSync(user.get(), False);
        std::this_thread::sleep_for(30ms);
    }
    void button(bool down)
    {
        XTestFakeButtonEvent(user.get(), 1, down ? True : False, CurrentTime);
        XSync(user.get(), False);
        std::this_thread::sleep_for(60ms);
    }
    void drag(point from, int dx, int dy)
    {
        move(from);
        button(true);
        for (int step = 1; step <= 6; ++step)
            move({from.x + dx * step / 6, from.y + dy * step / 6});
        button(false);
    }
    void click(point p)
    {
        move(p);
        button(true);
        button(false);
    }

    // The window's top-left corner on the screen.
    void locate(Window window)
    {
        Window child = 0;
        XTranslateCoordinates(user.get(), window, DefaultRootWindow(user.get()), 0, 0, &origin.x, &origin.y, &child);
    }

    point origin{};
};

struct host_values {
    double master_hue, master_chroma, shadows_saturation;
};
host_values values_of(const ae_host& host, const ae_effect& effect)
{
    return {effect.param(host.param_index("Master Hue")).u.fs_d.value,
            effect.param(host.param_index("Master Chroma")).u.fs_d.value,
            effect.param(host.param_index("Shadows Saturation")).u.fs_d.value};
}

// A frame with colour in every region, so any look shows in the preview.
ae_frame colour_frame()
{
    ae_frame frame(320, 180, false);
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x)
            frame.pixel8(x, y) = {255, static_cast<A_u_char>(x * 255 / 319), static_cast<A_u_char>(y * 255 / 179),
                                  static_cast<A_u_char>(128 + (x + y) % 64)};
    return frame;
}

TEST_P(ae_editor_e2e, edits_reach_the_host_and_the_state_when_the_close_box_closes_the_editor)
{
    int have_xtest = 0;
    int unused = 0;
    ASSERT_TRUE(XTestQueryExtension(user.get(), &have_xtest, &unused, &unused, &unused));
    const auto master = pad_centre("master_xy_background.png", 0, 40);
    const auto saturation = shadows_saturation_handle();
    ASSERT_TRUE(master && saturation) << "the bundle's images were not found";

    ae_host host(GetParam());
    ae_effect& effect = host.apply_effect();
    host.set_current_frame(effect, colour_frame());
    const host_values before = values_of(host, effect);

    std::uint64_t shown = 0;
    std::uint64_t after_pad = 0;
    std::uint64_t after_slider = 0;
    std::uint64_t after_undo = 0;
    const command_result r = open_editor(host, effect, [&](Window window) {
        ASSERT_NE(window, 0u) << "the editor window did not appear";
        locate(window);
        shown = settled_preview(window);
        drag(*master, 30, -25);
        after_pad = settled_preview(window, shown);
        drag(*saturation, 40, 0);
        after_slider = settled_preview(window, after_pad);
        click(undo_button);
        after_undo = settled_preview(window, after_slider);
        press_close_box(user.get(), window);
    });
    EXPECT_EQ(r.err, PF_Err_NONE);
    EXPECT_NE(after_pad, shown) << "the pad drag did not change the preview";
    EXPECT_NE(after_slider, after_pad) << "the slider drag did not change the preview";
    EXPECT_EQ(after_undo, after_pad) << "undo did not bring back the look before the slider";

    // The pad's edits are the host's now; the slider's was undone.
    const host_values after = values_of(host, effect);
    EXPECT_NE(after.master_chroma, before.master_chroma);
    EXPECT_EQ(after.shadows_saturation, before.shadows_saturation);
    const std::vector<std::uint8_t> state = sequence_state(*host.handle_bytes(effect.sequence_data()));
    EXPECT_EQ(state_value(state, "Master Chroma"), static_cast<float>(after.master_chroma));
    EXPECT_EQ(state_value(state, "Master Hue"), static_cast<float>(after.master_hue));

    // A fresh instance from the stored state renders the same look.
    ae_frame input = colour_frame();
    ae_frame graded(320, 180, false);
    ASSERT_TRUE(host.render(effect, input, graded).ok());
    const saved_project saved = host.save_project();
    host.restart();
    const std::vector<ae_effect*> reopened = host.reopen(saved);
    ASSERT_EQ(reopened.size(), 1u);
    ae_frame again(320, 180, false);
    ASSERT_TRUE(host.render(*reopened.front(), input, again).ok());
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(again.pixel8(x, y), graded.pixel8(x, y)) << x << ", " << y;
    expect_host_clean(host);
}

TEST_P(ae_editor_e2e, the_toolbars_close_button_cancels_the_edits_and_closes_the_editor)
{
    const auto master = pad_centre("master_xy_background.png", 0, 40);
    ASSERT_TRUE(master.has_value());
    ae_host host(GetParam());
    ae_effect& effect = host.apply_effect();
    host.set_current_frame(effect, colour_frame());
    host.set_param(effect, "Master Chroma", 20.0);
    const host_values before = values_of(host, effect);

    std::uint64_t shown = 0;
    std::uint64_t after_pad = 0;
    bool closed = false;
    const command_result r = open_editor(host, effect, [&](Window window) {
        ASSERT_NE(window, 0u) << "the editor window did not appear";
        locate(window);
        shown = settled_preview(window);
        drag(*master, -30, 25);
        after_pad = settled_preview(window, shown);
        click(close_button);
        for (int tries = 0; tries < 100 && !closed; ++tries) {
            std::this_thread::sleep_for(50ms);
            closed = !is_viewable(user.get(), window);
        }
        if (!closed) // do not leave the dialog hanging
            press_close_box(user.get(), window);
    });
    EXPECT_EQ(r.err, PF_Err_NONE);
    EXPECT_TRUE(closed) << "the close button did not close the editor";
    EXPECT_NE(after_pad, shown);

    // "Reset and close": the look of the editor's opening, in the host and
    // in the stored state.
    const host_values after = values_of(host, effect);
    EXPECT_EQ(after.master_chroma, before.master_chroma);
    EXPECT_EQ(after.master_hue, before.master_hue);
    const std::vector<std::uint8_t> state = sequence_state(*host.handle_bytes(effect.sequence_data()));
    EXPECT_EQ(state_value(state, "Master Chroma"), 20.0f);
    expect_host_clean(host);
}

// The host rendering frames of an effect on two threads of its own while it
// lives, each with the host's values of the time.
class background_renders {
public:
    background_renders(ae_host& host, ae_effect& effect)
    {
        for (int t = 0; t < 2; ++t)
            renderers_.emplace_back([this, &host, &effect] {
                ae_frame input = colour_frame();
                ae_frame output(320, 180, false);
                while (!stop_) {
                    if (!host.render(effect, input, output).ok())
                        failed_ = true;
                    ++frames_;
                }
            });
    }
    ~background_renders() { stop(); }

    background_renders(const background_renders&) = delete;
    background_renders& operator=(const background_renders&) = delete;

    void stop()
    {
        stop_ = true;
        renderers_.clear();
    }
    bool failed() const { return failed_; }
    int frames() const { return frames_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> frames_{0};
    std::atomic<bool> failed_{false};
    std::vector<std::jthread> renderers_;
};

// The host keeps rendering frames of this effect on other threads while its
// editor is open, each with the host's values of the time (those from before
// the session until it ends). However the editor ends, by its close box or by
// its X connection being killed (xkill, an X server that goes away), the edit
// made in it reaches the host and the stored state, and the host's process
// lives on to open the next editor on a new connection.
TEST_P(ae_editor_e2e, frames_rendered_on_other_threads_during_the_session_keep_the_editors_edits)
{
    const auto master = pad_centre("master_xy_background.png", 0, 40);
    ASSERT_TRUE(master.has_value());
    constexpr const char* lost = "The connection to the X server was lost: the plug-in's windows on it are closed.";
    struct ending {
        const char* what;
        bool kill;
    };
    for (const ending end : {ending{"close box", false}, ending{"killed connection", true}}) {
        SCOPED_TRACE(end.what);
        ae_host host(GetParam());
        host.set_iterate_threads(2);
        ae_effect& effect = host.apply_effect();
        host.set_current_frame(effect, colour_frame());
        const host_values before = values_of(host, effect);
        syslog_capture::clear();

        background_renders renders(host, effect);
        const command_result r = open_editor(host, effect, [&](Window window) {
            ASSERT_NE(window, 0u) << "the editor window did not appear";
            locate(window);
            const std::uint64_t shown = settled_preview(window);
            drag(*master, 25, 30);
            settled_preview(window, shown);
            if (end.kill)
                XKillClient(user.get(), window);
            else
                press_close_box(user.get(), window);
            XSync(user.get(), False);
        });
        renders.stop();
        EXPECT_EQ(r.err, PF_Err_NONE);
        EXPECT_FALSE(renders.failed());
        EXPECT_GT(renders.frames(), 0);
        EXPECT_EQ(syslog_capture::count(lost), end.kill ? 1u : 0u);
        const host_values after = values_of(host, effect);
        EXPECT_NE(after.master_chroma, before.master_chroma) << "the renders' copies undid the editor's edit";
        const std::vector<std::uint8_t> state = sequence_state(*host.handle_bytes(effect.sequence_data()));
        EXPECT_EQ(state_value(state, "Master Chroma"), static_cast<float>(after.master_chroma));

        const command_result again = open_editor(host, effect, [&](Window window) {
            ASSERT_NE(window, 0u) << "the next editor window did not appear";
            press_close_box(user.get(), window);
        });
        EXPECT_EQ(again.err, PF_Err_NONE);
        expect_host_clean(host);
    }
}

INSTANTIATE_TEST_SUITE_P(hosts, ae_editor_e2e,
                         ::testing::Values(host_kind::after_effects, host_kind::premiere_pro), host_test_name);

} // namespace
} // namespace hv1::test
