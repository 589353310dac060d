/*
 * Encodes code points as UTF-8, steps over whole sequences by skipping continuation bytes, and
 * cleans text for display. utf8_displayable checks each sequence against the rule_for entry for
 * its lead byte and rebuilds the code point as it goes. It copies valid sequences byte for byte
 * and puts replacement_character in place of bad lead bytes, broken sequences and noncharacters.
 */
#include "shared/utf8.h"

namespace hv1 {

namespace {

bool is_continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xc0) == 0x80;
}

constexpr std::string_view replacement_character = "\xef\xbf\xbd";

bool in_range(unsigned char byte, unsigned char low, unsigned char high)
{
    return byte >= low && byte <= high;
}

// What a lead byte starts: the length of the sequence and the range of its
// second byte (the others are always 0x80..0xbf); length 0 for a byte that
// starts no sequence. The narrow second-byte ranges rule out overlong forms,
// surrogates and values beyond U+10FFFF.
struct sequence_rule {
    std::size_t length;
    unsigned char second_low;
    unsigned char second_high;
};

sequence_rule rule_for(unsigned char lead)
{
    if (lead < 0x80)
        return {1, 0, 0};
    if (in_range(lead, 0xc2, 0xdf))
        return {2, 0x80, 0xbf};
    if (lead == 0xe0)
        return {3, 0xa0, 0xbf};
    if (lead == 0xed)
        return {3, 0x80, 0x9f};
    if (in_range(lead, 0xe1, 0xef))
        return {3, 0x80, 0xbf};
    if (lead == 0xf0)
        return {4, 0x90, 0xbf};
    if (in_range(lead, 0xf1, 0xf3))
        return {4, 0x80, 0xbf};
    if (lead == 0xf4)
        return {4, 0x80, 0x8f};
    return {0, 0, 0};
}

bool is_noncharacter(std::uint32_t code_point)
{
    // The second test matches the last two code points of every plane, whose low 16 bits are
    // 0xfffe or 0xffff.
    return (code_point >= 0xfdd0 && code_point <= 0xfdef) || (code_point & 0xfffe) == 0xfffe;
}

} // namespace

std::string utf8_of(std::uint32_t code_point)
{
    std::string bytes;
    // Code points from 0x110000 up match no branch, and surrogates return early, so both give an
    // empty string.
    if (code_point < 0x80) {
        bytes += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        // Example: 0xe9 gives 0xc0 | 0x03 = 0xc3, then 0x80 | 0x29 = 0xa9.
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
    // Index 0 is returned even when it is a continuation byte, so text that starts mid-sequence
    // steps back to 0.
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

std::string utf8_displayable(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const sequence_rule rule = rule_for(lead);
        if (rule.length == 0) {
            shown += replacement_character;
            ++at;
            continue;
        }
        // The mask keeps the lead's payload bits: 0xff >> 3 = 0x1f keeps 5 bits for length 2,
        // length 3 keeps 4 bits, and length 4 keeps 3.
        std::uint32_t code_point = rule.length == 1 ? lead : lead & (0xffU >> (rule.length + 1));
        std::size_t end = at + 1;
        bool whole = true;
        for (std::size_t i = 1; i < rule.length; ++i, ++end) {
            const bool second = i == 1;
            // Only the second byte has a narrowed range; later bytes need only be continuation
            // bytes. Text that ends mid-sequence counts as broken.
            if (end >= text.size()
                || !in_range(static_cast<unsigned char>(text[end]), second ? rule.second_low : 0x80,
                             second ? rule.second_high : 0xbf)) {
                whole = false;
                break;
            }
            code_point = (code_point << 6) | (static_cast<unsigned char>(text[end]) & 0x3fU);
        }
        // A broken sequence ends before the byte that broke it, which then
        // starts the next one.
        if (whole && !is_noncharacter(code_point))
            shown.append(text.substr(at, end - at));
        else
            shown += replacement_character;
        // Example: for bytes e0 80, e0 needs a second byte in a0..bf, so 80 fails, e0 becomes one
        // replacement, and 80 then starts no sequence and becomes a second one.
        at = end;
    }
    return shown;
}

} // namespace hv1
