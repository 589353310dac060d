// look_sheet: renders the standard colour chart through chosen settings of
// the effect and writes a PNG, to see what each setting does.
//
//   look_sheet [--resources DIR] --set "Sky Strength=100" --set "Sky Angle=90" --out FILE.png
//       the chart beside the chart graded with the settings
//   look_sheet [--resources DIR] --all-directions FOLDER|FILE.png
//       one tile per look direction on one sheet (FOLDER/all_directions.png);
//       the legend goes to standard output
//
// DIR holds the 18 resource lattices (".bin"); it defaults to the folder the
// build generates them in. The exit codes are every tool's (exit_codes.h).

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/colour_chart.h"
#include "chart/png_io.h"
#include "look_sheet/directions.h"
#include "look_sheet/look_render.h"
#include "look_sheet/sheet.h"
#include "tool_main/exit_codes.h"
#include "tool_main/font_configuration.h"
#include "tool_main/guarded_main.h"
#include "whole_file/whole_file.h"

#ifndef LOOK_SHEET_DEFAULT_LUT_DIR
// Without a build definition the default is empty, and the renderer gets "" unless --resources is
// given.
#define LOOK_SHEET_DEFAULT_LUT_DIR ""
#endif

namespace {

using namespace hv1;
using namespace hv1::look_sheet;

// Printed with every usage error and with --help.
constexpr const char* usage =
    "usage: look_sheet [--resources DIR] --set \"Name=value\" [--set ...] --out FILE.png\n"
    "       look_sheet [--resources DIR] --all-directions FOLDER|FILE.png\n";

// With the chart plus 24 directions, five columns make five rows of tiles.
constexpr std::size_t sheet_columns = 5;

// out and all_directions pick the mode; parse accepts exactly one of them.
struct options {
    bool help = false;
    std::string resources = LOOK_SHEET_DEFAULT_LUT_DIR;
    std::vector<std::string> settings;
    std::string out;
    std::string all_directions;
};

// Parses the command line; false (with a message printed) when it is wrong.
bool parse(int argc, char** argv, options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Help returns at once, so options after it are neither checked nor read.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            return true;
        }
        // Options that store one string map to their field; --set has no field and appends to
        // settings instead.
        std::string* target = arg == "--resources"        ? &o.resources
                              : arg == "--out"            ? &o.out
                              : arg == "--all-directions" ? &o.all_directions
                                                          : nullptr;
        if (target == nullptr && arg != "--set") {
            std::fprintf(stderr, "look_sheet: unknown option %s\n%s", argv[i], usage);
            return false;
        }
        // Every option except help needs a value, so "--out" as the last argument is rejected
        // here.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "look_sheet: %s needs a value\n%s", argv[i], usage);
            return false;
        }
        const std::string value = argv[++i];
        // A repeated --out or --resources keeps the last value, while --set accumulates.
        if (target != nullptr)
            *target = value;
        else
            o.settings.push_back(value);
    }
    // Equal emptiness means both modes or neither were given, and either case is rejected.
    if (o.out.empty() == o.all_directions.empty()) {
        std::fprintf(stderr, "look_sheet: give either --out or --all-directions\n%s", usage);
        return false;
    }
    if (!o.all_directions.empty() && !o.settings.empty()) {
        std::fprintf(stderr, "look_sheet: --set applies to --out only\n%s", usage);
        return false;
    }
    return true;
}

// Applies the --set texts; `caption` lists them as applied ("Name=value, ...").
bool settings_from(const std::vector<std::string>& texts, look_settings& settings, std::string& caption)
{
    for (const std::string& text : texts) {
        std::string error;
        std::string note;
        // Stops at the first bad text; settings applied before it stay in settings, but the run
        // ends with a usage error.
        const std::optional<tools::setting_text> applied = apply_setting_text(text, settings, error, note);
        if (!applied) {
            std::fprintf(stderr, "look_sheet: %s\n", error.c_str());
            return false;
        }
        if (!note.empty())
            std::fprintf(stderr, "look_sheet: %s\n", note.c_str());
        // Joins the applied texts, for example "Sky Strength=100, Sky Angle=90".
        caption += (caption.empty() ? "" : ", ") + applied->name + "=" + applied->value;
    }
    return true;
}

