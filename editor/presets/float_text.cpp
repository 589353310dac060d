#include "editor/presets/float_text.h"

#include <array>
#include <charconv>

namespace hv1 {

void append_fixed6(std::string& out, float value)
{
    // to_chars formats as printf does in the "C" locale. The widest float in
    // fixed notation is FLT_MAX: 39 digits, a sign, the point and 6 decimals.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(value),
                                      std::chars_format::fixed, 6);
    out.append(buffer.data(), result.ptr);
}

std::string fixed6_text(float value)
{
    std::string text;
    append_fixed6(text, value);
    return text;
}

} // namespace hv1
