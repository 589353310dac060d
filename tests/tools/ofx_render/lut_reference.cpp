/*
 * Starts ofx_render as a child process with posix_spawn and reports how it ended. set_arguments
 * turns a look into "--set Name=value" pairs, and export_lut puts "--lut path" before them and
 * hands them to run_ofx_render. That function builds argv and an environment filtered through the
 * run_setting, and sends the child's standard error to a file in the scratch folder. It then polls
 * the child until it ends or a five-minute deadline passes, and reads the file back with
 * read_text. The file is truncated on every run, so a result holds only the latest run's error
 * output.
 */
#include "lut_reference.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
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

// Each pair becomes two words, "--set" and "name=value", in the look's iteration order, with the
// value in the stream's default formatting: {"Sky Strength", 60} gives "--set", "Sky Strength=60".
// An empty look gives no arguments.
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

namespace {

// The test's environment without the unset names and with the set ones.
std::vector<std::string> child_environment(const run_setting& setting)
{
    // The text before the first '='; an entry without '=' is its own name.
    const auto name_of = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view name = name_of(*entry);
        const auto named = [name, &name_of](const std::string& other) { return name_of(other) == name; };
        // An inherited entry is dropped when its name is unset or set anew, so a set entry
        // replaces the test's value instead of appearing twice: "DISPLAY=" replaces an inherited
        // "DISPLAY=:0".
        if (std::none_of(setting.unset.begin(), setting.unset.end(), named) &&
            std::none_of(setting.set.begin(), setting.set.end(), named))
            entries.emplace_back(*entry);
    }
    entries.insert(entries.end(), setting.set.begin(), setting.set.end());
    return entries;
}

// The pointers point into the strings' own buffers and end with the null that argv and envp need,
// so `words` must stay alive and unchanged until posix_spawn has returned.
std::vector<char*> pointers_to(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (auto& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

command_result run_ofx_render(const std::vector<std::string>& arguments, const scratch_folder& folder,
                              const run_setting& setting)
{
    const std::string error_file = folder.file("ofx_render_errors.txt");
    std::vector<std::string> words{OFX_RENDER_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = pointers_to(words);
    std::vector<std::string> environment = child_environment(setting);
    std::vector<char*> envp = pointers_to(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened in the child as its descriptor 2, truncated, so the file holds only this run's error
    // output.
    posix_spawn_file_actions_addopen(&actions, 2, error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // With -1 the child keeps the test's own standard output.
    if (setting.standard_output >= 0)
        posix_spawn_file_actions_adddup2(&actions, setting.standard_output, 1);
    // A test may ignore SIGXFSZ (file_size_limit does); a program started
    // from a shell gets it at its default, which ends the program.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Without this flag the default set above is not applied.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    command_result result;
    // posix_spawn does not search PATH, so OFX_RENDER_PATH must name the program itself; it is
    // also the child's argv[0].
    const int spawned = posix_spawn(&child, words[0].c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // On a spawn failure the result keeps its defaults: exit_code -1, signal 0, no error output.
    if (spawned != 0)
        return result;
    // A generous limit, only so that a command that hangs (on a FIFO, say)
    // fails the test instead of holding it up for good.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 || (ended < 0 && errno == EINTR)) {
        if (std::chrono::steady_clock::now() > deadline) {
            // The blocking waitpid reaps the killed child, so the result shows signal SIGKILL and
            // exit_code -1.
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.error_output = read_text(error_file);
    return result;
}

// "x.cube" with {{"Sky Strength", 60}} runs ofx_render --lut x.cube --set "Sky Strength=60" with
// the default run_setting.
command_result export_lut(const std::string& path, const look& settings, const scratch_folder& folder)
{
    std::vector<std::string> arguments{"--lut", path};
    const auto sets = set_arguments(settings);
    arguments.insert(arguments.end(), sets.begin(), sets.end());
    return run_ofx_render(arguments, folder);
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}


} // namespace hv1::lut_test
