// ofx_render's lattice and --lut: the lattice taken through the bundle's
// render action is the engine's own, bit for bit, and the command writes it
// through the editor's writers.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <charconv>
#include <cstring>
#include <filesystem>

#include "editor/lut/lut_writers.h"
#include "lut_reference.h"
#include "ofx_render/render_job.h"

namespace hv1::lut_test {
namespace {

// std::to_chars with no format gives the shortest text that reads back as the same value, so the
// job parses exactly the number the engine is given: 60 becomes "60" and 0.1 becomes "0.1".
std::vector<tools::parameter_setting> settings_of(const look& l)
{
    std::vector<tools::parameter_setting> settings;
    for (const auto& [name, value] : l) {
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, value); // reads back exactly
        settings.push_back({name, std::string(text, written.ptr)});
    }
    return settings;
}

// The job runs in this process, not as a child. Every value in the looks used lies within its
// range, so any note fails the test; the streamed notes.front() is evaluated only when that
// expectation fails, which is when notes is not empty.
lut_argb_variable rendered_lattice(const look& l)
{
    tools::render_job job("");
    std::string error;
    lut_argb_variable lut;
    std::vector<std::string> notes;
    EXPECT_TRUE(job.apply(settings_of(l), notes, error)) << error;
    EXPECT_TRUE(notes.empty()) << notes.front();
    EXPECT_TRUE(job.lattice(lut, error)) << error;
    return lut;
}

// A look at the far ends of several ranges.
look strong_look()
{
    return {{"Master Hue", 330},        {"Master Chroma", 100},      {"Global Chroma", 100},
            {"Global Luminance", 100},  {"Highlights Chroma", 100},  {"Highlights Lightness", 5},
            {"Shadows Chroma", 100},    {"Shadows Lightness", -5},   {"Film Contrast Strength", 100},
            {"Skin Tone Strength", 100}, {"Sky Strength", 100}};
}

TEST(OfxRenderLattice, TheRenderedGridIsTheEnginesLattice)
{
    reference_effect engine;
    // The bypassed look also sets Master Chroma, so the render and the engine must agree on what
    // the bypass does to a changed setting.
    const std::pair<const char*, look> looks[] = {
        {"default", {}},
        {"graded", full_look()},
        {"strong", strong_look()},
        {"bypassed", {{"Global Bypass", 1}, {"Master Chroma", 50}}},
    };
    for (const auto& [name, l] : looks) {
        const lut_argb_variable expected = engine.lattice(l);
        const lut_argb_variable rendered = rendered_lattice(l);
        // 17 entries per edge, 17 × 17 × 17 = 4913 points.
        ASSERT_EQ(rendered.edge, 17u) << name;
        ASSERT_EQ(rendered.points.size(), expected.points.size()) << name;
        int mismatches = 0;
        for (std::size_t i = 0; i < expected.points.size(); ++i) {
            const argb_float& e = expected.points[i];
            const argb_float& r = rendered.points[i];
            const float want[3] = {e.r, e.g, e.b};
            const float got[3] = {r.r, r.g, r.b};
            // A byte comparison of r, g and b: equal floats with different bits, such as -0 and 0,
            // count as mismatches, and alpha is not compared. Only the first five mismatches of a
            // look are reported, but all of them are counted.
            if (std::memcmp(want, got, sizeof want) != 0 && ++mismatches <= 5)
                ADD_FAILURE() << name << " entry " << i << ": engine " << e.r << " " << e.g << " " << e.b
                              << ", rendered " << r.r << " " << r.g << " " << r.b;
        }
        EXPECT_EQ(mismatches, 0) << name;
    }
}

TEST(OfxRenderLut, WritesTheLookThroughTheWriters)
{
    scratch_folder folder;
    // The reference files get the same names in a folder of their own, so they do not overwrite
    // the files the command wrote.
    std::filesystem::create_directory(folder.file("reference"));
    reference_effect engine;
    const lut_argb_variable expected = engine.lattice(full_look());
    for (const char* name : {"look.cube", "look.3dl"}) {
        const command_result run = export_lut(folder.file(name), full_look(), folder);
        ASSERT_EQ(run.exit_code, 0) << run.error_output;

        const std::string reference = folder.file(std::string("reference/") + name);
        // The command's file must equal, byte for byte, what the writers make from the engine's
        // own lattice for the same look.
        ASSERT_TRUE(std::string(name).ends_with(".cube") ? write_cube_lut(expected, reference, "", "")
                                                          : write_3dl_lut(expected, reference, "", ""));
        const std::string text = read_text(folder.file(name));
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text, read_text(reference)) << name;
    }
}

TEST(OfxRenderLut, OtherEndingsAreRefused)
{
    scratch_folder folder;
    // Endings are told apart by case and only the last one counts, so "look.CUBE" and
    // "look.cube.txt" are refused. Each is refused with exit code 1, and no file is created.
    for (const char* name : {"look.png", "look.CUBE", "look", "look.cube.txt"}) {
        const command_result run = run_ofx_render({"--lut", folder.file(name), "--set", "Sky Strength=60"}, folder);
        EXPECT_EQ(run.exit_code, 1) << name;
        EXPECT_NE(run.error_output.find("--lut wants a path ending in .cube or .3dl"), std::string::npos)
            << run.error_output;
        EXPECT_FALSE(std::filesystem::exists(folder.file(name))) << name;
    }
}

TEST(OfxRenderLut, AFileThatCannotBeWrittenIsReported)
{
    scratch_folder folder;
    // Exit code 2, a failed write, is kept apart from code 1, a wrong argument.
    const command_result run = run_ofx_render({"--lut", folder.file("missing/look.cube")}, folder);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.error_output.find("cannot write the LUT file"), std::string::npos) << run.error_output;
}

TEST(OfxRenderLut, OnlyARegularFileIsWrittenAndNothingIsWaitedOn)
{
    scratch_folder folder;
    const std::string fifo = folder.file("pipe.cube");
    // Opening a FIFO for writing blocks until a reader comes. An exit code of 2 and the message
    // show the path was refused rather than waited on, which the five-minute deadline in
    // run_ofx_render would otherwise end.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<std::string> paths{fifo};
    const bool has_full_device = std::filesystem::is_character_file("/dev/full");
    // The /dev/full case runs only where that device exists. The symlink points at a character
    // device, which is also refused as not a regular file.
    if (has_full_device) {
        std::filesystem::create_symlink("/dev/full", folder.file("full.3dl"));
        paths.push_back(folder.file("full.3dl"));
    }
    for (const std::string& path : paths) {
        const command_result run = run_ofx_render({"--lut", path}, folder);
        EXPECT_EQ(run.exit_code, 2) << path;
        EXPECT_EQ(run.error_output, "ofx_render: cannot write the LUT file " + path + ": not a regular file\n");
    }
    // Both paths are left as they were, neither replaced nor removed.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    if (has_full_device) {
        EXPECT_EQ(std::filesystem::read_symlink(folder.file("full.3dl")), "/dev/full");
        EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    }
}

} // namespace
} // namespace hv1::lut_test
