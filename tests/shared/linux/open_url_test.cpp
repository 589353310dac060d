#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shared/linux/cutils_linux.h"
#include "shared/linux/test_support.h"
#include "shared/log.h"

namespace hv1 {
namespace {

// A stand-in for xdg-open that writes its argument count and arguments, one
// a line, to a file (renamed into place, so a reader never sees half of it).
class fake_opener_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string script = "#!/bin/sh\n"
                                   "out='" + record + "'\n"
                                   "{ echo \"$#\"; for arg in \"$@\"; do printf '%s\\n' \"$arg\"; done; } > \"$out.part\"\n"
                                   "mv \"$out.part\" \"$out\"\n";
        test::write_file(opener, script);
        ::chmod(opener.c_str(), 0755);
    }

    // The lines the opener recorded; empty when it has not run within the time limit.
    std::vector<std::string> recorded_lines() const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<std::string> lines;
        std::istringstream in(test::read_file(record));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    test::temp_dir folder;
    const std::string opener = folder / "fake-opener";
    const std::string record = folder / "record.txt";
};

TEST_F(fake_opener_test, address_arrives_as_one_literal_argument)
{
    const std::string injected = folder / "injected";
    const std::string url = "https://example.com/a b?q=\"x\"&r='y'; touch " + injected + " $(touch " + injected
        + ") `touch " + injected + "` | > <";
    // The opener is found by path, and by name in PATH.
    const test::scoped_env path("PATH", folder.path() + ":/usr/bin:/bin");
    for (const std::string& program : {opener, std::string("fake-opener")}) {
        SCOPED_TRACE(program);
        std::filesystem::remove(record);
        cutils_linux utils{"", program};
        utils.open_url(url);
        EXPECT_EQ(recorded_lines(), (std::vector<std::string>{"1", url}));
    }
    EXPECT_FALSE(std::filesystem::exists(injected));
}

TEST_F(fake_opener_test, leaves_no_child_to_collect)
{
    cutils_linux utils{"", opener};
    utils.open_url("https://example.com/");
    ASSERT_EQ(recorded_lines().size(), 2U);
    // The opener ran as a grandchild, and the go-between is collected already.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(fake_opener_test, an_address_that_reads_as_an_option_is_not_handed_over)
{
    std::vector<std::string> lines;
    set_log_sink([&](std::string_view line) { lines.emplace_back(line); });
    cutils_linux utils{"", opener};
    for (const std::string url : {"--help", "-x", "--manual"})
        utils.open_url(url);
    set_log_sink(nullptr);
    EXPECT_EQ(lines.size(), 3U);
    // The opener did not run: the next address it records is the first.
    utils.open_url("https://example.com/-x");
    EXPECT_EQ(recorded_lines(), (std::vector<std::string>{"1", "https://example.com/-x"}));
}

TEST(open_url, missing_opener_is_logged)
{
    std::vector<std::string> lines;
    set_log_sink([&](std::string_view line) { lines.emplace_back(line); });
    cutils_linux utils{"", "/nonexistent/opener"};
    utils.open_url("https://example.com/");
    set_log_sink(nullptr);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NE(lines[0].find("/nonexistent/opener"), std::string::npos);
}

} // namespace
} // namespace hv1
