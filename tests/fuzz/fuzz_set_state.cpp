// Restores arbitrary bytes as a component state; afterwards every parameter
// must still hold a valid value of its own kind.

#include <cstdlib>
#include <cstring>
#include <vector>

#include "shared/fixtures.h"
#include "shared/param_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> blob(data, data + size);
    // Half of the inputs get a valid header so the record loop is reached.
    if (size >= 8 && (data[0] & 1)) {
        std::memcpy(blob.data(), &hv1::state_magic, 4);
        const std::int32_t count = static_cast<std::int32_t>(data[1] % 16) - 2;
        std::memcpy(blob.data() + 4, &count, 4);
    }

    hv1::test::component_fixture f;
    f.open_view();
    f.component->set_state(blob, (size & 1) != 0);
    f.component->save_state(true);
    f.component->undo();

    for (int i = 0; i < f.component->get_parameter_count(); ++i) {
        const auto parameter = f.component->get_parameter(i);
        const hv1::param_value value = parameter->get_param_value();
        if (value.type != parameter->get_type() || !hv1::param_value_is_valid(value))
            std::abort();
    }
    f.component->get_state();
    return 0;
}
