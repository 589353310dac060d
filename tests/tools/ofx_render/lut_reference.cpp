#include "lut_reference.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "shared/chost.h"
#include "shared/iparameter.h"
#include "testing/hosts/ofx/test_host.h"

extern char** environ;

namespace hv1::lut_test {

std::vector<std::string> set_arguments(const look& settings)
{
    std::vector<std::string> arguments;
    for (const auto& [name, value] : settings) {
        std::ostringstream setting;
        setting << name << '=' << value;
        arguments.emplace_back("--set");
        arguments.push_back(setting.str());
    }
    return arguments;
}

command_result run_ofx_render(const std::vector<std::string>& arguments, const scratch_folder& folder)
{
    const std::string error_file = folder.file("ofx_render_errors.txt");
    std::vector<std::string> words{OFX_RENDER_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    command_result result;
    const int spawned = posix_spawn(&child, words[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return result;
    // A generous limit, only so that a command that hangs (on a FIFO, say)
    // fails the test instead of holding it up for good.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 || (ended < 0 && errno == EINTR)) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.error_output = read_text(error_file);
    return result;
}

command_result export_lut(const std::string& path, const look& settings, const scratch_folder& folder)
{
    std::vector<std::string> arguments{"--lut", path};
    const auto sets = set_arguments(settings);
    arguments.insert(arguments.end(), sets.begin(), sets.end());
    return run_ofx_render(arguments, folder);
}

std::string read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}


} // namespace hv1::lut_test
