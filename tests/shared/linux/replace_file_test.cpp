#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "shared/linux/replace_file_posix.h"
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

} // namespace
} // namespace hv1
