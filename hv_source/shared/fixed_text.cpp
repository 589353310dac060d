#include "shared/fixed_text.h"

#include <array>
#include <charconv>

namespace hv1 {

void append_fixed(std::string& out, float value, int decimals)
{
    // to_chars formats as printf does in the "C" locale. The widest float in
    // fixed notation is FLT_MAX: 39 digits, a sign and the point, plus the
    // decimals; a request the buffer cannot hold writes nothing.
    std::array<char, 128> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(value),
                                      std::chars_format::fixed, decimals);
    if (result.ec == std::errc())
        out.append(buffer.data(), result.ptr);
}

std::string fixed_text(float value, int decimals)
{
    std::string text;
    append_fixed(text, value, decimals);
    return text;
}

} // namespace hv1
