/*
 * Tests the X11 file selector's helpers and its modal run. zenityArguments and kdialogArguments
 * turn a FileSelectorRequest and a parent window id into each desktop dialog's command line,
 * parseSelection splits a dialog's printed answer into paths, and resolveTypedPath makes a typed
 * path absolute. The desktop_dialogs fixture puts shell scripts named zenity and kdialog in a PATH
 * of their own, so runModal runs them; each script records its arguments and answers with a chosen
 * output and exit code. Those runs show zenity is asked first and that kdialog is tried after
 * zenity exits with 255 but not after it exits with 1.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "gui/linux/x11_file_selector.h"
#include "shared/linux/test_support.h"

namespace VSTGUI::X11 {
namespace {

// The request of the LUT export: a save dialog with two types.
FileSelectorRequest lut_export()
{
    FileSelectorRequest request;
    request.style = CNewFileSelector::kSelectSaveFile;
    request.title = "Export LUT";
    request.extensions = {CFileExtension("Cube LUT", "cube"), CFileExtension("3DL LUT", "3dl")};
    // The default extension's filter comes first in both argument lists; here it is already the
    // first type, so the filters keep their declared order.
    request.defaultExtension = CFileExtension("Cube LUT", "cube");
    return request;
}

TEST(fileSelectorArguments, lut_export_for_each_desktop_dialog)
{
    // With parent 0 no attach option appears; zenity gets a "name | *.ext" filter per type, and
    // kdialog gets "." as its start plus one newline-joined "*.ext|name" filter string.
    EXPECT_EQ(zenityArguments(lut_export(), 0),
              (std::vector<std::string>{"--file-selection", "--save", "--title=Export LUT",
                                        "--file-filter=Cube LUT | *.cube", "--file-filter=3DL LUT | *.3dl"}));
    EXPECT_EQ(kdialogArguments(lut_export(), 0),
              (std::vector<std::string>{"--title", "Export LUT", "--getsavefilename", ".",
                                        "*.cube|Cube LUT\n*.3dl|3DL LUT"}));
}

TEST(fileSelectorArguments, start_folder_name_parent_and_styles)
{
    FileSelectorRequest request = lut_export();
    request.initialDirectory = "/home/u/Looks";
    request.defaultSaveName = "warm.3dl";
    request.defaultExtension = CFileExtension("3DL LUT", "3dl");
    // A non-zero parent adds an attach option, the folder and save name are joined with "/", and
    // the 3DL filter moves to the front because it is now the default extension.
    EXPECT_EQ(zenityArguments(request, 4194305),
              (std::vector<std::string>{"--file-selection", "--save", "--title=Export LUT",
                                        "--filename=/home/u/Looks/warm.3dl", "--file-filter=3DL LUT | *.3dl",
                                        "--file-filter=Cube LUT | *.cube", "--attach=4194305"}));
    EXPECT_EQ(kdialogArguments(request, 4194305),
              (std::vector<std::string>{"--title", "Export LUT", "--attach", "4194305", "--getsavefilename",
                                        "/home/u/Looks/warm.3dl", "*.3dl|3DL LUT\n*.cube|Cube LUT"}));

    FileSelectorRequest open;
    open.allowMultiFileSelection = true;
    open.initialDirectory = "/data/";
    // A default request is an open dialog; many files make zenity separate paths with newlines
    // (the form parseSelection reads) and make kdialog print one path per line; the folder alone
    // is the start path.
    EXPECT_EQ(zenityArguments(open, 0), (std::vector<std::string>{"--file-selection", "--multiple",
                                                                  "--separator=\n", "--filename=/data/"}));
    EXPECT_EQ(kdialogArguments(open, 0), (std::vector<std::string>{"--multiple", "--separate-output",
                                                                   "--getopenfilename", "/data/"}));
    FileSelectorRequest folder;
    folder.style = CNewFileSelector::kSelectDirectory;
    // For a directory the multiple flag is dropped by both builders; with no folder kdialog still
    // needs "." as its start.
    folder.allowMultiFileSelection = true; // only files can be many
    EXPECT_EQ(zenityArguments(folder, 0), (std::vector<std::string>{"--file-selection", "--directory"}));
    EXPECT_EQ(kdialogArguments(folder, 0), (std::vector<std::string>{"--getexistingdirectory", "."}));
}

// A start path that begins with "-" (a relative folder, or a file name
// alone) reaches kdialog as a path, never as an option; zenity takes it as
// the value of its own option anyway.
TEST(fileSelectorArguments, start_path_that_looks_like_an_option)
{
    struct start_case {
        const char* folder;
        const char* name;
        const char* kdialog_start;
        const char* zenity_filename;
    };
    // A relative start path gets "./" in front for kdialog (empty folder and "-rf.cube" give
    // "./-rf.cube"), while an absolute one such as "/home/-u/-a.cube" is passed as it stands;
    // zenity's value never gets the prefix.
    const start_case cases[] = {
        {"", "-rf.cube", "./-rf.cube", "--filename=-rf.cube"},
        {"--help", "a.cube", "./--help/a.cube", "--filename=--help/a.cube"},
        {"/home/-u", "-a.cube", "/home/-u/-a.cube", "--filename=/home/-u/-a.cube"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kdialog_start);
        FileSelectorRequest request;
        request.initialDirectory = c.folder;
        request.defaultSaveName = c.name;
        EXPECT_EQ(kdialogArguments(request, 0), (std::vector<std::string>{"--getopenfilename", c.kdialog_start}));
        EXPECT_EQ(zenityArguments(request, 0), (std::vector<std::string>{"--file-selection", c.zenity_filename}));
    }
}

TEST(parseSelection, one_path_per_line)
{
    // A trailing "\r" is cut from each line and empty lines are dropped, so a lone newline yields
    // no path.
    EXPECT_EQ(parseSelection("/tmp/a b.cube\n"), std::vector<UTF8String>{"/tmp/a b.cube"});
    EXPECT_EQ(parseSelection("/x\r\n/y\n\n"), (std::vector<UTF8String>{"/x", "/y"}));
    EXPECT_TRUE(parseSelection("\n").empty());
}

TEST(resolveTypedPath, home_relative_and_absolute)
{
    // HOME is set because "~" expands from it; the second argument is the base for relative paths,
    // ignored for absolute ones, joined without a doubled slash, and when empty the relative path
    // comes back unchanged.
    const hv1::test::scoped_env home("HOME", std::string("/home/u"));
    EXPECT_EQ(resolveTypedPath("/tmp/a.cube", "/home/u"), "/tmp/a.cube");
    EXPECT_EQ(resolveTypedPath("~/a.cube", "/elsewhere"), "/home/u/a.cube");
    EXPECT_EQ(resolveTypedPath("~", "/elsewhere"), "/home/u");
    EXPECT_EQ(resolveTypedPath("looks/a.cube", "/data"), "/data/looks/a.cube");
    EXPECT_EQ(resolveTypedPath("a.cube", "/data/"), "/data/a.cube");
    EXPECT_EQ(resolveTypedPath("a.cube", ""), "a.cube");
}

// Stand-ins for the desktop dialogs in a PATH of their own: each records its
// arguments and answers as told. Without an X server our own dialog cannot
// show, so whatever the stand-ins leave open ends as a cancel.
class desktop_dialogs : public ::testing::Test {
protected:
    // exit: the program's exit code; output: what it prints.
    void install(const std::string& program, int exit, const std::string& output)
    {
        const std::string record = folder / (program + ".args");
        // Each argument is printed with a "--" line after it, so arguments holding newlines, like
        // the separator or kdialog's filter list, stay whole; output is printed without an added
        // newline; output and record are placed inside single quotes, so neither may contain one.
        const std::string script = "#!/bin/sh\n"
                                   "for a in \"$@\"; do printf '%s\\n--\\n' \"$a\"; done > '" + record + "'\n"
                                   "printf '%s' '" + output + "'\n"
                                   "exit " + std::to_string(exit) + "\n";
        // The script must be executable, or the PATH lookup would not run it.
        hv1::test::write_file(folder / program, script);
        ::chmod((folder / program).c_str(), 0755);
    }

    // Gives nullopt when the program never ran (no record file), which differs from having run
    // with no arguments (an empty vector).
    std::optional<std::vector<std::string>> arguments_of(const std::string& program) const
    {
        const std::string path = folder / (program + ".args");
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0)
            return std::nullopt;
        const std::string text = hv1::test::read_file(path);
        std::vector<std::string> arguments;
        // Each argument ends with the four-character separator, so text up to it is one argument
        // and the scan resumes just past it; "a\n--\nb\n--\n" gives {"a", "b"}.
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t stop = text.find("\n--\n", at);
            arguments.push_back(text.substr(at, stop - at));
            at = stop + 4;
        }
        return arguments;
    }

    // Each run uses a fresh FileSelector on the LUT export request and returns runModal's result.
    bool run(FileSelectorAnswer& answer)
    {
        FileSelector selector;
        return selector.runModal(lut_export(), answer);
    }

    hv1::test::temp_dir folder;
    // Declared after folder because members start in declaration order and this one reads
    // folder.path(); DISPLAY is removed so no X window can be made.
    const hv1::test::scoped_env path{"PATH", folder.path()};
    const hv1::test::scoped_env no_display{"DISPLAY", std::nullopt};
};

TEST_F(desktop_dialogs, zenity_answer_is_the_chosen_file)
{
    install("zenity", 0, "/tmp/my look.cube\n");
    install("kdialog", 0, "/tmp/other.cube\n");
    FileSelectorAnswer answer;
    ASSERT_TRUE(run(answer));
    // The trailing newline is gone from the answer, and the parent id is 0 since no window exists.
    EXPECT_EQ(answer.files, std::vector<UTF8String>{"/tmp/my look.cube"});
    EXPECT_TRUE(answer.selectedFileType.empty());
    EXPECT_EQ(arguments_of("zenity"), zenityArguments(lut_export(), 0));
    EXPECT_FALSE(arguments_of("kdialog").has_value());
}

TEST_F(desktop_dialogs, cancel_in_zenity_is_a_cancel)
{
    // Exit code 1 counts as the user's cancel, so kdialog is not tried even though it would
    // answer.
    install("zenity", 1, "");
    install("kdialog", 0, "/tmp/other.cube\n");
    FileSelectorAnswer answer;
    EXPECT_FALSE(run(answer));
    EXPECT_TRUE(answer.files.empty());
    EXPECT_FALSE(arguments_of("kdialog").has_value());
}

TEST_F(desktop_dialogs, kdialog_takes_over_when_zenity_cannot_show)
{
    // Exit code 255 makes the selector fall back to kdialog, which gets its arguments with parent
    // 0.
    install("zenity", 255, "");
    install("kdialog", 0, "/tmp/k.3dl\n");
    FileSelectorAnswer answer;
    ASSERT_TRUE(run(answer));
    EXPECT_EQ(answer.files, std::vector<UTF8String>{"/tmp/k.3dl"});
    EXPECT_EQ(arguments_of("kdialog"), kdialogArguments(lut_export(), 0));
}

TEST_F(desktop_dialogs, nothing_to_ask_is_a_cancel)
{
    FileSelectorAnswer answer;
    // With neither program in PATH there is nothing to run, so the run reports false.
    EXPECT_FALSE(run(answer));
    install("kdialog", 0, "\n"); // an empty answer chooses nothing
    EXPECT_FALSE(run(answer));
}

} // namespace
} // namespace VSTGUI::X11
