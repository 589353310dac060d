#pragma once

// The text form of the component state kept in "binaryStateParam": the state
// blob as Base64 (standard alphabet, "=" padding, no line breaks).

#include <cstdint>
#include <string>
#include <vector>

namespace hv1 {

// The blob as Base64 text; empty for an empty blob.
std::string encode_state_text(const std::vector<std::uint8_t>& blob);

// The bytes the stored text encodes, exactly. Empty when the text is null,
// empty, shorter than four characters, not padded Base64, or decodes to
// nothing.
std::vector<std::uint8_t> decode_state_text(const char* text);

} // namespace hv1
