// The tools' output files: written whole, or the failure said with its
// reason and nothing left behind.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "whole_file/whole_file.h"

namespace hv1::tools {
namespace {

namespace fs = std::filesystem;

// Tests write_whole_file. A new file is written; an existing one is replaced through a symlink,
// and the link and the file's permissions are kept. A failure gives "cannot write <path>: <system
// reason>" and leaves no entry behind. A write cut off by a file size limit keeps the old content.
// A path that names one of the process's own descriptors is written through that descriptor. The
// helpers make a repeatable byte pattern, read a file whole, and list a folder's names sorted, so
// a leftover temporary file shows up in the comparisons of names.
std::vector<std::uint8_t> some_bytes(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
    return bytes;
}

// Reads the file as raw bytes; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> content_of(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> names_in(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorting makes the comparisons independent of the order the directory returns.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(WholeFile, WritesANewFileAndReplacesAnOldOneKeepingItsPermissionsAndLinks)
{
    const test::temp_dir folder;
    const std::vector<std::uint8_t> bytes = some_bytes(100000);
    std::string error;

    ASSERT_TRUE(write_whole_file(folder / "new.png", bytes, error)) << error;
    EXPECT_EQ(content_of(folder / "new.png"), bytes);

    // The old text is longer than the 10 new bytes, so a tail left from a write in place would
    // show in the content check.
    std::ofstream(folder / "old.png") << "an older and longer picture than the new one, by far";
    ::chmod((folder / "old.png").c_str(), 0640);
    fs::create_symlink("old.png", folder / "link.png");
    const std::vector<std::uint8_t> small = some_bytes(10);
    // The write goes through link.png: the link must stay a link, and the file it points to gets
    // the new bytes.
    ASSERT_TRUE(write_whole_file(folder / "link.png", small, error)) << error;
    EXPECT_TRUE(fs::is_symlink(folder / "link.png"));
    EXPECT_EQ(content_of(folder / "old.png"), small);
    // The 0640 set above must survive the replacement: owner read and write, group read.
    EXPECT_EQ(fs::status(folder / "old.png").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // Exactly the three names: no temporary file is left next to the target.
    EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"link.png", "new.png", "old.png"}));
}

TEST(WholeFile, AFailureNamesTheFileAndTheSystemsReason)
{
    const test::temp_dir folder;
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {"/dev/full", "No space left on device"},
        {folder / "missing/picture.png", "No such file or directory"},
        {folder.path(), "Is a directory"},
    };
    // Each message must match exactly, with the path as given followed by the system's text for
    // the error.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(write_whole_file(c.path, some_bytes(5000), error)) << c.path;
        EXPECT_EQ(error, "cannot write " + c.path + ": " + c.reason);
    }
    // A device is written in place and stays what it was.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    // None of the failed writes left a file or a temporary in the folder.
    EXPECT_TRUE(names_in(folder.path()).empty());
}

// A full disk, as the kernel reports it to a process whose files may not
// grow past a limit: the child writes what does not fit over an older file.
TEST(WholeFile, AFailedWriteLeavesTheOldFileAndNoTemporaryOne)
{
    const test::temp_dir folder;
    const std::string path = folder / "picture.png";
    std::ofstream(path) << "the old picture";

    // The limit is set in a forked child so that it binds only that process, not the test runner.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 4096 bytes is below the 10000 written, so the kernel refuses the write with "File too
        // large".
        const test::file_size_limit limit(4096);
        std::string error;
        const bool written = write_whole_file(path, some_bytes(10000), error);
        ::_exit(written ? 1 : error == "cannot write " + path + ": File too large" ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that ended by a signal, not by _exit, fails here before its code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported as written, 2: another message";

    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the old picture");
    // The old file is intact and no temporary is left beside it.
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"picture.png"});
}

// The process's own descriptors, named as /dev and /proc name them: written
// through the descriptor where it stands, never replaced.
TEST(WholeFile, APathThatNamesAnOwnDescriptorIsWrittenThroughIt)
{
    const test::temp_dir folder;
    const std::string log = folder / "app.log";
    const std::vector<std::uint8_t> bytes = some_bytes(5000);
    const struct {
        const char* what;
        std::string path; // %d: the descriptor's number
    } cases[] = {
        {"/dev/fd", "/dev/fd/%d"},
        {"/proc/self/fd", "/proc/self/fd/%d"},
        {"/proc/thread-self/fd", "/proc/thread-self/fd/%d"},
        {"a link to one", folder / "link.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(log) << "earlier";
        // O_APPEND makes a write through the descriptor land after "earlier"; if the file were
        // replaced or truncated, the expected bytes would not match.
        const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        std::string path = c.path;
        if (const auto mark = path.find("%d"); mark != std::string::npos)
            path.replace(mark, 2, std::to_string(fd));
        // create_symlink fails if the name exists, so the link from the last case is removed
        // first.
        fs::remove(folder / "link.png");
        // The link points at the current descriptor's number, which can differ from case to case.
        fs::create_symlink("/dev/fd/" + std::to_string(fd), folder / "link.png");
        std::string error;
        EXPECT_TRUE(write_whole_file(path, bytes, error)) << error;
        ::close(fd);
        std::vector<std::uint8_t> expected{'e', 'a', 'r', 'l', 'i', 'e', 'r'};
        expected.insert(expected.end(), bytes.begin(), bytes.end());
        EXPECT_EQ(content_of(log), expected);
        // Writing through the link must leave it a link.
        EXPECT_TRUE(fs::is_symlink(folder / "link.png"));
    }

    // A number no descriptor has: that is the failure, and nothing is made.
    const int closed = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(closed, 0);
    ::close(closed);
    // The number was just closed, so no descriptor has it.
    const std::string path = "/dev/fd/" + std::to_string(closed);
    std::string error;
    EXPECT_FALSE(write_whole_file(path, bytes, error));
    // The system's reason for an unknown descriptor number is "Bad file descriptor".
    EXPECT_EQ(error, "cannot write " + path + ": Bad file descriptor");
}

} // namespace
} // namespace hv1::tools
