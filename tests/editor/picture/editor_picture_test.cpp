// The editor as editor_picture draws it: opened as a host opens it, without
// a desktop, at its smallest size, showing the colour chart as the effect
// rendered it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chart/colour_chart.h"
#include "editor/preview/chv_image_preview.h"
#include "editor/velmora_ui.h"
#include "editor/velmora_ui_maker.h"
#include "editor_picture/editor_frames.h"
#include "editor_picture/host_session.h"
#include "shared/linux/spawn_capture.h"
#include "shared/linux/test_support.h"
#include "tests/editor/picture/view_tree.h"

namespace hv1 {
namespace {

using namespace editor_picture;

// A channel as the preview shows it: value × 255, truncated.
int shown_byte(float value)
{
    // The product is truncated toward zero and the low byte kept; for example 0.5 gives 127.5 and
    // then 127, and 1.0 gives 255.
    return static_cast<int>(value * 255.f) & 0xff;
}

TEST(EditorPicture, ShowsTheChartAsTheEffectRenderedIt)
{
    // With DISPLAY unset for this test, the editor cannot reach an X server and must open
    // headless.
    const test::scoped_env no_display{"DISPLAY", std::nullopt};
    register_velmora_ui();
    use_editor_frames_factory();
    host_session session;
    std::string error;
    // The look is applied before the editor opens, and one turn of the host loop lets the frame
    // take it in.
    ASSERT_TRUE(session.apply(chart_look(), error)) << error;
    ASSERT_TRUE(session.open(make_headless_window()));
    session.pass();

    const rect size = session.window_rect();
    EXPECT_EQ(size.width, 1024);
    EXPECT_EQ(size.height, 528);
    const auto picture = render_headless(*session.frame());
    ASSERT_NE(picture, nullptr);
    const auto pixels = VSTGUI::CBitmapPixelAccess::create(picture, false);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->getBitmapWidth(), 1024u);
    EXPECT_EQ(pixels->getBitmapHeight(), 528u);

    const auto* preview = test::find_view<CHVImagePreview<velmora_ui>>(*session.frame());
    ASSERT_NE(preview, nullptr) << "the editor shows no preview";
    const VSTGUI::CRect shown = test::rect_in_frame(*preview);
    const image& rendered = session.rendered_preview();
    int graded = 0; // patches the look changed visibly
    for (std::size_t i = 0; i < chart::patch_count; ++i) {
        SCOPED_TRACE(chart::colour_checker_patches()[i].name);
        // Each patch is sampled at its integer midpoint; for example x0 = 10 and x1 = 21 give x =
        // 15.
        const chart::pixel_rect patch = chart::patch_rect(i, rendered.width, rendered.height);
        const std::uint64_t x = (patch.x0 + patch.x1) / 2;
        const std::uint64_t y = (patch.y0 + patch.y1) / 2;
        const argb_float expected = reinterpret_cast<const argb_float*>(rendered.row(y))[x];
        // The centre of the rendered pixel is scaled into the preview's rectangle; for a 512-wide
        // render shown 256 wide from left 700, x = 15 maps to 700 + 15.5 × 0.5 = 707.75, which the
        // cast below truncates to 707.
        const VSTGUI::CPoint at(shown.left + (x + 0.5) * shown.getWidth() / rendered.width,
                                shown.top + (y + 0.5) * shown.getHeight() / rendered.height);
        ASSERT_TRUE(pixels->setPosition(static_cast<std::uint32_t>(at.x), static_cast<std::uint32_t>(at.y)));
        VSTGUI::CColor colour;
        pixels->getColor(colour);
        // One step per channel allows for the truncation in shown_byte against the drawn bitmap.
        EXPECT_NEAR(colour.red, shown_byte(expected.r), 1);
        EXPECT_NEAR(colour.green, shown_byte(expected.g), 1);
        EXPECT_NEAR(colour.blue, shown_byte(expected.b), 1);
        const argb_float plain = chart::patch_colour(chart::colour_checker_patches()[i]);
        // A patch counts as graded when its three channel differences from the plain chart colour
        // add up to more than 6.
        if (std::abs(shown_byte(plain.r) - colour.red) + std::abs(shown_byte(plain.g) - colour.green)
                + std::abs(shown_byte(plain.b) - colour.blue)
            > 6)
            ++graded;
    }
    // Through the effect, not the plain chart.
    EXPECT_GT(graded, 6);
}

// The program itself, with wrong options or told to write where nothing
// fits: it says so and fails.
TEST(EditorPicture, TheProgramSaysWhatWentWrongAndFails)
{
    const struct {
        std::vector<std::string> arguments;
        int exit_status;
        const char* says;
    } cases[] = {
        {{"--frobnicate"}, 1, "editor_picture: unknown option --frobnicate\n"},
        {{"--out"}, 1, "editor_picture: --out needs a value\n"},
        {{"--out", "/dev/full"}, 2, "editor_picture: cannot write /dev/full: No space left on device\n"},
    };
    for (const auto& c : cases) {
        // sh runs `exec "$0" "$@" 2>&1`, so the program path becomes $0 and the rest its
        // arguments. exec hands the exit status straight back, and 2>&1 merges the error messages
        // into the captured output.
        std::vector<std::string> words{"-c", "exec \"$0\" \"$@\" 2>&1", EDITOR_PICTURE_PATH};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        const auto run = run_capturing("sh", words, [] {});
        ASSERT_TRUE(run.has_value());
        EXPECT_EQ(run->exit_status, c.exit_status) << c.says;
        // The message only has to appear somewhere in the output, not be all of it.
        EXPECT_NE(run->output.find(c.says), std::string::npos) << run->output;
    }
}

} // namespace
} // namespace hv1
