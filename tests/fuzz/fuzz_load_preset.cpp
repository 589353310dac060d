// Loads arbitrary and damaged preset files into a component; afterwards every
// parameter must still hold a valid value of its own kind, and a good preset
// must still load.

#include <cstdlib>

#include "preset_fuzz_input.h"
#include "editor/presets/preset_manager.h"
#include "shared/param_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    hv1::test::component_fixture f;
    f.open_view();
    hv1::preset_manager presets(f.component);
    const std::string text = hv1::fuzz::preset_text(data, size);
    presets.load_preset(hv1::fuzz::preset_file(text));

    for (int i = 0; i < f.component->get_parameter_count(); ++i) {
        const auto parameter = f.component->get_parameter(i);
        const hv1::param_value value = parameter->get_param_value();
        if (value.type != parameter->get_type() || !hv1::param_value_is_valid(value))
            std::abort();
    }
    if (text == hv1::fuzz::good_preset() && !presets.load_preset(hv1::fuzz::preset_file(text)))
        std::abort();
    return 0;
}
