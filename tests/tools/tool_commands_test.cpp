// What the three tools (ofx_render, look_sheet, editor_picture) have in
// common on their command lines: one set of exit codes, one rule for a
// setting, and one answer when the memory runs out.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "chart/png_io.h"
#include "shared/linux/spawn_capture.h"
#include "support/address_space_limit.h"
#include "support/temp_dir.h"
#include "tool_main/exit_codes.h"

namespace hv1 {
namespace {

namespace fs = std::filesystem;

struct tool {
    const char* name;
    const char* path;
    // The arguments that make it write its one picture to out.
    std::vector<std::string> (*writing_to)(const std::string& out);
};

const tool tools[] = {
    {"ofx_render", OFX_RENDER_PATH, [](const std::string& out) { return std::vector<std::string>{"--out", out}; }},
    {"look_sheet", LOOK_SHEET_PATH,
     [](const std::string& out) { return std::vector<std::string>{"--set", "Sky Strength=60", "--out", out}; }},
    {"editor_picture", EDITOR_PICTURE_PATH,
     [](const std::string& out) { return std::vector<std::string>{"--out", out}; }},
};

// Runs a tool as a shell does, within an address space of room_kb kilobytes
// (0: no limit); its error output comes with its standard output.
captured_run run_tool(const tool& t, std::vector<std::string> arguments, unsigned long room_kb = 0)
{
    const std::string limit = room_kb == 0 ? "unlimited" : std::to_string(room_kb);
    arguments.insert(arguments.begin(), {"-c", "ulimit -v \"$0\" && exec \"$@\" 2>&1", limit, t.path});
    return run_capturing("sh", arguments, [] {}).value_or(captured_run{});
}

TEST(ToolCommands, EveryToolEndsWithTheCodesItsHelpLists)
{
    const test::temp_dir folder;
    for (const tool& t : tools) {
        SCOPED_TRACE(t.name);
        const captured_run help = run_tool(t, {"--help"});
        EXPECT_EQ(help.exit_status, tools::exit_done);
        EXPECT_NE(help.output.find(tools::exit_codes_text), std::string::npos) << help.output;

        const captured_run unknown = run_tool(t, {"--frobnicate"});
        EXPECT_EQ(unknown.exit_status, tools::exit_usage) << unknown.output;
        EXPECT_NE(unknown.output.find(std::string(t.name) + ": unknown option --frobnicate\n"), std::string::npos)
            << unknown.output;

        const captured_run without_value = run_tool(t, {"--out"});
        EXPECT_EQ(without_value.exit_status, tools::exit_usage) << without_value.output;

        if (fs::is_character_file("/dev/full")) {
            const captured_run full = run_tool(t, t.writing_to("/dev/full"));
            EXPECT_EQ(full.exit_status, tools::exit_file) << full.output;
            EXPECT_NE(full.output.find(std::string(t.name) + ": cannot write /dev/full: No space left on device\n"),
                      std::string::npos)
                << full.output;
        }
    }
}

// Both tools take the same settings and refuse the same, and say in the same
// words when a number lay beyond its parameter's range.
TEST(ToolCommands, BothToolsThatTakeSettingsReadThemByOneRule)
{
    const test::temp_dir folder;
    const struct {
        const char* setting;
        bool taken;
        const char* note = nullptr; // where the value was limited
    } cases[] = {
        {"Sky Strength=60", true},
        {" Sky Strength=60", true},
        {"Sky Strength = 60\t", true},
        {"Global Bypass= on", true},
        {"Global Bypass=1", true},
        {"Sky Strength=inf", true, "\"Sky Strength\" goes from 0 to 100: inf is set as 100"},
        {"Sky Strength=+40", true},
        // Beyond a double: an infinity, limited.
        {"Sky Strength=1e400", true, "\"Sky Strength\" goes from 0 to 100: 1e400 is set as 100"},
        {"Sky Strength=-1e400", true, "\"Sky Strength\" goes from 0 to 100: -1e400 is set as 0"},
        {"Sky Strength=1e-400", true}, // nearer zero than a double: 0
        {"Sky Strength=150", true, "\"Sky Strength\" goes from 0 to 100: 150 is set as 100"},
        {"Global Luminance=-100.5", true, "\"Global Luminance\" goes from -100 to 100: -100.5 is set as -100"},
        {"Global Bypass=+1", true},
        {"Sky Strength=", false},
        {"=60", false},
        {"Sky Strength", false},
        {"Sky Strength=6 0", false},
        {"Sky Strength=nan", false},
        {"Sky Strength=abc", false},
        {"Sky Strength=1,5", false},
        {"Sky Strength=0x10", false},
        {"Sky Strength=+-4", false},
        {"Sky Strength=60=70", false},
        {"Global Bypass=7", false},
        {"SkyStrength=60", false},
    };
    for (const tool& t : {tools[0], tools[1]}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(t.name) + " --set \"" + c.setting + "\"");
            const std::string out = folder.file(std::string(t.name) + ".png");
            const captured_run run = run_tool(t, {"--set", c.setting, "--out", out});
            EXPECT_EQ(run.exit_status, c.taken ? tools::exit_done : tools::exit_usage) << run.output;
            EXPECT_EQ(fs::exists(out), c.taken);
            const std::string note = c.note == nullptr ? " is set as " : std::string(t.name) + ": " + c.note + "\n";
            EXPECT_EQ(run.output.find(note) != std::string::npos, c.note != nullptr) << run.output;
            fs::remove(out);
        }
    }
}

