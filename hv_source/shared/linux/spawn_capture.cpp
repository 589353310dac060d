/*
 * Finds the program and builds its arguments before forking, then runs it with standard output on
 * a pipe and standard input and error on /dev/null. The parent polls the pipe, appends what it
 * reads to the result and calls while_waiting on every turn until the output reaches end of file
 * or polling fails. Only then does it reap the child and record its exit code.
 */
#include "shared/linux/spawn_capture.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "shared/linux/spawn_detached.h"
#include "shared/linux/unique_fd.h"

namespace hv1 {

std::optional<captured_run> run_capturing(const std::string& program, const std::vector<std::string>& arguments,
                                          const std::function<void()>& while_waiting)
{
    const std::string path = find_program(program);
    if (path.empty())
        return std::nullopt;

    // Everything the child needs is made before fork().
    const exec_arguments argv(program, arguments);
    std::array<int, 2> ends{-1, -1};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0)
        return std::nullopt;
    unique_fd reading(ends[0]);
    unique_fd writing(ends[1]);
    const unique_fd nothing(::open("/dev/null", O_RDWR | O_CLOEXEC));
    if (nothing.get() < 0)
        return std::nullopt;

    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    // dup2 leaves the copies without close-on-exec, so the pipe's write end survives exec as
    // standard output while the originals close.
    if (child == 0) {
        ::dup2(nothing.get(), STDIN_FILENO);
        ::dup2(writing.get(), STDOUT_FILENO);
        ::dup2(nothing.get(), STDERR_FILENO);
        exec_in_child(path.c_str(), argv.get());
    }
    // Without closing the parent's write end, read would never return 0 and the loop would not
    // end.
    writing.reset();

    captured_run run;
    std::array<char, 4096> buffer{};
    while (true) {
        pollfd output{reading.get(), POLLIN, 0};
        // The 25 ms timeout lets while_waiting run even while the program writes nothing.
        const int ready = ::poll(&output, 1, 25);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0) {
            const ssize_t got = ::read(reading.get(), buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break; // closed: the program is done with us
            run.output.append(buffer.data(), static_cast<std::size_t>(got));
        }
        if (while_waiting)
            while_waiting();
    }

    int status = 0;
    pid_t reaped = -1;
    do {
        reaped = ::waitpid(child, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    // A failed waitpid or a death by signal leaves exit_status at -1.
    if (reaped == child && WIFEXITED(status))
        run.exit_status = WEXITSTATUS(status);
    return run;
}

} // namespace hv1
