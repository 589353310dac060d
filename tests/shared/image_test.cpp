/*
 * Tests the image record and its pixel routines: read_pixel turns one pixel of any of seven
 * formats into argb_float, release frees only owned buffers of known formats, downscale_image
 * averages source boxes into a float ARGB destination, and copy_image makes a tight, owning copy.
 * describe, lane_bytes and numbered_rows build source records over bytes the test holds.
 * float_target gives a destination pre-filled with the untouched marker, so pixels that were never
 * written show. Records carry row_bytes, so padded rows are described without copying, and a
 * flipped flag that stores logical row y at height − 1 − y.
 */
#include "shared/image.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace hv1 {
namespace {

// Points a non-owning record at caller-held bytes; row_bytes 0 means tight.
void describe(image& img, void* data, std::uint64_t width, std::uint64_t height, image_format format,
              std::uint32_t flipped = 0, std::uint64_t row_bytes = 0)
{
    img.data = static_cast<std::uint8_t*>(data);
    img.width = width;
    img.height = height;
    img.format = format;
    img.flipped = flipped;
    // A row_bytes of 0 becomes width × pixel size; an unknown format has pixel size 0, which gives
    // a stride of 0.
    img.row_bytes = row_bytes != 0 ? row_bytes : width * bytes_per_pixel(format);
    // Not owning, so release and copy_image must leave these bytes alone.
    img.owns_data = false;
}

// The bytes of the given lanes as they lie in memory.
template <typename Lane>
std::vector<std::uint8_t> lane_bytes(std::initializer_list<Lane> lanes)
{
    // Copies the lanes' raw bytes in native byte order, as a host buffer would hold them.
    std::vector<std::uint8_t> bytes(lanes.size() * sizeof(Lane));
    std::memcpy(bytes.data(), std::data(lanes), bytes.size());
    return bytes;
}

// EXPECT_FLOAT_EQ allows a few ulps, so divided lane values such as 16384 / 32767 compare
// reliably.
void expect_pixel(const argb_float& actual, const argb_float& expected)
{
    EXPECT_FLOAT_EQ(actual.a, expected.a);
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
}

// Destinations are filled with this, so a pixel still equal to it was never written.
constexpr argb_float untouched{-7.0f, -7.0f, -7.0f, -7.0f};

// ---------------------------------------------------------------- reading

struct read_case {
    const char* name;
    image_format format;
    std::size_t pixel_size;
    std::vector<std::uint8_t> bytes;
    argb_float expected;
};

// Per case: the argb formats are read in A, R, G, B order; the 16-bit ARGB formats divide by
// 32767, so 65535 reads near 2; the rgba formats take alpha from the fourth lane; rgba16 divides
// by 65535.
TEST(ImageReadPixel, EveryFormatByItsTable)
{
    const std::vector<read_case> cases = {
        {"argb8", 0, 4, {51, 102, 153, 255}, {51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 1.0f}},
        {"argb16", 1, 8, lane_bytes<std::uint16_t>({32767, 0, 16384, 65535}),
         {1.0f, 0.0f, 16384 / 32767.0f, 65535 / 32767.0f}},
        {"argb16 alt", 2, 8, lane_bytes<std::uint16_t>({100, 32767, 1, 0}),
         {100 / 32767.0f, 1.0f, 1 / 32767.0f, 0.0f}},
        {"argb float", 3, 16, lane_bytes<float>({0.25f, -0.5f, 1.5f, 0.75f}),
         {0.25f, -0.5f, 1.5f, 0.75f}},
        {"rgba8", 4, 4, {255, 0, 0, 128}, {128 / 255.0f, 1.0f, 0.0f, 0.0f}},
        // The RGBA 16-bit format holds OpenFX frames: white is 65535, not 32767.
        {"rgba16", 5, 8, lane_bytes<std::uint16_t>({65535, 0, 32767, 32768}),
         {32768 / 65535.0f, 1.0f, 0.0f, 32767 / 65535.0f}},
        {"rgba float", 6, 16, lane_bytes<float>({0.1f, 0.2f, 0.3f, 0.4f}),
         {0.4f, 0.1f, 0.2f, 0.3f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bytes_per_pixel(c.format), c.pixel_size);
        ASSERT_EQ(c.bytes.size(), c.pixel_size);
        // Host rows carry no alignment promise: read from an odd address.
        std::vector<std::uint8_t> storage(c.bytes.size() + 1);
        std::memcpy(storage.data() + 1, c.bytes.data(), c.bytes.size());
        // Reading at storage + 1 exercises the odd address.
        expect_pixel(read_pixel(c.format, storage.data() + 1), c.expected);
    }
}

// Format 7 and the none format have pixel size 0, and read_pixel on format 7 returns zero in every
// lane whatever the bytes.
TEST(ImageReadPixel, UnknownFormatHasNoPixelSize)
{
    EXPECT_EQ(bytes_per_pixel(7), 0u);
    EXPECT_EQ(bytes_per_pixel(image_format_none), 0u);
    const std::array<std::uint8_t, 16> bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    expect_pixel(read_pixel(7, bytes.data()), {0.0f, 0.0f, 0.0f, 0.0f});
}

// ---------------------------------------------------------------- release

TEST(ImageRelease, NonOwningRecordLeavesBufferAndNullsData)
{
    // A non-owning release only nulls data; the caller's last byte is unchanged.
    std::array<std::uint8_t, 4> pixels{1, 2, 3, 4};
    image img;
    describe(img, pixels.data(), 1, 1, image_format_argb8);
    img.release();
    EXPECT_EQ(img.data, nullptr);
    EXPECT_EQ(pixels[3], 4);
}

TEST(ImageRelease, OwningRecordFreesOnlyKnownFormats)
{
    // A known format frees its buffer (the leak checker reports otherwise);
    // release twice, then destruction, must not free it again.
    {
        image img;
        // 16 zeroed bytes, exactly one float ARGB pixel.
        describe(img, new std::uint8_t[16](), 1, 1, image_format_argb_float);
        img.owns_data = true;
        img.release();
        EXPECT_EQ(img.data, nullptr);
        img.release();
    }
    // An unknown format, or no format yet, never frees: the buffer stays ours.
    for (const image_format format : {image_format{7}, image_format_none}) {
        // The test frees this itself after checking that the owning record left its bytes intact.
        auto* buffer = new std::uint8_t[4]{9, 9, 9, 9};
        {
            image img;
            img.data = buffer;
            img.format = format;
            img.owns_data = true;
            img.release();
            EXPECT_EQ(img.data, nullptr);
        }
        EXPECT_EQ(buffer[0], 9);
        delete[] buffer;
    }
}

// ---------------------------------------------------------------- downscale

// A float ARGB destination over a vector, pre-filled with a marker value.
struct float_target {
    std::vector<argb_float> pixels;
    image img;

    // Every pixel starts as untouched.
    float_target(std::uint64_t width, std::uint64_t height, std::uint32_t flipped = 0)
        : pixels(width * height, untouched)
    {
        describe(img, pixels.data(), width, height, image_format_argb_float, flipped);
    }
    // Indexes by stored row, not logical row, so the flip tests can check where each row landed.
    const argb_float& stored(std::uint64_t x, std::uint64_t stored_row) const
    {
        return pixels[stored_row * img.width + x];
    }
};

TEST(DownscaleImage, BoxMeanOfEightBitSourceWithPaddedRows)
{
    // 4 × 2 ARGB8 with 4 padding bytes per row that must never be read as pixels.
    constexpr std::uint64_t row_bytes = 4 * 4 + 4;
    const std::array<std::uint8_t, 2 * row_bytes> bytes{
        10, 20, 30, 40,  50, 60, 70, 80,  0, 255, 0, 255,   4, 8, 12, 16,   99, 99, 99, 99,
        30, 40, 50, 60,  70, 80, 90, 100, 255, 0, 255, 0,   8, 16, 24, 32,  99, 99, 99, 99,
    };
    image src;
    describe(src, const_cast<std::uint8_t*>(bytes.data()), 4, 2, image_format_argb8, 0, row_bytes);
    float_target dst(2, 1);

    // Scale 2 on both axes: each destination pixel is the mean of a 2 × 2 box, and the second box
    // covers bytes 8 to 15 of each row, so the 99 padding is never reached.
    downscale_image({&dst.img, &src, 2.0f, 2.0f});

    expect_pixel(dst.stored(0, 0), {(10 + 50 + 30 + 70) / 4.0f / 255.0f, (20 + 60 + 40 + 80) / 4.0f / 255.0f,
                                    (30 + 70 + 50 + 90) / 4.0f / 255.0f, (40 + 80 + 60 + 100) / 4.0f / 255.0f});
    expect_pixel(dst.stored(1, 0), {(0 + 4 + 255 + 8) / 4.0f / 255.0f, (255 + 8 + 0 + 16) / 4.0f / 255.0f,
                                    (0 + 12 + 255 + 24) / 4.0f / 255.0f, (255 + 16 + 0 + 32) / 4.0f / 255.0f});
}

struct box_case {
    const char* name;
    float x_scale;
    std::vector<argb_float> expected; // one destination row
};

TEST(DownscaleImage, BoxBoundsTruncateAndStayInsideSource)
{
    // One source row of three grey levels (lane value = level in every lane).
    const std::array<float, 3> levels{0.2f, 0.4f, 0.9f};
    std::vector<argb_float> source;
    for (const float v : levels)
        source.push_back({v, v, v, v});
    image src;
    describe(src, source.data(), 3, 1, image_format_argb_float);

    const auto grey = [](float v) { return argb_float{v, v, v, v}; };
    // Box x spans source columns from trunc(x × s) up to, but not including, trunc((x + 1) × s),
    // clipped to the width: with s = 0.5, box 0 is [0, 0) and box 1 is [0, 1), hence 0.0 and then
    // 0.2.
    const std::vector<box_case> cases = {
        // trunc(1.5) = 1: the first box is column 0, the second columns 1..2.
        {"fractional scale", 1.5f, {grey(0.2f), grey((0.4f + 0.9f) / 2.0f)}},
        // The second box is columns 2..3; only column 2 exists and counts.
        {"box past the right edge", 2.0f, {grey((0.2f + 0.4f) / 2.0f), grey(0.9f)}},
        // Below 1 a box can be empty (columns 0..0): transparent black.
        {"empty box", 0.5f, {grey(0.0f), grey(0.2f)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One destination pixel per expected value, all in one row.
        float_target dst(c.expected.size(), 1);
        downscale_image({&dst.img, &src, c.x_scale, 1.0f});
        for (std::size_t x = 0; x < c.expected.size(); ++x)
            expect_pixel(dst.stored(x, 0), c.expected[x]);
    }
}

TEST(DownscaleImage, FlippedRecordsKeepThePictureUpright)
{
    // Three logical rows of one ARGB8 pixel, logical row y has every lane = 10 × (y + 1).
    for (const std::uint32_t src_flipped : {0u, 1u}) {
        for (const std::uint32_t dst_flipped : {0u, 1u}) {
            SCOPED_TRACE(testing::Message() << "src flipped " << src_flipped << ", dst flipped " << dst_flipped);
            std::array<std::uint8_t, 3 * 4> bytes{};
            for (std::uint64_t y = 0; y < 3; ++y) {
                // A flipped source stores logical row y at row 2 − y.
                const std::uint64_t stored = src_flipped ? 2 - y : y;
                std::memset(bytes.data() + stored * 4, static_cast<int>(10 * (y + 1)), 4);
            }
            image src;
            describe(src, bytes.data(), 1, 3, image_format_argb8, src_flipped);
            float_target dst(1, 3, dst_flipped);

            // At scale 1 each box is a single pixel, so in all four pairings logical row y must
            // land at the destination's stored row for y.
            downscale_image({&dst.img, &src, 1.0f, 1.0f});

            for (std::uint64_t y = 0; y < 3; ++y) {
                const float v = static_cast<float>(10 * (y + 1)) / 255.0f;
                expect_pixel(dst.stored(0, dst_flipped ? 2 - y : y), {v, v, v, v});
            }
        }
    }
}

TEST(DownscaleImage, LanesOutsideUnitRangeAreClamped)
{
    const std::array<float, 8> lanes{1.5f, -0.25f, 0.5f, 2.0f,  1.5f, -0.25f, 0.5f, -3.0f};
    image float_src;
    describe(float_src, const_cast<float*>(lanes.data()), 2, 1, image_format_argb_float);
    float_target from_float(1, 1);
    // The mean of the two pixels is taken before clamping: b = (2 − 3) / 2.
    downscale_image({&from_float.img, &float_src, 2.0f, 1.0f});
    expect_pixel(from_float.stored(0, 0), {1.0f, 0.0f, 0.5f, 0.0f});

    // 16-bit lanes reach almost 2 at 65535 and clamp as well.
    const std::array<std::uint16_t, 4> wide{65535, 40000, 32767, 0};
    image wide_src;
    describe(wide_src, const_cast<std::uint16_t*>(wide.data()), 1, 1, image_format_argb16_alt);
    float_target from_wide(1, 1);
    // 40000 / 32767 is about 1.22 and clamps to 1; 32767 reads exactly 1.
    downscale_image({&from_wide.img, &wide_src, 1.0f, 1.0f});
    expect_pixel(from_wide.stored(0, 0), {1.0f, 1.0f, 1.0f, 0.0f});
}

TEST(DownscaleImage, UnknownSourceFormatLeavesRowUntouched)
{
    std::array<std::uint8_t, 16> bytes{};
    image src;
    describe(src, bytes.data(), 1, 1, image_format_argb_float);
    // The format is changed after describe, so row_bytes stays at the 16 of one float pixel.
    src.format = 7;
    float_target dst(1, 1);
    // With an unknown source format, downscale_row writes no lane and the marker stays.
    downscale_row({&dst.img, &src, 1.0f, 1.0f}, 0);
    EXPECT_EQ(dst.stored(0, 0), untouched);
}

// ---------------------------------------------------------------- copy

// Rows of `width` pixels whose bytes count up, with `pad` bytes of 0xEE after each row.
std::vector<std::uint8_t> numbered_rows(std::uint64_t row_pixel_bytes, std::uint64_t height, std::uint64_t pad,
                                        std::uint8_t first = 1)
{
    std::vector<std::uint8_t> bytes;
    // next is 8-bit, so counts past 255 wrap to 0; neighbouring rows hold different bytes, so a
    // misplaced row shows up.
    std::uint8_t next = first;
    for (std::uint64_t y = 0; y < height; ++y) {
        for (std::uint64_t i = 0; i < row_pixel_bytes; ++i)
            bytes.push_back(next++);
        bytes.insert(bytes.end(), pad, 0xEE);
    }
    return bytes;
}

TEST(CopyImage, IntoEmptyRecordAllocatesOwningTightCopy)
{
    // 2 × 3 RGBA16, flipped, 6 padding bytes per row which the copy drops.
    constexpr std::uint64_t tight = 2 * 8;
    auto bytes = numbered_rows(tight, 3, 6);
    image src;
    describe(src, bytes.data(), 2, 3, image_format_rgba16, 1, tight + 6);
    image dst;

    // An empty destination gets a new buffer it owns, with rows packed to width × 8 = 16 bytes;
    // size, format and the flipped flag are copied as they are.
    copy_image(dst, src);

    ASSERT_NE(dst.data, nullptr);
    EXPECT_NE(dst.data, src.data);
    EXPECT_TRUE(dst.owns_data);
    EXPECT_EQ(dst.width, 2u);
    EXPECT_EQ(dst.height, 3u);
    EXPECT_EQ(dst.format, image_format_rgba16);
    EXPECT_EQ(dst.flipped, 1u);
    EXPECT_EQ(dst.row_bytes, tight);
    // Stored row i to stored row i, as the bytes lie.
    const auto expected = numbered_rows(tight, 3, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(dst.data, dst.data + 3 * tight), expected);
}

struct reuse_case {
    const char* name;
    std::uint64_t width;
    std::uint64_t height;
    image_format format;
    bool reused;
};

// The buffer is reused only when width, height and format all match; another format with the same
// pixel size still gets a new buffer.
TEST(CopyImage, BufferReusedOnlyForSameSizeAndFormat)
{
    const std::vector<reuse_case> cases = {
        {"same size and format", 3, 2, image_format_argb8, true},
        {"other width", 2, 2, image_format_argb8, false},
        {"other height", 3, 1, image_format_argb8, false},
        {"other format, same pixel size", 3, 2, image_format_rgba8, false},
        {"other format and pixel size", 3, 2, image_format_argb_float, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto first_bytes = numbered_rows(3 * 4, 2, 0);
        image first;
        describe(first, first_bytes.data(), 3, 2, image_format_argb8);
        image dst;
        // The first copy gives dst an owning 3 × 2 ARGB8 buffer, whose address is kept for
        // comparison.
        copy_image(dst, first);
        const std::uint8_t* const first_buffer = dst.data;

        const std::uint64_t tight = c.width * bytes_per_pixel(c.format);
        // Counting from 100 makes the second contents differ from the first, so stale bytes in a
        // reused buffer would fail the check.
        auto second_bytes = numbered_rows(tight, c.height, 0, 100);
        image second;
        describe(second, second_bytes.data(), c.width, c.height, c.format);
        copy_image(dst, second);

        EXPECT_EQ(dst.data == first_buffer, c.reused);
        EXPECT_TRUE(dst.owns_data);
        EXPECT_EQ(dst.width, c.width);
        EXPECT_EQ(dst.height, c.height);
        EXPECT_EQ(dst.format, c.format);
        EXPECT_EQ(dst.row_bytes, tight);
        EXPECT_EQ(std::vector<std::uint8_t>(dst.data, dst.data + c.height * tight), second_bytes);
    }
}

TEST(CopyImage, NonOwningDestinationGetsItsOwnBuffer)
{
    // Same size and format, but the destination's buffer is someone else's.
    auto src_bytes = numbered_rows(4, 2, 0);
    std::array<std::uint8_t, 8> foreign{};
    image src;
    describe(src, src_bytes.data(), 1, 2, image_format_rgba8);
    image dst;
    describe(dst, foreign.data(), 1, 2, image_format_rgba8);

    // Matching size and format is not enough: dst does not own its buffer, so it gets a new one
    // and the foreign bytes stay zero.
    copy_image(dst, src);

    EXPECT_NE(dst.data, foreign.data());
    EXPECT_TRUE(dst.owns_data);
    EXPECT_EQ(foreign, (std::array<std::uint8_t, 8>{}));
    EXPECT_EQ(std::vector<std::uint8_t>(dst.data, dst.data + 8), src_bytes);
}

// A source of unknown format leaves dst as default-constructed: null data, not owning, no format
// and not flipped.
TEST(CopyImage, UnknownSourceFormatChangesNothing)
{
    std::array<std::uint8_t, 4> bytes{1, 2, 3, 4};
    image src;
    describe(src, bytes.data(), 1, 1, image_format_argb8, 1);
    src.format = 7;
    image dst;

    copy_image(dst, src);

    EXPECT_EQ(dst.data, nullptr);
    EXPECT_FALSE(dst.owns_data);
    EXPECT_EQ(dst.format, image_format_none);
    EXPECT_EQ(dst.flipped, 0u);
}

// A zero width or height still marks dst as owning and copies the size, with row_bytes = width ×
// 16 for float ARGB; for example 4 × 0 gives 64.
TEST(CopyImage, EmptySourceGivesEmptyOwningRecord)
{
    for (const auto [width, height] : {std::array<std::uint64_t, 2>{0, 3}, {4, 0}, {0, 0}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        image src;
        describe(src, nullptr, width, height, image_format_argb_float);
        image dst;
        copy_image(dst, src);
        EXPECT_TRUE(dst.owns_data);
        EXPECT_EQ(dst.width, width);
        EXPECT_EQ(dst.height, height);
        EXPECT_EQ(dst.row_bytes, width * 16);
    }
}

TEST(CopyImage, OntoItselfKeepsPixels)
{
    // A padded owning record copied onto itself: the rows are read before the
    // old buffer goes, so the result is its tight copy.
    auto bytes = numbered_rows(4, 2, 4);
    image img;
    // A heap copy the record owns, so copy_image is free to replace and free it.
    img.data = new std::uint8_t[bytes.size()];
    std::memcpy(img.data, bytes.data(), bytes.size());
    img.width = 1;
    img.height = 2;
    img.row_bytes = 8;
    img.format = image_format_argb8;
    img.owns_data = true;

    // Source and destination are the same record: the padded 8-byte rows become 4-byte rows,
    // leaving bytes 1 to 8 in order.
    copy_image(img, img);

    EXPECT_EQ(img.row_bytes, 4u);
    EXPECT_EQ(std::vector<std::uint8_t>(img.data, img.data + 8), numbered_rows(4, 2, 0));
}

} // namespace
} // namespace hv1
