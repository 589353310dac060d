// ofx_render --gui under Xvfb: the editor opens on the picture as an OpenFX
// host's render opens it after "Open GUI", and closing it writes the picture
// and the LUT with the look the editor left.

#include "tests/shared/linux/fixtures/x11_test_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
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

std::string content_of(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The toolbar's Reset in the editor, then its close box, which keeps the
// edits: the picture and the LUT are both those of the default look, not
// the look the command line set before the editor opened.
TEST_F(OfxRenderGui, ThePictureAndTheLutHoldTheLookTheEditorLeft)
{
    const temp_dir folder;
    const temp_dir reference;
    const pid_t plain = start_ofx_render({"--out", reference / "graded.png", "--lut", reference / "look.cube"});
    ASSERT_NE(plain, 0);
    ASSERT_EQ(wait_for_exit(plain), 0);

    const pid_t child = start_ofx_render({"--gui", "--out", folder / "graded.png", "--lut", folder / "look.cube",
                                          "--set", "Sky Strength=60", "--set", "Master Hue=210", "--set",
                                          "Master Chroma=25"});
    ASSERT_NE(child, 0);
    const Window window = wait_for_window(user.get(), "Halvorn - Velmora", std::chrono::seconds(60));
    const Window content = window != 0 ? first_child(user.get(), window) : 0;
    EXPECT_NE(content, 0u);
    if (content == 0) {
        kill(child, SIGTERM);
        wait_for_exit(child);
        return;
    }
    XWindowAttributes attributes{};
    XGetWindowAttributes(user.get(), content, &attributes);
    // The toolbar's row: its buttons 22 points high, centred in the lower
    // half of the 64-point strip; Reset is the second from the right, right
    // edge 47 points in from the window's. Reset may be pressed more than
    // once: the first click may come before the frame takes input.
    for (int press = 0; press < 3; ++press) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        click(user.get(), content, attributes.width - 58, 48);
    }
    press_close_box(user.get(), window);
    EXPECT_EQ(wait_for_exit(child), 0);

    const std::string lut = content_of(folder / "look.cube");
    EXPECT_FALSE(lut.empty());
    EXPECT_TRUE(lut == content_of(reference / "look.cube")) << "the LUT is not the default look's";
    EXPECT_TRUE(content_of(folder / "graded.png") == content_of(reference / "graded.png"))
        << "the picture is not the default look's";
}

} // namespace
} // namespace hv1::test