bool write(const image& sheet, const std::string& path)
{
    std::string error;
    if (!chart::write_png(sheet, path, error)) {
        std::fprintf(stderr, "look_sheet: %s\n", error.c_str());
        return false;
    }
    // tools::report_stream picks the stream for the report based on the path written.
    std::fprintf(tools::report_stream(path), "written: %s\n", path.c_str());
    return true;
}

int render_settings(const look_renderer& renderer, const options& o)
{
    // Parameters not named by --set keep their defaults.
    look_settings settings = default_look_settings();
    std::string caption;
    if (!settings_from(o.settings, settings, caption))
        return tools::exit_usage;

    // The chart at its default size, used as both the first tile and the source of the graded
    // tile.
    const auto chart = chart::make_chart_image();
    const std::vector<sheet_tile> tiles = {
        {"Chart", chart},
        {caption.empty() ? "Default settings" : caption, look_renderer::render(renderer.compose(settings), *chart)},
    };
    // Two columns put the plain chart and the graded chart side by side.
    return write(*compose_sheet(tiles, 2), o.out) ? tools::exit_done : tools::exit_file;
}

int render_all_directions(const look_renderer& renderer, const options& o)
{
    std::filesystem::path target = o.all_directions;
    // A path ending in ".png" is the sheet itself; any other path is a folder, created with its
    // parents, so "out" gives "out/all_directions.png".
    if (target.extension() != ".png") {
        std::error_code failed;
        std::filesystem::create_directories(target, failed);
        if (failed) {
            std::fprintf(stderr, "look_sheet: cannot create %s: %s\n", target.c_str(), failed.message().c_str());
            return tools::exit_file;
        }
        target /= "all_directions.png";
    }

    // Tiles use a half-size chart to keep a 25-tile sheet small.
    const auto chart = chart::make_chart_image(chart::default_width / 2, chart::default_height / 2);
    std::vector<sheet_tile> tiles = {{"Chart (no grade)", chart}};
    // The chart is tile 1; each direction is numbered by tiles.size() after its push, so the first
    // direction is tile 2.
    std::printf("tile  1: Chart (no grade)\n");
    for (const look_direction& direction : all_directions()) {
        // Each direction starts from the defaults, so settings never carry over between tiles.
        look_settings settings = default_look_settings();
        std::string listed;
        for (const auto& [name, value] : direction.settings) {
            set_look_setting(settings, name.c_str(), value);
            // The legend shows values as whole numbers, for example "Sky Angle=90, Sky
            // Strength=100" in the parameters' own names.
            listed += (listed.empty() ? "" : ", ") + name + "=" + std::to_string(static_cast<int>(value));
        }
        tiles.push_back({direction.label, look_renderer::render(renderer.compose(settings), *chart)});
        std::printf("tile %2zu: %s\n         %s; blends %s\n", tiles.size(), direction.label.c_str(), listed.c_str(),
                    direction.lattice.c_str());
    }
    return write(*compose_sheet(tiles, sheet_columns), target.string()) ? tools::exit_done : tools::exit_file;
}

} // namespace

int main(int argc, char** argv)
{
    return tools::guarded_main("look_sheet", [&] {
        options o;
        if (!parse(argc, argv, o))
            return tools::exit_usage;
        if (o.help) {
            std::fputs(usage, stdout);
            std::fputs(tools::exit_codes_text, stdout);
            return tools::exit_done;
        }
        // Loaded only after the arguments parse and help is handled, so neither of those reads
        // fonts.
        tools::load_font_configuration(); // for the tiles' captions
        const look_renderer renderer(o.resources);
        // Only warns: a missing lattice leaves its direction as the identity, and the sheet is
        // still written.
        for (const std::string& name : renderer.unusable_resources())
            std::fprintf(stderr, "look_sheet: %s missing or unusable in \"%s\"; its direction shows no change\n",
                         name.c_str(), o.resources.c_str());
        // parse guarantees exactly one mode, so an empty out means --all-directions was given.
        return o.out.empty() ? render_all_directions(renderer, o) : render_settings(renderer, o);
    });
}
