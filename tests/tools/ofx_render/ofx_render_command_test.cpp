// ofx_render's command line: wrong options and values named as such, values
// beyond a parameter's range limited as a host limits them, and a picture
// that cannot be written failing the run with the file and the reason.

#include <gtest/gtest.h>

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "lut_reference.h"
#include "ofx_render/render_job.h"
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

// The start of this program's own ELF header with some of its fields changed:
// the file of a module that cannot be one.
void write_changed_elf_header(const std::string& path, std::size_t at, std::uint8_t value)
{
    std::string header = read_text("/proc/self/exe").substr(0, sizeof(Elf64_Ehdr));
    ASSERT_EQ(header.size(), sizeof(Elf64_Ehdr));
    header[at] = static_cast<char>(value);
    std::ofstream(path, std::ios::binary) << header;
}

// A bundle that is not there or is no module of this program fails the
// effect and says which; the loader's words for a module of another
// machine ("No such file or directory") would not.
TEST(OfxRenderCommand, ABundleThatIsNoModuleIsNamedAsSuch)
{
    scratch_folder folder;
    const std::string text = folder.file("text.ofx");
    std::ofstream(text) << "no module, only text\n";
    const std::string other_machine = folder.file("other_machine.ofx");
    write_changed_elf_header(other_machine, offsetof(Elf64_Ehdr, e_machine), EM_S390);
    const std::string other_class = folder.file("other_class.ofx");
    write_changed_elf_header(other_class, EI_CLASS, ELFCLASS32);
    const std::string object_file = folder.file("object_file.ofx");
    write_changed_elf_header(object_file, offsetof(Elf64_Ehdr, e_type), ET_REL);
    const struct {
        std::string bundle;
        std::string says;
    } cases[] = {
        {folder.file("missing.ofx"), "cannot read " + folder.file("missing.ofx") + ": No such file or directory"},
        {folder.path(), "cannot read " + folder.path() + ": Is a directory"},
        {text, text + " is not a shared object (no ELF header)"},
        {other_machine, other_machine + " is built for another machine"},
        {other_class, other_class + " is built for another machine"},
        {object_file, object_file + " is not a shared object (an ELF file of another type)"},
    };
    for (const auto& c : cases) {
        const command_result run = run_ofx_render({"--bundle", c.bundle, "--lut", folder.file("look.cube")}, folder);
        EXPECT_EQ(run.exit_code, 3) << c.says;
        EXPECT_EQ(run.error_output, "ofx_render: " + c.says + "\n");
        EXPECT_FALSE(fs::exists(folder.file("look.cube"))) << c.says;
    }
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
        {{"--lut", folder.file("missing/look.cube")},
         "ofx_render: cannot write the LUT file " + folder.file("missing/look.cube") + ": No such file or directory\n"},
    };
    for (const auto& c : cases) {
        const command_result run = run_ofx_render(c.arguments, folder);
        EXPECT_EQ(run.exit_code, 2) << c.says;
        expect_says(run, c.says);
    }
    EXPECT_TRUE(fs::is_character_file("/dev/full"));

    // A file-size limit, as batch systems set one, smaller than the chart's
    // PNG (about 11 KB): the program gets the limit's signal at its default,
    // as from a shell, and must fail the write rather than die of it.
    command_result full;
    {
        const test::file_size_limit limit(4096);
        full = run_ofx_render({"--out", out, "--before", kept}, folder);
    }
    EXPECT_EQ(full.signal, 0) << "ended by a signal";
    EXPECT_EQ(full.exit_code, 2);
    expect_says(full, "ofx_render: cannot write " + kept + ": File too large\n");
    EXPECT_EQ(read_text(kept), "an older picture");

    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"kept.png", "ofx_render_errors.txt"}));
}

