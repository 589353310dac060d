/*
 * Runs real programs through run_capturing, which takes a program given by path or by name, an
 * argument list and a callback, and returns nothing when the program cannot be started, else its
 * exit status and standard output.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/linux/spawn_capture.h"

namespace hv1 {
namespace {

TEST(run_capturing, passes_arguments_as_they_are_and_reads_the_output)
{
    // The quoting, $(...) and * reach printf untouched, so no shell parses the arguments.
    const auto run = run_capturing("printf", {"%s|%s\n", "a b;$(echo x)", "*"}, {});
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->exit_status, 0);
    EXPECT_EQ(run->output, "a b;$(echo x)|*\n");
}

TEST(run_capturing, reports_the_exit_code_and_leaves_standard_error_out)
{
    const auto run = run_capturing("/bin/sh", {"-c", "echo out; echo err >&2; exit 3"}, {});
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->exit_status, 3);
    EXPECT_EQ(run->output, "out\n");
}

TEST(run_capturing, keeps_the_caller_going_while_it_waits)
{
    int turns = 0;
    // The callback is called while the 0.2 second sleep runs, so turns ends above zero.
    const auto run = run_capturing("sleep", {"0.2"}, [&] { ++turns; });
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->exit_status, 0);
    EXPECT_GT(turns, 0);
}

TEST(run_capturing, missing_program_gives_nothing)
{
    EXPECT_FALSE(run_capturing("hv-no-such-program", {}, {}).has_value());
    EXPECT_FALSE(run_capturing("/nonexistent/program", {}, {}).has_value());
}

} // namespace
} // namespace hv1
