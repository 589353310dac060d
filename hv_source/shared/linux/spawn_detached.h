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

} // namespace hv1
