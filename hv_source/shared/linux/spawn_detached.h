#pragma once

#include <string>
#include <vector>

namespace hv1 {

// Starts program with the given arguments (argv[1...], passed as they are,
// never through a shell) and returns without waiting for it. The program is
// started as a grandchild that nobody's waitpid() needs to collect, so no
// zombie is left behind, whatever the host does with SIGCHLD.
// program is searched in PATH unless it contains "/". False when it could not
// be found or the process could not be created.
bool spawn_detached(const std::string& program, const std::vector<std::string>& arguments);

// The path of an executable program: program itself when it contains "/",
// else the first match in PATH. Empty when there is none.
std::string find_program(const std::string& program);

// The argument vector of an exec call, built before fork (the child may not
// allocate): program, then arguments, then a null pointer.
class exec_arguments {
public:
    exec_arguments(const std::string& program, const std::vector<std::string>& arguments);
    exec_arguments(const exec_arguments&) = delete;
    exec_arguments& operator=(const exec_arguments&) = delete;

    char* const* get() const { return pointers_.data(); }

private:
    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
};

// Makes the process the same way spawn_detached does, in a child that has
// forked (async-signal-safe calls only): its own session, no blocked or
// handled signals, no descriptors beyond the standard three.
[[noreturn]] void exec_in_child(const char* path, char* const* argv);

} // namespace hv1