std::string content_of(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 16 × 16 picture: so small that nothing of the effect's own set-up has
// been made before the bundle loads.
void write_small_picture(const std::string& path)
{
    chart::png_samples picture;
    picture.width = 16;
    picture.height = 16;
    for (std::uint32_t i = 0; i < picture.width * picture.height; ++i)
        picture.bytes.insert(picture.bytes.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7), 128, 255});
    std::string error;
    ASSERT_TRUE(chart::write_png_samples(picture, path, error)) << error;
}

// Every room from too little to load the program to enough for its work:
// each run ends with the file it makes without a limit, or says it ran out
// of memory and writes nothing; none ends by a signal. ofx_render's rooms
// include those where its worker threads cannot all start, and, with only
// a LUT or a small picture to make, those where the bundle loads and sets
// itself up. A bundle that is not there, or is no module, is said to be so
// in every room where the program starts at all: that is not the memory's
// doing, however little room there is.
TEST(ToolCommands, RunningOutOfMemoryIsOneLineAndWritesNothing)
{
    if (!test::address_space_limit_works)
        GTEST_SKIP() << "the sanitizers' address-space use leaves a limit no meaning";
    const test::temp_dir inputs;
    const std::string small_picture = inputs.file("small.png");
    write_small_picture(small_picture);
    const std::string missing_bundle = inputs.file("missing.ofx");
    const std::string text_bundle = inputs.file("text.ofx");
    std::ofstream(text_bundle) << "no module, only text\n";
    const struct {
        const tool& t;
        std::vector<std::string> arguments; // but the output
        const char* output;
        unsigned long from_mb;
        unsigned long to_mb;
        unsigned long step_kb;
        std::string says = {}; // where every run fails the effect: what it says
    } sweeps[] = {
        {tools[0], {}, "picture.png", 12, 112, 2048},
        {tools[0], {}, "look.cube", 12, 32, 128},
        {tools[0], {"--in", small_picture}, "picture.png", 12, 32, 128},
        {tools[0], {"--bundle", missing_bundle}, "look.cube", 12, 32, 128,
         "ofx_render: cannot read " + missing_bundle + ": No such file or directory\n"},
        {tools[0], {"--bundle", text_bundle}, "look.cube", 12, 32, 128,
         "ofx_render: " + text_bundle + " is not a shared object (no ELF header)\n"},
        {tools[1], {"--set", "Sky Strength=60"}, "picture.png", 12, 140, 4096},
        {tools[2], {}, "picture.png", 12, 220, 6144},
    };
    for (const auto& sweep : sweeps) {
        const test::temp_dir folder;
        const std::string out = folder.file(sweep.output);
        std::vector<std::string> arguments = sweep.arguments;
        arguments.insert(arguments.end(), {std::string(out).ends_with(".cube") ? "--lut" : "--out", out});
        const std::string what = std::string(sweep.t.name) + " " + arguments.front();
        const captured_run without_limit = run_tool(sweep.t, arguments);
        ASSERT_EQ(without_limit.exit_status, sweep.says.empty() ? tools::exit_done : tools::exit_effect) << what;
        if (!sweep.says.empty()) {
            EXPECT_EQ(without_limit.output, sweep.says) << what;
        }
        const std::string unlimited = content_of(out);
        fs::remove(out);
        int out_of_memory = 0;
        int done = 0;
        int failed = 0;
        for (unsigned long room = sweep.from_mb << 10; room <= sweep.to_mb << 10; room += sweep.step_kb) {
            SCOPED_TRACE(what + " in " + std::to_string(room) + " kB");
            const captured_run run = run_tool(sweep.t, arguments, room);
            ASSERT_NE(run.exit_status, -1) << "ended by a signal: " << run.output;
            if (run.output.find("error while loading shared libraries") != std::string::npos ||
                run.output.find("cannot allocate memory for thread-local data") != std::string::npos) {
                // Too little room to load the program at all, or to start a
                // thread whose libraries' thread-local data has no room, is
                // the loader's to say.
            } else if (!sweep.says.empty()) {
                ++failed;
                EXPECT_EQ(run.exit_status, tools::exit_effect);
                EXPECT_EQ(run.output, sweep.says);
            } else if (run.exit_status == tools::exit_done) {
                ++done;
                EXPECT_TRUE(content_of(out) == unlimited) << "not the file made without a limit";
                fs::remove(out);
            } else {
                ++out_of_memory;
                EXPECT_EQ(run.exit_status, tools::exit_out_of_memory);
                EXPECT_EQ(run.output, std::string(sweep.t.name) + ": out of memory\n");
            }
            EXPECT_TRUE(fs::is_empty(folder.path())) << "a file was left";
        }
        if (!sweep.says.empty()) {
            EXPECT_GT(failed, 0) << what << ": the program never started";
            continue;
        }
        EXPECT_GT(out_of_memory, 0) << what << ": the memory never ran out";
        EXPECT_GT(done, 0) << what << ": no room was enough";
    }
}

} // namespace
} // namespace hv1
