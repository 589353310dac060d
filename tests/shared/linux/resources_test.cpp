#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/linux/cutils_linux.h"
#include "shared/linux/test_support.h"

namespace hv1 {
namespace {

using test::bytes_of;

class resource_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::write_file(resources / "panel.png", "png bytes");
        test::write_file(resources / "lattice.v2.bin", "two dots");
        test::write_file(resources / "lut.lut", "no dot");
        test::write_file(resources / "README", "bare name");
        test::write_file(resources / "empty.bin", "");
        ::mkdir((resources / "images").c_str(), 0755);
        test::write_file(resources / "images/inner.png", "nested");
        ::mkdir((resources / "folder.bin").c_str(), 0755);
    }

    test::temp_dir resources;
    cutils_linux utils{resources.path()};
};

TEST_F(resource_test, looks_up_name_and_type_in_the_resources_folder)
{
    struct lookup {
        std::string name;
        bool found;
        std::string content;
    };
    const lookup cases[] = {
        {"panel.png", true, "png bytes"},
        {"lattice.v2.bin", true, "two dots"}, // splits at the last dot
        {"lut", true, "no dot"},              // whole name is name and type: lut.lut
        {"README", false, ""},                // looked up as README.README
        {"empty.bin", true, ""},
        {"missing.png", false, ""},
        {"images/inner.png", false, ""}, // no sub-folders
        {"folder.bin", false, ""},       // folders are not resources
        {"", false, ""},
        {"..", false, ""},
        {std::string("panel.png\0.x", 11), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> data = bytes_of("stale");
        EXPECT_EQ(utils.get_resource(c.name, data), c.found);
        EXPECT_EQ(data, bytes_of(c.content));
    }
}

TEST_F(resource_test, unreadable_resource_is_found_with_empty_data)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    ::chmod((resources / "panel.png").c_str(), 0);
    std::vector<std::uint8_t> data = bytes_of("stale");
    EXPECT_TRUE(utils.get_resource("panel.png", data));
    EXPECT_TRUE(data.empty());
}

// A caller that knows how large its resource can be gives that limit: a
// larger file is found but not read, however large, and what is not a
// regular file is no resource (a FIFO without a writer must not block).
TEST_F(resource_test, a_size_limit_leaves_larger_files_unread_and_only_regular_files_count)
{
    constexpr std::size_t limit = 9; // "png bytes"
    test::write_file(resources / "over.bin", "0123456789");
    test::write_file(resources / "huge.bin", "");
    ASSERT_EQ(::truncate((resources / "huge.bin").c_str(), off_t{1} << 41), 0); // 2 TiB, sparse
    ASSERT_EQ(::mkfifo((resources / "pipe.bin").c_str(), 0644), 0);
    struct limited {
        std::string name;
        bool found;
        std::string content;
    };
    const limited cases[] = {
        {"panel.png", true, "png bytes"}, // exactly the limit
        {"over.bin", true, ""},           // one byte more
        {"huge.bin", true, ""},
        {"pipe.bin", false, ""},
        {"folder.bin", false, ""},
        {"missing.bin", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> data = bytes_of("stale");
        EXPECT_EQ(utils.get_resource(c.name, data, limit), c.found);
        EXPECT_EQ(data, bytes_of(c.content));
    }
    // Without a limit the ten bytes are read.
    std::vector<std::uint8_t> data;
    EXPECT_TRUE(utils.get_resource("over.bin", data));
    EXPECT_EQ(data, bytes_of("0123456789"));
}

TEST(resource_without_bundle, finds_nothing)
{
    cutils_linux utils{""};
    std::vector<std::uint8_t> data = bytes_of("stale");
    EXPECT_FALSE(utils.get_resource("panel.png", data));
    EXPECT_TRUE(data.empty());
}

} // namespace
} // namespace hv1
