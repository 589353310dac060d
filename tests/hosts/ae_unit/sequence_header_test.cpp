/*
 * Checks the 16-byte header at the front of sequence data: the magic, a signed 32-bit state size
 * and a 64-bit instance id, with both numbers stored little-endian. Reading through a span returns
 * nothing for buffers shorter than 16 bytes, while reading through a raw pointer returns the
 * header directly. sequence_state_fits decides whether a handle is large enough for the state the
 * header announces.
 */
#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "hosts/ae/sequence_header.h"

namespace hv1 {
namespace {

TEST(AeSequenceHeader, WritesMagicSizeAndIdLittleEndian)
{
    std::array<std::uint8_t, 16> bytes{};
    write_sequence_header(bytes.data(), {sequence_magic, 1592, 0x0102030405060708ull});
    // The size 1592 is 0x0638, stored low byte first as 0x38 0x06 0 0; the id's bytes follow in
    // reverse order.
    const std::array<std::uint8_t, 16> expected = {'1', 'x', 'e', 'a', 0x38, 0x06, 0, 0,
                                                   8,   7,   6,   5,   4,    3,    2, 1};
    EXPECT_EQ(bytes, expected);

    const auto header = read_sequence_header(std::span<const std::uint8_t>(bytes));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->magic, sequence_magic);
    EXPECT_EQ(header->state_size, 1592);
    EXPECT_EQ(header->instance_id, 0x0102030405060708ull);

    // Rewriting the size alone leaves the magic and the id as they were.
    write_sequence_state_size(bytes.data(), 8);
    EXPECT_EQ(read_sequence_header(bytes.data()).state_size, 8);
    EXPECT_EQ(read_sequence_header(bytes.data()).instance_id, 0x0102030405060708ull);
}

TEST(AeSequenceHeader, ShortBufferHasNoHeader)
{
    // This buffer is one byte short of a full header.
    const std::vector<std::uint8_t> bytes(15, 0);
    EXPECT_FALSE(read_sequence_header(std::span<const std::uint8_t>(bytes)));
    EXPECT_FALSE(read_sequence_header(std::span<const std::uint8_t>()));
}

TEST(AeSequenceHeader, StateSizeReadsBackSigned)
{
    std::array<std::uint8_t, 16> bytes{};
    write_sequence_header(bytes.data(), {sequence_magic, -5, 1});
    // The size is read back as signed, so the bytes written for -5 come back as -5.
    EXPECT_EQ(read_sequence_header(bytes.data()).state_size, -5);
}

struct fit_case {
    std::int32_t state_size;
    std::uint64_t handle_size;
    bool fits;
};

class AeSequenceStateFits : public ::testing::TestWithParam<fit_case> {};

TEST_P(AeSequenceStateFits, ChecksTheHandleHoldsTheAnnouncedState)
{
    const fit_case c = GetParam();
    EXPECT_EQ(sequence_state_fits({sequence_magic, c.state_size, 1}, c.handle_size), c.fits);
}

// A handle must hold the 16 header bytes plus the state size. A handle of 1607 bytes is one short
// of the 1608 needed, a negative size needs only the header, and INT32_MAX does not fit in 1608
// bytes. A 12-byte handle fails even for 8 bytes of state, since it cannot hold the header itself.
INSTANTIATE_TEST_SUITE_P(Sizes, AeSequenceStateFits,
                         ::testing::Values(fit_case{1592, 16 + 1592, true}, fit_case{1592, 16 + 1591, false},
                                           fit_case{1592, 16 + 4000, true}, fit_case{0, 16, true},
                                           fit_case{-1, 16, true}, fit_case{INT32_MAX, 16 + 1592, false},
                                           fit_case{8, 12, false}));

} // namespace
} // namespace hv1
