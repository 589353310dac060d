// editor_picture: the whole editor as a host opens it, on the colour chart
// rendered through the effect, drawn without a desktop into a PNG.
//
//   editor_picture --out editor.png [--scale 2] [--screen-size]
//
// The effect gets the look of the README's chart render; its editor (the
// view the bundles register) opens in a headless window, takes one preview
// of the chart through the effect and is drawn whole at --scale pixels per
// point (default 1). The program runs from a bundle-shaped folder, where the
// effect finds its lattices and the editor its images. The picture is taken
// without a desktop even where one is reachable, so that the editor has its
// smallest size (1024 x 528 points) wherever it is made; with --screen-size
// the editor takes the size it gets on the screen of $DISPLAY (on a 1920 x
// 1080 screen 1728 x 923 points, tall enough for the whole panel), and is
// still drawn headless.
// The exit codes are every tool's (exit_codes.h).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "editor/velmora_ui_maker.h"
#include "editor_picture/editor_frames.h"
#include "editor_picture/host_session.h"
#include "gui/render.h"
#include "shared/linux/address_room.h"
#include "tool_main/exit_codes.h"
#include "tool_main/font_configuration.h"
#include "tool_main/guarded_main.h"
#include "whole_file/whole_file.h"

namespace {

using hv1::tools::exit_done;
using hv1::tools::exit_editor;
using hv1::tools::exit_effect;
using hv1::tools::exit_file;
using hv1::tools::exit_usage;

constexpr const char* usage_text =
    "usage: editor_picture --out <png> [--scale <pixels per point>] [--screen-size]\n";

int run(const std::string& out, double scale, bool screen_size)
{
    // No desktop: screens measure nothing, so the editor takes its smallest size.
    if (!screen_size)
        unsetenv("DISPLAY");
    hv1::tools::load_font_configuration();
    hv1::register_velmora_ui();
    hv1::editor_picture::use_editor_frames_factory();

    hv1::editor_picture::host_session session;
    std::string error;
    if (!session.apply(hv1::editor_picture::chart_look(), error)) {
        std::fprintf(stderr, "editor_picture: %s\n", error.c_str());
        return exit_effect;
    }
    if (!session.open(hv1::editor_picture::make_headless_window())) {
        std::fprintf(stderr, "editor_picture: the editor did not open its frame\n");
        return exit_editor;
    }
    session.pass();
    // The chart's preview is made in memory alone: an editor that could not
    // make it ran out.
    if (session.preview_missing())
        throw std::bad_alloc();
    // The picture, its PNG and room to spare for drawing the text, or no
    // drawing at all: fontconfig crashes where it runs out in a lookup.
    const hv1::rect size = session.window_rect();
    const double picture_bytes = std::ceil(size.width * scale) * std::ceil(size.height * scale) * 4;
    hv1::ensure_room(static_cast<std::size_t>(2 * picture_bytes) + (std::size_t{16} << 20));
    const auto picture = hv1::editor_picture::render_headless(*session.frame(), scale);
    if (!picture) {
        std::fprintf(stderr, "editor_picture: the frame could not be drawn\n");
        return exit_effect;
    }
    const std::vector<std::uint8_t> png = hv1::gui::encode_png(picture);
    if (png.empty()) {
        std::fprintf(stderr, "editor_picture: the picture could not be encoded as a PNG\n");
        return exit_effect;
    }
    if (!hv1::tools::write_whole_file(out, png, error)) {
        std::fprintf(stderr, "editor_picture: %s\n", error.c_str());
        return exit_file;
    }
    std::fprintf(hv1::tools::report_stream(out), "editor_picture: %d x %d points at %g pixels per point: %s\n",
                 size.width, size.height, scale, out.c_str());
    return exit_done;
}

} // namespace

int main(int argc, char** argv)
{
    return hv1::tools::guarded_main("editor_picture", [&] {
        std::string out;
        double scale = 1.;
        bool screen_size = false;
        for (int i = 1; i < argc; ++i) {
            const std::string_view arg = argv[i];
            if (arg == "--help" || arg == "-h") {
                std::fputs(usage_text, stdout);
                std::fputs(hv1::tools::exit_codes_text, stdout);
                return exit_done;
            }
            if (arg == "--screen-size") {
                screen_size = true;
                continue;
            }
            if (arg != "--out" && arg != "--scale") {
                std::fprintf(stderr, "editor_picture: unknown option %s\n%s", argv[i], usage_text);
                return exit_usage;
            }
            if (i + 1 >= argc) {
                std::fprintf(stderr, "editor_picture: %s needs a value\n%s", argv[i], usage_text);
                return exit_usage;
            }
            const char* value = argv[++i];
            if (arg == "--out") {
                out = value;
                continue;
            }
            char* end = nullptr;
            scale = std::strtod(value, &end);
            if (end == value || *end != '\0' || !(scale > 0.) || scale > 8.) {
                std::fprintf(stderr, "editor_picture: --scale wants a number above 0 and at most 8, not \"%s\"\n",
                             value);
                return exit_usage;
            }
        }
        if (out.empty()) {
            std::fputs(usage_text, stderr);
            return exit_usage;
        }
        return run(out, scale, screen_size);
    });
}
