#include <gtest/gtest.h>

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "shared/linux/replace_file_posix.h"
#include "shared/replace_file.h"
#include "shared/linux/test_support.h"

namespace hv1 {
namespace {

// At most 1000 bytes a call: the rest is left for the next one.
ssize_t write_in_small_pieces(int fd, const void* data, std::size_t size)
{
    return ::write(fd, data, std::min<std::size_t>(size, 1000));
}

// Half of the first piece, then a full disk.
ssize_t write_half_then_fail(int fd, const void* data, std::size_t size)
{
    const ssize_t written = ::write(fd, data, size / 2);
    if (written <= 0)
        return written;
    errno = ENOSPC;
    return -1;
}

// A write that takes nothing and reports no error.
ssize_t write_nothing(int, const void*, std::size_t) { return 0; }

TEST(replace_file_test, the_file_is_replaced_only_by_a_complete_write)
{
    struct write_case {
        const char* what;
        write_call write_bytes;
        bool replaced;
        int reason; // errno after a failure
    };
    const write_case cases[] = {
        {"short writes", write_in_small_pieces, true, 0},
        {"a disk that fills up", write_half_then_fail, false, ENOSPC},
        {"a write that makes no progress", write_nothing, false, EIO},
    };
    const std::string text(100000, 'n');
    for (const auto& c : cases) {
        test::temp_dir folder;
        const std::string path = folder / "look.cube";
        test::write_file(path, "old");
        EXPECT_EQ(replace_file(path, text, c.write_bytes), c.replaced) << c.what;
        if (!c.replaced) {
            EXPECT_EQ(errno, c.reason) << c.what;
        }
        EXPECT_EQ(test::read_file(path), c.replaced ? text : "old") << c.what;
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"look.cube"}) << c.what << ": no temporary file is left";
    }
}

// A target whose path is close to the longest the system takes: the
// temporary file's name in the same folder would pass that length, so it is
// made and renamed relative to the folder.
TEST(replace_file_test, a_file_whose_path_is_near_the_longest_is_replaced)
{
    test::temp_dir base;
    const std::string name = "look.cube";
    // The folder's path as long as it may be for that name: the whole path
    // is two characters short of the limit.
    const std::size_t folder_length = PATH_MAX - 2 - 1 - name.size();
    std::string folder = base.path();
    while (folder.size() < folder_length) {
        folder += "/" + std::string(std::min<std::size_t>(200, folder_length - folder.size() - 1), 'd');
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0) << folder.size() << ": " << std::strerror(errno);
    }
    const std::string path = folder + "/" + name;
    ASSERT_EQ(path.size(), static_cast<std::size_t>(PATH_MAX - 2));
    for (const char* text : {"new", "replaced"}) {
        ASSERT_TRUE(replace_file(path, text)) << std::strerror(errno);
        EXPECT_EQ(test::read_file(path), text);
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{name});
}

} // namespace
} // namespace hv1
