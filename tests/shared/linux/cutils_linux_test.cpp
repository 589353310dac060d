/*
 * Checks plain queries of cutils_linux: which thread is the main one, the host name, and the fixed
 * path separator and DPI scale.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "shared/linux/cutils_linux.h"

namespace hv1 {
namespace {

TEST(cutils_linux, main_thread_is_the_process_first_thread)
{
    cutils_linux utils{""};
    // On Linux the main thread's tid equals the pid, so this assertion guards the premise of the
    // test.
    ASSERT_EQ(::gettid(), ::getpid()) << "tests run on the main thread";
    EXPECT_TRUE(utils.is_main_thread());
    bool on_other_thread = true;
    std::thread([&] { on_other_thread = utils.is_main_thread(); }).join();
    EXPECT_FALSE(on_other_thread);
}

TEST(cutils_linux, host_name_replaces_the_old_text)
{
    cutils_linux utils{""};
    std::string name = "stale";
    ASSERT_TRUE(utils.get_host_name(name));
    char expected[256] = {};
    ASSERT_EQ(::gethostname(expected, sizeof expected - 1), 0);
    EXPECT_EQ(name, expected);
}

TEST(cutils_linux, fixed_answers)
{
    cutils_linux utils{""};
    EXPECT_EQ(utils.get_path_separator(), "/");
    // Two instances return the same string object, so the separator is shared rather than held per
    // instance.
    EXPECT_EQ(&utils.get_path_separator(), &cutils_linux{"x"}.get_path_separator());
    EXPECT_EQ(utils.get_dpi_scale(), 1.0);
}

} // namespace
} // namespace hv1
