/*
 * Tests the text form of an effect's state. encode_state_text turns a state blob into padded
 * standard Base64. decode_state_text turns it back, and gives an empty vector for any text not in
 * exactly that form. Round trips use real effects: get_state produces the blob, set_state applies
 * the decoded bytes, and a second effect shows the values arrived. Text that decodes but holds no
 * valid blob is left to set_state, which is expected to refuse it or apply only the records that
 * fit in the bytes.
 */
#include "ofx_state_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/velmora.h"
#include "ofx_host_interface.h"
#include "shared/component_state.h"

namespace hv1 {
namespace {

std::shared_ptr<velmora> make_effect()
{
    auto effect = std::make_shared<velmora>();
    effect->initialize(std::make_shared<ofx_host_interface>(effect));
    return effect;
}

float value_of(velmora& effect, const char* name)
{
    // Reads the float member of the value union, so it suits continuous parameters.
    return effect.get_parameter(std::string(name))->get_param_value().value.f;
}

void set_value(velmora& effect, const char* name, float v)
{
    // The named parameter must exist and be continuous, since the cast result is used without a
    // check.
    std::dynamic_pointer_cast<cparameter_continuous_v1>(effect.get_parameter(std::string(name)))->set_value(v, false);
}

TEST(OfxStateCodec, EffectStateIs2124CharactersOf1592Bytes)
{
    const auto effect = make_effect();
    set_value(*effect, "Master Hue", 123.5f);
    set_value(*effect, "Protect Skin Tones", 42.0f);
    const std::vector<std::uint8_t> blob = effect->get_state();
    // 1592 bytes is the 8-byte header plus 33 records of 48 bytes.
    ASSERT_EQ(blob.size(), 1592u);

    const std::string text = encode_state_text(blob);
    // Base64 writes 4 characters per 3 bytes. 1592 bytes are 530 full groups with 2 bytes left
    // over, so 531 groups give 2124 characters, and the 2-byte tail takes a single '=' at the end.
    EXPECT_EQ(text.size(), 2124u);
    EXPECT_EQ(text.back(), '=');
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);

    const std::vector<std::uint8_t> decoded = decode_state_text(text.c_str());
    EXPECT_EQ(decoded, blob);

    const auto restored = make_effect();
    ASSERT_TRUE(restored->set_state(decoded, true));
    EXPECT_EQ(value_of(*restored, "Master Hue"), 123.5f);
    EXPECT_EQ(value_of(*restored, "Protect Skin Tones"), 42.0f);
    // Re-encoding the restored effect must give the same bytes, so no record in the blob went
    // unapplied.
    EXPECT_EQ(restored->get_state(), blob);
}

TEST(OfxStateCodec, EmptyBlobIsEmptyText)
{
    EXPECT_EQ(encode_state_text({}), "");
    // Four bytes are one full group plus one lone byte, which is padded with two '='.
    EXPECT_EQ(encode_state_text({'a', 'b', 'c', 'd'}), "YWJjZA==");
}

// Padding stands for no byte: a text decodes to exactly the bytes it encodes.
TEST(OfxStateCodec, PaddedTextDecodesToExactlyTheEncodedBytes)
{
    struct decoding {
        const char* text;
        std::vector<std::uint8_t> bytes;
    };
    const decoding cases[] = {
        {"QQ==", {'A'}},
        {"QUI=", {'A', 'B'}},
        {"QUJD", {'A', 'B', 'C'}},
        {"QUJDRA==", {'A', 'B', 'C', 'D'}},
        {"AAA=", {0, 0}},
        {"AA==", {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decode_state_text(c.text), c.bytes);
    }
}

TEST(OfxStateCodec, TextsThatAreNoPaddedBase64DecodeToNothing)
{
    // A valid full-length encoding, so the cut and line-break cases each differ from good text by
    // a single change.
    const std::string good = encode_state_text(make_effect()->get_state());
    struct bad_case {
        const char* name;
        std::string text;
    };
    const std::vector<bad_case> cases = {
        {"empty", ""},
        {"shorter than four characters", "QUI"},
        {"not Base64", "!!!!"},
        {"missing padding", "YWJjZA"},
        {"one character cut", good.substr(0, good.size() - 1)},
        {"line break inside", good.substr(0, 76) + "\n" + good.substr(76)},
        {"url-safe alphabet", "-_-_"},
        {"padding in the middle", "YQ==YWJj"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(decode_state_text(c.text.c_str()).empty());
    }
    // A null pointer is treated as no text.
    EXPECT_TRUE(decode_state_text(nullptr).empty());
}

// Texts that decode but hold no usable blob: the component keeps its
// defaults, and nothing is read beyond the decoded bytes.
TEST(OfxStateCodec, DecodedGarbageLeavesDefaultsOrAppliesOnlyCompleteRecords)
{
    const auto source = make_effect();
    // Every parameter from index 1 on is set to 1.0, away from its 0.0 default, so an applied
    // record shows up as a changed value.
    for (int i = 1; i < source->get_parameter_count(); ++i)
        std::dynamic_pointer_cast<cparameter_continuous_v1>(source->get_parameter(i))->set_value(1.0f, false);
    const std::vector<std::uint8_t> blob = source->get_state();
    const std::string whole = encode_state_text(blob);

    // No magic: rejected outright.
    {
        const auto effect = make_effect();
        const auto defaults = effect->get_state();
        // These 8 bytes decode without trouble, so the refusal must come from set_state, which
        // leaves the defaults in place.
        const std::string text = encode_state_text({'x', 'x', 'x', 'x', 1, 0, 0, 0});
        const std::vector<std::uint8_t> decoded = decode_state_text(text.c_str());
        ASSERT_FALSE(decoded.empty());
        EXPECT_FALSE(effect->set_state(decoded, true));
        EXPECT_EQ(effect->get_state(), defaults);
    }
    // A whole encoding of fewer bytes than the count says (the last four
    // characters cut: 1590 bytes, 32 complete records of 33).
    {
        const auto effect = make_effect();
        // 2120 characters are 530 groups, or 1590 bytes. After the 8-byte header that leaves 1582
        // bytes: 32 records of 48 and 46 bytes of the 33rd, which is not read.
        const std::vector<std::uint8_t> decoded = decode_state_text(whole.substr(0, whole.size() - 4).c_str());
        ASSERT_EQ(decoded.size(), 1590u);
        EXPECT_TRUE(effect->set_state(decoded, true));
        const int last = effect->get_parameter_count() - 1;
        for (int i = 1; i < last; ++i)
            EXPECT_EQ(effect->get_parameter(i)->get_param_value().value.f, 1.0f) << i;
        // The cut record belongs to the last parameter, so it keeps its default of 0.
        EXPECT_EQ(effect->get_parameter(last)->get_param_value().value.f, 0.0f);
    }
    // A count far beyond the bytes: only the two records present are applied.
    {
        std::vector<std::uint8_t> short_blob(blob.begin(), blob.begin() + state_header_size + 2 * state_record_size);
        const std::int32_t count = 1000;
        // Offset 4 holds the record count, right after the 4-byte magic.
        std::memcpy(short_blob.data() + 4, &count, 4);
        const auto effect = make_effect();
        const std::vector<std::uint8_t> decoded = decode_state_text(encode_state_text(short_blob).c_str());
        EXPECT_TRUE(effect->set_state(decoded, true));
        EXPECT_EQ(effect->get_parameter(1)->get_param_value().value.f, 1.0f);
        EXPECT_EQ(effect->get_parameter(2)->get_param_value().value.f, 0.0f);
    }
}

} // namespace
} // namespace hv1
