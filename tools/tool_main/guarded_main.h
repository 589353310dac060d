#pragma once

#include <functional>

namespace hv1::tools {

// Runs a tool's work and returns its exit code. Where the memory runs out,
// anywhere in it, the tool says "<tool>: out of memory" on standard error
// and ends with exit_out_of_memory; any other exception that reaches here
// is named ("<tool>: <what>") and ends with exit_effect. The work writes its
// files last, so that either ends with nothing written.
int guarded_main(const char* tool, const std::function<int()>& work) noexcept;

} // namespace hv1::tools
