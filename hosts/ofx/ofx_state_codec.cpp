#include "ofx_state_codec.h"

#include <sodium.h>

#include <cstring>

namespace hv1 {

namespace {

constexpr int variant = sodium_base64_VARIANT_ORIGINAL;

// The codec needs no set-up, but the library asks to be initialised once
// before any use.
void ensure_sodium()
{
    [[maybe_unused]] static const int initialised = sodium_init();
}

} // namespace

std::string encode_state_text(const std::vector<std::uint8_t>& blob)
{
    if (blob.empty())
        return {};
    ensure_sodium();
    // The encoded length counts the terminating zero.
    const std::size_t length = sodium_base64_encoded_len(blob.size(), variant);
    std::vector<char> text(length + 1, '\0');
    sodium_bin2base64(text.data(), text.size(), blob.data(), blob.size(), variant);
    return std::string(text.data());
}

std::vector<std::uint8_t> decode_state_text(const char* text)
{
    if (text == nullptr)
        return {};
    const std::size_t length = std::strlen(text);
    // Fewer than four characters hold no byte of a padded encoding.
    if (length < 4)
        return {};
    std::vector<std::uint8_t> buffer(length / 4 * 3, 0);
    ensure_sodium();
    std::size_t decoded = 0;
    // No characters ignored, no trailing rest allowed: anything but a whole
    // padded encoding that fits the buffer fails.
    if (sodium_base642bin(buffer.data(), buffer.size(), text, length, nullptr, &decoded, nullptr, variant) != 0 ||
        decoded == 0)
        return {};
    // Padding makes the buffer up to two bytes longer than what was encoded.
    buffer.resize(decoded);
    return buffer;
}

} // namespace hv1
