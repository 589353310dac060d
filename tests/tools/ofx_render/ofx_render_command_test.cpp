// ofx_render's command line: wrong options and values named as such, values
// beyond a parameter's range limited as a host limits them, and a picture
// that cannot be written failing the run with the file and the reason.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lut_reference.h"
#include "support/file_size_limit.h"

namespace hv1::lut_test {
namespace {

namespace fs = std::filesystem;

void expect_says(const command_result& run, const std::string& text)
{
    EXPECT_NE(run.error_output.find(text), std::string::npos) << "expected: " << text << "\nsaid: " << run.error_output;
}

TEST(OfxRenderCommand, WrongOptionsAndValuesAreNamed)
{
    scratch_folder folder;
    const std::string out = folder.file("out.png");
    const struct {
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {{"--frobnicate"}, "ofx_render: unknown option --frobnicate\n"},
        {{"--frobnicate", "x", "--out", out}, "ofx_render: unknown option --frobnicate\n"},
        {{"--out"}, "ofx_render: --out needs a value\n"},
        {{"--out", out, "--set", "Master Hue"}, "ofx_render: --set wants \"Name=value\", not \"Master Hue\"\n"},
        {{"--out", out, "--set", "Master Hue=on"}, "ofx_render: \"Master Hue\" takes a number, not \"on\"\n"},
        {{"--out", out, "--set", "Master Hue=nan"}, "ofx_render: \"Master Hue\" takes a number, not \"nan\"\n"},
        {{"--out", out, "--set", "Global Bypass=2"}, "ofx_render: \"Global Bypass\" takes on or off, not \"2\"\n"},
        {{"--out", out, "--set", "Sky=60"}, "ofx_render: the effect has no parameter \"Sky\""},
    };
    for (const auto& c : cases) {
        const command_result run = run_ofx_render(c.arguments, folder);
        EXPECT_EQ(run.exit_code, 1) << c.says;
        expect_says(run, c.says);
        EXPECT_FALSE(fs::exists(out)) << c.says;
    }
}

TEST(OfxRenderCommand, AValueBeyondItsRangeIsLimitedWithAWarning)
{
    scratch_folder folder;
    const command_result beyond = run_ofx_render(
        {"--out", folder.file("beyond.png"), "--set", "Master Chroma=100.0000001", "--set", "Sky Strength=-inf",
         "--set", "Global Bypass=off"},
        folder);
    ASSERT_EQ(beyond.exit_code, 0) << beyond.error_output;
    expect_says(beyond, "ofx_render: \"Master Chroma\" goes from 0 to 100: 100.0000001 is set as 100\n");
    expect_says(beyond, "ofx_render: \"Sky Strength\" goes from 0 to 100: -inf is set as 0\n");

    const command_result limits = run_ofx_render(
        {"--out", folder.file("limits.png"), "--set", "Master Chroma=100", "--set", "Sky Strength=0"}, folder);
    ASSERT_EQ(limits.exit_code, 0) << limits.error_output;
    EXPECT_EQ(limits.error_output, "");
    EXPECT_EQ(read_text(folder.file("beyond.png")), read_text(folder.file("limits.png")));
}

TEST(OfxRenderCommand, APictureThatCannotBeWrittenFailsTheRunAndLeavesNothing)
{
    scratch_folder folder;
    const std::string out = folder.file("out.png");
    const std::string kept = folder.file("kept.png");
    std::ofstream(kept) << "an older picture";

    const struct {
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {{"--out", "/dev/full"}, "ofx_render: cannot write /dev/full: No space left on device\n"},
        {{"--before", "/dev/full", "--out", out}, "ofx_render: cannot write /dev/full: No space left on device\n"},
        {{"--out", folder.file("missing/out.png")},
         "ofx_render: cannot write " + folder.file("missing/out.png") + ": No such file or directory\n"},
        {{"--out", folder.path()}, "ofx_render: cannot write " + folder.path() + ": Is a directory\n"},
    };
    for (const auto& c : cases) {
        const command_result run = run_ofx_render(c.arguments, folder);
        EXPECT_EQ(run.exit_code, 2) << c.says;
        expect_says(run, c.says);
    }
    EXPECT_TRUE(fs::is_character_file("/dev/full"));

    // A disk too full for the picture: the chart's PNG is about 11 KB.
    command_result full;
    {
        const test::file_size_limit limit(4096); // the programs it starts write as on a full disk
        full = run_ofx_render({"--out", out, "--before", kept}, folder);
    }
    EXPECT_EQ(full.exit_code, 2);
    expect_says(full, "ofx_render: cannot write " + kept + ": File too large\n");
    EXPECT_EQ(read_text(kept), "an older picture");

    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"kept.png", "ofx_render_errors.txt"}));
}

} // namespace
} // namespace hv1::lut_test
