#pragma once

// Texts for the host's 256-byte return message.

#include <cstddef>
#include <string_view>

#include "ae_api/ae_effect.h"

namespace hv1 {

// The longest start of text that fits in max_bytes, cut before a UTF-8
// character that would not fit whole.
inline std::string_view clip_utf8(std::string_view text, std::size_t max_bytes) noexcept
{
    if (text.size() <= max_bytes)
        return text;
    std::size_t cut = max_bytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u)
        --cut;
    return text.substr(0, cut);
}

// At most 255 bytes of text, then a terminating zero.
void copy_return_message(PF_OutData& out_data, std::string_view text) noexcept;

} // namespace hv1
