#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hv1 {

struct captured_run {
    // The program's exit code; -1 when it was ended by a signal or when the
    // host collects its children itself and the code is lost.
    int exit_status = -1;
    std::string output; // everything it wrote to its standard output
};

// Runs program with arguments (passed as they are, never through a shell;
// program is searched in PATH unless it contains "/") and waits for it,
// reading its standard output; its standard input and error are /dev/null.
// while_waiting runs about every 25 ms until the program has closed its
// output, so that the caller's windows stay alive. Empty when the program
// cannot be found or the process cannot be made.
std::optional<captured_run> run_capturing(const std::string& program, const std::vector<std::string>& arguments,
                                          const std::function<void()>& while_waiting);

} // namespace hv1
