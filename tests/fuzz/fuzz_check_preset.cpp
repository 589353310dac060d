// Checks arbitrary and damaged preset files; the test component rejects no
// state, so no file may be reported as rejected, and the check changes
// nothing.

#include <cstdlib>

#include "preset_fuzz_input.h"
#include "editor/presets/preset_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    hv1::test::component_fixture f;
    const auto before = f.component->get_state();
    hv1::preset_manager presets(f.component);
    std::string reason = "untouched";
    if (presets.check_preset(hv1::fuzz::preset_file(hv1::fuzz::preset_text(data, size)), reason))
        std::abort();
    if (f.component->get_state() != before)
        std::abort();
    return 0;
}
