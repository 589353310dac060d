// The look-sheet program's command line and a sheet it cannot write.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/linux/spawn_capture.h"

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

} // namespace
} // namespace hv1
