#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hv1 {

// The UTF-8 bytes of a character; nothing for surrogates and values beyond
// Unicode.
std::string utf8_of(std::uint32_t code_point);

// Stepping over whole characters of UTF-8 text from the byte offset at (a
// character boundary): where the character before it starts (0 at the
// start), and where the one after it ends (text.size() at the end). A stray
// continuation byte counts as part of the character before it.
std::size_t utf8_previous(std::string_view text, std::size_t at);
std::size_t utf8_next(std::string_view text, std::size_t at);

// The text as a text renderer takes it: valid UTF-8 without noncharacters
// (U+FDD0..U+FDEF, and U+FFFE and U+FFFF of every plane), which cairo
// refuses as well. Each maximal part of an ill-formed sequence, and each
// noncharacter, becomes one U+FFFD; valid text comes back unchanged.
std::string utf8_displayable(std::string_view text);

} // namespace hv1
