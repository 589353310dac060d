// ofx_render --gui under Xvfb: the editor opens on the picture as an OpenFX
// host's render opens it after "Open GUI", and closing it writes the picture.

#include "tests/shared/linux/fixtures/x11_test_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/png_io.h"
#include "support/temp_dir.h"

extern char** environ;

namespace hv1::test {
namespace {

class OfxRenderGui : public x11_user_test {};

// Starts ofx_render with arguments; its pid, 0 when it did not start.
pid_t start_ofx_render(std::vector<std::string> words)
{
    words.insert(words.begin(), OFX_RENDER_PATH);
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    return posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? child : 0;
}

int wait_for_exit(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(OfxRenderGui, TheEditorOpensOnThePictureAndClosingItWritesTheResult)
{
    const temp_dir folder;
    const std::string out = folder.path() + "/graded.png";
    const pid_t child = start_ofx_render({"--gui", "--out", out, "--set", "Sky Strength=60"});
    ASSERT_NE(child, 0);
    const Window window = wait_for_window(user.get(), "Halvorn - Velmora", std::chrono::seconds(60));
    EXPECT_NE(window, 0u);
    if (window != 0)
        press_close_box(user.get(), window);
    else
        kill(child, SIGTERM);
    EXPECT_EQ(wait_for_exit(child), 0);

    chart::png_samples written;
    std::string error;
    ASSERT_TRUE(chart::read_png_samples(out, written, error)) << error;
    EXPECT_GT(written.width, 0u);
    EXPECT_EQ(written.bit_depth, 8);
}

} // namespace
} // namespace hv1::test
