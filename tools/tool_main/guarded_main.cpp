#include "tool_main/guarded_main.h"

#include <cstdio>
#include <exception>
#include <new>

#include "tool_main/exit_codes.h"

namespace hv1::tools {

int guarded_main(const char* tool, const std::function<int()>& work) noexcept
{
    // stderr is unbuffered: the message needs no memory of its own.
    try {
        return work();
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory\n", tool);
        return exit_out_of_memory;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", tool, failure.what());
    } catch (...) {
        std::fprintf(stderr, "%s: failed\n", tool);
    }
    return exit_effect;
}

} // namespace hv1::tools
