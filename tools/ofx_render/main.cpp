// ofx_render: renders a picture through the OpenFX bundle as a host does.
//
//   ofx_render --out after.png [--in picture.png] [--before before.png]
//              [--lut look.cube] [--set "Sky Strength=60"]... [--bundle path/to/velmoraofx.ofx] [--gui]
//
// An 8-bit PNG is rendered as an 8-bit frame, a 16-bit PNG as a 16-bit one,
// and the result is written at the same depth. Without --in the colour chart
// is rendered (8-bit). --lut writes the look's 17^3 lattice, as the plug-in
// applies it, to a ".cube" or ".3dl" file chosen by the path's ending; with
// --lut, --out is optional. --set takes a host parameter name and a number
// (the bypass on/off), a number beyond the parameter's range limited to it
// with a warning, as a host limits it. --gui presses the effect's "Open GUI" first:
// the render then opens the editor on the picture, as a host's next render
// would, and the picture (and the LUT) is made with the look the editor
// leaves once its window has been closed: its close box keeps the edits,
// the toolbar's close button ("Reset and close GUI") discards them. It needs
// a desktop (DISPLAY); without one nothing is written.
//
// Files are written only once everything has been rendered and encoded. The
// exit codes are every tool's (exit_codes.h).

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/colour_chart.h"
#include "chart/png_io.h"
#include "editor/lut/lut_writers.h"
#include "ofx_render/render_job.h"
#include "setting_text/setting_text.h"
#include "shared/linux/desktop.h"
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
    "usage: ofx_render --out <png> [--in <png>] [--before <png>] [--lut <cube or 3dl>] [--set \"Name=value\"]...\n"
    "                  [--bundle <module>] [--gui]\n"
    "  --in      picture to render, 8 or 16 bits per channel (default: the colour chart, 8 bits)\n"
    "  --out     where the rendered picture goes (same bit depth as the input); optional with --lut\n"
    "  --before  also write the unprocessed input there\n"
    "  --lut     write the look as a 17^3 LUT: a path ending in .cube or .3dl picks the format\n"
    "  --set     a host parameter by name, e.g. --set \"Sky Strength=60\" (repeatable; the bypass takes on/off;\n"
    "            a value beyond the parameter's range is limited to it)\n"
    "  --bundle  the plug-in module (default: the velmoraofx bundle of this build)\n"
    "  --gui     open the editor on the picture first (needs a desktop: DISPLAY); the picture and the LUT\n"
    "            are made once its window has closed: its close box keeps the edits, the toolbar's close\n"
    "            button (\"Reset and close GUI\") discards them\n";

struct options {
    bool help = false;
    std::string in;
    std::string out;
    std::string before;
    std::string bundle;
    std::string lut;
    bool gui = false;
    std::vector<hv1::tools::parameter_setting> settings;
};

// Where the value of an option that takes one goes; null for any other.
std::string* value_of(std::string_view arg, options& o)
{
    if (arg == "--in")
        return &o.in;
    if (arg == "--out")
        return &o.out;
    if (arg == "--before")
        return &o.before;
    if (arg == "--lut")
        return &o.lut;
    if (arg == "--bundle")
        return &o.bundle;
    return nullptr;
}

bool parse(int argc, char** argv, options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            return true;
        }
        if (arg == "--gui") {
            o.gui = true;
            continue;
        }
        std::string* target = value_of(arg, o);
        if (target == nullptr && arg != "--set") {
            std::fprintf(stderr, "ofx_render: unknown option %s\n", argv[i]);
            return false;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "ofx_render: %s needs a value\n", argv[i]);
            return false;
        }
        const char* value = argv[++i];
        if (target != nullptr) {
            *target = value;
            continue;
        }
        const std::optional<hv1::tools::setting_text> setting = hv1::tools::split_setting(value);
        if (!setting) {
            std::fprintf(stderr, "ofx_render: --set wants \"Name=value\", not \"%s\"\n", value);
            return false;
        }
        o.settings.push_back(*setting);
    }
    if (o.gui && o.out.empty()) {
        std::fprintf(stderr, "ofx_render: --gui needs --out\n");
        return false;
    }
    if (o.out.empty() && o.lut.empty()) {
        std::fprintf(stderr, "ofx_render: --out or --lut is required\n");
        return false;
    }
    if (!o.lut.empty() && !o.lut.ends_with(".cube") && !o.lut.ends_with(".3dl")) {
        std::fprintf(stderr, "ofx_render: --lut wants a path ending in .cube or .3dl, not \"%s\"\n", o.lut.c_str());
        return false;
    }
    return true;
}

