#include "shared/linux/spawn_detached.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>

extern char** environ;

namespace hv1 {

namespace {

bool is_executable_file(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

// Resolved before forking: the child of a multi-threaded process may only
// make async-signal-safe calls, which rules out searching PATH there.
std::string find_program(const std::string& program)
{
    if (program.empty())
        return {};
    if (program.find('/') != std::string::npos)
        return is_executable_file(program) ? program : std::string{};

    const char* path_variable = std::getenv("PATH");
    std::string_view search = path_variable != nullptr ? path_variable : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const auto colon = search.find(':');
        const auto folder = search.substr(0, colon);
        // An empty entry means the current directory.
        std::string candidate = folder.empty() ? std::string(".") : std::string(folder);
        candidate += '/';
        candidate += program;
        if (is_executable_file(candidate))
            return candidate;
        if (colon == std::string_view::npos)
            return {};
        search.remove_prefix(colon + 1);
    }
}

exec_arguments::exec_arguments(const std::string& program, const std::vector<std::string>& arguments)
{
    strings_.reserve(arguments.size() + 1);
    strings_.push_back(program);
    strings_.insert(strings_.end(), arguments.begin(), arguments.end());
    pointers_.reserve(strings_.size() + 1);
    for (auto& text : strings_)
        pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
}

[[noreturn]] void exec_in_child(const char* path, char* const* argv)
{
    // Detach from the host's session and undo what the host's thread state
    // would otherwise pass on through exec: blocked and ignored signals and
    // every open descriptor beyond the standard three.
    ::setsid();
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    for (int signal_number = 1; signal_number < NSIG; ++signal_number)
        ::sigaction(signal_number, &default_action, nullptr);
    ::close_range(3, ~0U, 0);
    ::execve(path, argv, environ);
    ::_exit(127);
}

bool spawn_detached(const std::string& program, const std::vector<std::string>& arguments)
{
    const std::string path = find_program(program);
    if (path.empty())
        return false;

    // Everything the children need is built before fork().
    const exec_arguments argv(program, arguments);

    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // The intermediate child starts the program and leaves at once; the
        // program is then reparented and never becomes our zombie. _Fork
        // skips the atfork handlers, which may not run here.
        const pid_t grandchild = ::_Fork();
        if (grandchild == 0)
            exec_in_child(path.c_str(), argv.get());
        ::_exit(grandchild < 0 ? 1 : 0);
    }

    int status = 0;
    pid_t reaped = -1;
    do {
        reaped = ::waitpid(child, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    // ECHILD: the host reaps children itself (or ignores SIGCHLD); the
    // intermediate child has run all the same.
    if (reaped < 0)
        return errno == ECHILD;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace hv1
