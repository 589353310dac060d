// The look-sheet program's command line, the captions it gives the settings, and a
// sheet it cannot write.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shared/linux/spawn_capture.h"
#include "support/temp_dir.h"

namespace hv1 {
namespace {

// Runs look_sheet; its error output comes with its standard output.
captured_run run_look_sheet(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), {"-c", "exec \"$0\" \"$@\" 2>&1", LOOK_SHEET_PATH});
    return run_capturing("sh", arguments, [] {}).value_or(captured_run{});
}

TEST(LookSheetCommand, SaysWhatIsWrongAndExitsWithItsCode)
{
    const struct {
        std::vector<std::string> arguments;
        int exit_status;
        const char* says;
    } cases[] = {
        {{"--frobnicate"}, 1, "look_sheet: unknown option --frobnicate\n"},
        {{"--frobnicate", "x", "--out", "/dev/null"}, 1, "look_sheet: unknown option --frobnicate\n"},
        {{"--out"}, 1, "look_sheet: --out needs a value\n"},
        {{"--out", "/dev/null", "--set", "Global Bypass=7"}, 1,
         "look_sheet: \"Global Bypass\" takes on or off, not \"7\"\n"},
        {{"--out", "/dev/full", "--set", "Sky Strength=10"}, 2,
         "look_sheet: cannot write /dev/full: No space left on device\n"},
    };
    for (const auto& c : cases) {
        const captured_run run = run_look_sheet(c.arguments);
        EXPECT_EQ(run.exit_status, c.exit_status) << c.says;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

std::string content_of(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The graded tile's caption shows each setting as applied: the sheet for the
// settings as typed is the sheet for the values they set, "Sky
// Strength=1e400" captioned as graded, "Sky Strength=100". The last case
// shows that the caption alone makes another sheet.
TEST(LookSheetCommand, CaptionsTheSettingsAsApplied)
{
    const test::temp_dir folder;
    const struct {
        std::vector<std::string> typed;
        std::vector<std::string> applied;
        bool same_sheet;
    } cases[] = {
        {{" Sky Strength=60", "Global Bypass= on"}, {"Sky Strength=60", "Global Bypass=on"}, true},
        {{"Sky Strength\t=\t60 "}, {"Sky Strength=60"}, true},
        {{"Sky Strength=60.0"}, {"Sky Strength=60"}, true},
        {{"Sky Strength=+40"}, {"Sky Strength=40"}, true},
        {{"Sky Strength=1e400"}, {"Sky Strength=100"}, true},
        {{"Sky Strength=-1e400"}, {"Sky Strength=0"}, true},
        {{"Sky Strength=1e-400"}, {"Sky Strength=0"}, true},
        {{"Sky Strength=-1e-400"}, {"Sky Strength=0"}, true},
        {{"Sky Strength=150"}, {"Sky Strength=100"}, true},
        {{"Global Luminance=-100.5"}, {"Global Luminance=-100"}, true},
        {{"Global Bypass=1"}, {"Global Bypass=on"}, true},
        {{"Sky Strength=100", "Sky Strength=100"}, {"Sky Strength=100"}, false},
    };
    for (const auto& c : cases) {
        std::string sheets[2];
        for (int i = 0; i < 2; ++i) {
            const std::string out = folder.file("sheet.png");
            std::vector<std::string> arguments = {"--out", out};
            for (const std::string& setting : i == 0 ? c.typed : c.applied)
                arguments.insert(arguments.end(), {"--set", setting});
            const captured_run run = run_look_sheet(arguments);
            ASSERT_EQ(run.exit_status, 0) << run.output;
            sheets[i] = content_of(out);
        }
        EXPECT_EQ(sheets[0] == sheets[1], c.same_sheet) << c.typed.front();
    }
}

} // namespace
} // namespace hv1
