// Parses arbitrary text into every kind of parameter value; whatever is
// accepted must format back and be settable without leaving the range.

#include <cstdlib>
#include <string>

#include "shared/fixtures.h"
#include "shared/param_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    hv1::test::component_fixture f;
    for (int i = 0; i < f.component->get_parameter_count(); ++i) {
        const auto parameter = f.component->get_parameter(i);
        hv1::param_value record = parameter->get_param_value();
        if (!parameter->get_value_from_string(text, record))
            continue;
        std::string back;
        parameter->get_string_from_value(record, back, 6);
        parameter->set_param_value(record, false);
        if (!hv1::param_value_is_valid(parameter->get_param_value()))
            std::abort();
    }
    return 0;
}
