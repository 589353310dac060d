#include "shared/utf8.h"

namespace hv1 {

namespace {

bool is_continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xc0) == 0x80;
}

} // namespace

std::string utf8_of(std::uint32_t code_point)
{
    std::string bytes;
    if (code_point < 0x80) {
        bytes += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        bytes += static_cast<char>(0xc0 | (code_point >> 6));
        bytes += static_cast<char>(0x80 | (code_point & 0x3f));
    } else if (code_point < 0x10000) {
        if (code_point >= 0xd800 && code_point <= 0xdfff)
            return {};
        bytes += static_cast<char>(0xe0 | (code_point >> 12));
        bytes += static_cast<char>(0x80 | ((code_point >> 6) & 0x3f));
        bytes += static_cast<char>(0x80 | (code_point & 0x3f));
    } else if (code_point < 0x110000) {
        bytes += static_cast<char>(0xf0 | (code_point >> 18));
        bytes += static_cast<char>(0x80 | ((code_point >> 12) & 0x3f));
        bytes += static_cast<char>(0x80 | ((code_point >> 6) & 0x3f));
        bytes += static_cast<char>(0x80 | (code_point & 0x3f));
    }
    return bytes;
}

std::size_t utf8_previous(std::string_view text, std::size_t at)
{
    if (at == 0)
        return 0;
    --at;
    while (at > 0 && is_continuation(text[at]))
        --at;
    return at;
}

std::size_t utf8_next(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return at;
    ++at;
    while (at < text.size() && is_continuation(text[at]))
        ++at;
    return at;
}

} // namespace hv1
