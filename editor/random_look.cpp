#include "editor/random_look.h"

#include <chrono>
#include <cstdint>
#include <memory>

#include "shared/cparameter_typed.h"
#include "shared/icomponent.h"
#include "shared/uid.h"

namespace hv1 {

std::uint32_t random_look_seed(const std::string& token) noexcept
{
    try {
        std::random_device device(token);
        return device();
    } catch (...) {
        // No random device (a sandbox without /dev/urandom, say): fall
        // through to the clock, which differs from one click to the next.
    }
    const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const int local = 0;
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&local));
    const std::uint64_t mixed = ticks ^ (address * 0x9e3779b97f4a7c15u);
    return static_cast<std::uint32_t>(mixed ^ (mixed >> 32));
}

void apply_random_look(icomponent_v1& component, const random_look& look)
{
    for (const random_look_row& row : look) {
        const auto parameter =
            std::dynamic_pointer_cast<cparameter_continuous_v1>(component.get_parameter(uid(row.name)));
        if (parameter)
            parameter->set_value(row.value, false);
    }
}

} // namespace hv1