// A path that names one of the program's own descriptors, as a shell hands
// them over (ofx_render --out /dev/stdout >> app.log): written where the
// descriptor stands, after what the file held.
TEST(OfxRenderCommand, OutputToADescriptorOfItsOwnGoesWhereTheDescriptorStands)
{
    scratch_folder folder;
    ASSERT_EQ(run_ofx_render({"--out", folder.file("reference.png")}, folder).exit_code, 0);
    const std::string picture = read_text(folder.file("reference.png"));
    ASSERT_FALSE(picture.empty());

    const std::string log = folder.file("app.log");
    const struct {
        const char* what;
        int flags;
        bool as_standard_output;
        std::string path; // %d: the descriptor's number
    } cases[] = {
        {"standard output appended to", O_APPEND, true, "/dev/stdout"},
        {"standard output after a header", O_TRUNC, true, "/dev/stdout"},
        {"standard output by number", O_APPEND, true, "/proc/self/fd/1"},
        {"another descriptor appended to", O_APPEND, false, "/dev/fd/%d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(log) << "earlier lines\n";
        const int fd = ::open(log.c_str(), O_WRONLY | c.flags);
        ASSERT_GE(fd, 0);
        std::string prefix = "earlier lines\n";
        if (c.flags == O_TRUNC) {
            prefix = "header\n";
            ASSERT_EQ(::write(fd, prefix.data(), prefix.size()), static_cast<ssize_t>(prefix.size()));
        }
        std::string path = c.path;
        if (const auto mark = path.find("%d"); mark != std::string::npos)
            path.replace(mark, 2, std::to_string(fd));
        run_setting setting;
        if (c.as_standard_output)
            setting.standard_output = fd;
        const command_result run = run_ofx_render({"--out", path}, folder, setting);
        ::close(fd);
        EXPECT_EQ(run.exit_code, 0) << run.error_output;
        EXPECT_TRUE(read_text(log) == prefix + picture) << "the file holds " << read_text(log).size() << " bytes";
    }
}

// --gui asks for the editor: where none can open, the run fails with the
// reason before anything is written.
// --gui says the editor could not make its preview only where the session
// logged a preview not made or not shown; a drag set that could not be
// made, after the full preview was handed over, is no missing preview.
TEST(OfxRenderCommand, OnlyAPreviewNotMadeOrNotShownIsReported)
{
    const struct {
        std::vector<std::string> session;
        std::optional<std::string> said;
    } cases[] = {
        {{"GUI window: open.", "even render."}, std::nullopt},
        {{"GUI window: open.", "even render.", "Preview worker: no drag set: std::bad_alloc"}, std::nullopt},
        {{"GUI window: open.", "Preview worker error: std::bad_alloc", "even render."},
         "Preview worker error: std::bad_alloc"},
        {{"GUI window: open.", "even render.", "Preview cannot be shown: out of memory."},
         "Preview cannot be shown: out of memory."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.session));
        EXPECT_EQ(tools::missing_preview_line(c.session), c.said);
    }
}

TEST(OfxRenderCommand, WhereTheEditorCannotOpenNothingIsWritten)
{
    scratch_folder folder;
    const struct {
        run_setting setting;
        std::string says;
    } cases[] = {
        {{-1, {"DISPLAY"}, {}}, "ofx_render: the editor could not open: no display (DISPLAY is not set)\n"},
        {{-1, {}, {"DISPLAY="}}, "ofx_render: the editor could not open: no display (DISPLAY is not set)\n"},
        {{-1, {}, {"DISPLAY=:4095"}},
         "ofx_render: the editor could not open: the X server of display \":4095\" cannot be reached\n"},
    };
    for (const auto& c : cases) {
        const command_result run =
            run_ofx_render({"--gui", "--out", folder.file("out.png"), "--before", folder.file("before.png"), "--lut",
                            folder.file("look.cube")},
                           folder, c.setting);
        EXPECT_EQ(run.exit_code, 4) << c.says;
        expect_says(run, c.says);
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"ofx_render_errors.txt"}) << c.says;
    }
}

} // namespace
} // namespace hv1::lut_test
