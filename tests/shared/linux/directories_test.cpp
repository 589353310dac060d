/*
 * Tests the folder operations of cutils_linux against a fresh temporary folder in each test:
 * create_dir, list_dir and get_common_directory. Each test gets its own test::temp_dir as root.
 * list_dir_test first fills it with a file, a subfolder and a symbolic link to that subfolder, so
 * each listing knows exactly which entries to expect.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/linux/cutils_linux.h"
#include "shared/linux/test_support.h"

namespace hv1 {
namespace {

using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

// Returns the permission and special bits of path, or 0 if stat fails, so a missing path never
// matches an expected mode.
mode_t permissions_of(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

bool is_dir(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

class directory_test : public ::testing::Test {
protected:
    test::temp_dir root;
    cutils_linux utils{""};
};

TEST_F(directory_test, create_dir_makes_a_folder_others_cannot_write_to)
{
    // Even with an empty umask the folder must not be world-writable.
    const test::scoped_umask no_mask(0);
    const std::string folder = root / "new";
    EXPECT_TRUE(utils.create_dir(folder));
    EXPECT_TRUE(is_dir(folder));
    // The expected 0755 also rules out group write.
    EXPECT_EQ(permissions_of(folder), 0755U);
}

TEST_F(directory_test, create_dir_leaves_an_existing_folder_alone)
{
    const std::string folder = root / "existing";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    test::write_file(folder + "/keep.txt", "kept");

    // create_dir answers false for a folder already there, and it changes neither the folder's
    // 0700 mode nor its file.
    EXPECT_FALSE(utils.create_dir(folder));
    EXPECT_EQ(permissions_of(folder), 0700U);
    EXPECT_EQ(test::read_file(folder + "/keep.txt"), "kept");
}

TEST_F(directory_test, create_dir_creates_no_parents)
{
    // create_dir makes one level only: missing/child fails and missing is not created either, and
    // an empty path fails as well.
    EXPECT_FALSE(utils.create_dir(root / "missing/child"));
    EXPECT_FALSE(is_dir(root / "missing"));
    EXPECT_FALSE(utils.create_dir(""));
}

class list_dir_test : public directory_test {
protected:
    void SetUp() override
    {
        test::write_file(root / "file.txt", "x");
        ::mkdir((root / "sub").c_str(), 0755);
        ASSERT_EQ(::symlink("sub", (root / "link").c_str()), 0); // a link counts as a file, even to a folder
    }
};

TEST_F(list_dir_test, divides_entries_into_folders_and_files)
{
    // The stale entries check that list_dir replaces the lists instead of appending to them; . and
    // .. are reported as folders.
    std::vector<std::string> dirs{"stale"};
    std::vector<std::string> files{"stale"};
    ASSERT_TRUE(utils.list_dir(root.path(), &dirs, &files, false));
    EXPECT_THAT(dirs, UnorderedElementsAre(".", "..", "sub"));
    EXPECT_THAT(files, UnorderedElementsAre("file.txt", "link"));
}

TEST_F(list_dir_test, with_path_prefixes_every_entry)
{
    std::vector<std::string> dirs;
    std::vector<std::string> files;
    ASSERT_TRUE(utils.list_dir(root.path(), &dirs, &files, true));
    const std::string prefix = root.path() + "/";
    EXPECT_THAT(dirs, UnorderedElementsAreArray({prefix + ".", prefix + "..", prefix + "sub"}));
    EXPECT_THAT(files, UnorderedElementsAreArray({prefix + "file.txt", prefix + "link"}));
}

TEST_F(list_dir_test, one_list_is_enough)
{
    std::vector<std::string> files;
    ASSERT_TRUE(utils.list_dir(root.path(), nullptr, &files, false));
    EXPECT_THAT(files, UnorderedElementsAre("file.txt", "link"));

    std::vector<std::string> dirs;
    ASSERT_TRUE(utils.list_dir(root.path(), &dirs, nullptr, false));
    EXPECT_THAT(dirs, UnorderedElementsAre(".", "..", "sub"));
}

TEST_F(list_dir_test, fails_without_lists_or_folder)
{
    // Passing neither list is a failure, even for a folder that exists.
    EXPECT_FALSE(utils.list_dir(root.path(), nullptr, nullptr, false));

    std::vector<std::string> dirs{"stale"};
    std::vector<std::string> files{"stale"};
    EXPECT_FALSE(utils.list_dir("", &dirs, &files, false));
    // The lists are emptied before the folder is opened.
    for (const std::string& path : {root / "missing", root / "file.txt"}) {
        SCOPED_TRACE(path);
        dirs = {"stale"};
        files = {"stale"};
        EXPECT_FALSE(utils.list_dir(path, &dirs, &files, false));
        EXPECT_TRUE(dirs.empty());
        EXPECT_TRUE(files.empty());
    }
}

TEST_F(directory_test, common_directory_is_made_in_the_home_folder)
{
    // With or without a trailing slash in HOME, the result is root plus a single slash and the
    // folder name, and that folder exists after the call.
    for (const std::string& home : {root.path(), root.path() + "/"}) {
        SCOPED_TRACE(home);
        const test::scoped_env env("HOME", home);
        const std::string folder = utils.get_common_directory();
        EXPECT_EQ(folder, root.path() + "/Halvorn");
        EXPECT_TRUE(is_dir(folder));
    }
}

} // namespace
} // namespace hv1