// The text of the look's LUT file, in the format the path's ending names;
// 0 or the exit code.
int lut_text(hv1::tools::render_job& job, const std::string& path, std::string& text)
{
    std::string error;
    hv1::lut_argb_variable lut;
    if (!job.lattice(lut, error)) {
        std::fprintf(stderr, "ofx_render: %s\n", error.c_str());
        return exit_effect;
    }
    text = path.ends_with(".3dl") ? hv1::threedl_lut_file_text(lut, path, {}, {})
                                  : hv1::cube_lut_file_text(lut, path, {}, {});
    if (text.empty()) {
        std::fprintf(stderr, "ofx_render: the plug-in's lattice is no LUT\n");
        return exit_effect;
    }
    return 0;
}

// One of the run's files, whole or not at all (write_whole_file); the
// reason on standard error when it cannot be written.
bool write_file(const std::string& path, std::span<const std::uint8_t> bytes, std::string_view what,
                hv1::tools::device_output devices)
{
    std::string error;
    if (hv1::tools::write_whole_file(path, bytes, error, what, devices))
        return true;
    std::fprintf(stderr, "ofx_render: %s\n", error.c_str());
    return false;
}

int run(const options& o)
{
    // The editor opens before anything is written, or nothing is.
    if (o.gui) {
        if (const std::string reason = hv1::desktop_unreachable_reason(); !reason.empty()) {
            std::fprintf(stderr, "ofx_render: the editor could not open: %s\n", reason.c_str());
            return exit_editor;
        }
        hv1::tools::load_font_configuration(); // the editor's text
    }

    std::string error;
    hv1::chart::png_samples input;
    if (!o.out.empty()) {
        if (o.in.empty()) {
            input = hv1::tools::chart_samples(*hv1::chart::make_chart_image());
        } else if (!hv1::chart::read_png_samples(o.in, input, error)) {
            std::fprintf(stderr, "ofx_render: %s\n", error.c_str());
            return exit_file;
        }
    }

    hv1::chart::png_samples output;
    std::string lut;
    {
        hv1::tools::render_job job(o.bundle);
        std::vector<std::string> notes;
        const bool applied = job.apply(o.settings, notes, error);
        for (const std::string& note : notes)
            std::fprintf(stderr, "ofx_render: %s\n", note.c_str());
        if (!applied) {
            std::fprintf(stderr, "ofx_render: %s\n", error.c_str());
            return exit_usage;
        }
        using editor_render = hv1::tools::render_job::editor_render;
        if (o.gui) {
            const editor_render rendered = job.render_in_editor(input, output, error);
            if (rendered == editor_render::done_without_preview)
                std::fprintf(stderr, "ofx_render: %s\n", error.c_str());
            else if (rendered != editor_render::done) {
                std::fprintf(stderr, "ofx_render: %s\n", error.c_str());
                return rendered == editor_render::editor_not_opened ? exit_editor : exit_effect;
            }
        } else if (!o.out.empty() && !job.render(input, output, error)) {
            std::fprintf(stderr, "ofx_render: %s\n", error.c_str());
            return exit_effect;
        }
        // After the editor: the LUT holds the look it left.
        if (!o.lut.empty())
            if (const int code = lut_text(job, o.lut, lut); code != 0)
                return code;
    }

    // Every file encoded before any is written.
    std::vector<std::uint8_t> before_png;
    std::vector<std::uint8_t> out_png;
    const bool encoded = o.out.empty() ||
                         ((o.before.empty() || hv1::chart::encode_png_samples(input, o.before, before_png, error)) &&
                          hv1::chart::encode_png_samples(output, o.out, out_png, error));
    if (!encoded) {
        std::fprintf(stderr, "ofx_render: %s\n", error.c_str());
        return exit_file;
    }
    // A LUT goes, as the editor's export writes it, only to a regular file
    // (or one of the program's own descriptors).
    using hv1::tools::device_output;
    const auto* lut_bytes = reinterpret_cast<const std::uint8_t*>(lut.data());
    const bool written =
        (o.out.empty() || o.before.empty() || write_file(o.before, before_png, {}, device_output::written_in_place)) &&
        (o.out.empty() || write_file(o.out, out_png, {}, device_output::written_in_place)) &&
        (o.lut.empty() || write_file(o.lut, {lut_bytes, lut.size()}, "the LUT file", device_output::refused));
    return written ? exit_done : exit_file;
}

} // namespace

int main(int argc, char** argv)
{
    return hv1::tools::guarded_main("ofx_render", [&] {
        options o;
        const bool parsed = parse(argc, argv, o);
        if (o.help) {
            std::fputs(usage_text, stdout);
            std::fputs(hv1::tools::exit_codes_text, stdout);
            return exit_done;
        }
        if (!parsed) {
            std::fputs(usage_text, stderr);
            return exit_usage;
        }
        return run(o);
    });
}
