#include "ofx_preview_set.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ofx_preview_size.h"
#include "shared/argb_float.h"

namespace hv1 {
namespace {

argb_float pixel_at(const image& picture, std::uint64_t x, std::uint64_t y)
{
    argb_float p{};
    std::memcpy(&p, picture.row(y) + x * sizeof(argb_float), sizeof p);
    return p;
}

// A 4 × 2 RGBA 8-bit source: the top row red, the bottom row blue, rows
// stored top-down or bottom-up, each followed by pad bytes.
struct two_row_source {
    two_row_source(bool bottom_up, std::size_t pad)
    {
        const std::size_t stride = 4 * 4 + pad;
        bytes.assign(2 * stride, 0x77);
        picture.data = bytes.data();
        picture.width = 4;
        picture.height = 2;
        picture.row_bytes = stride;
        picture.format = image_format_rgba8;
        picture.flipped = bottom_up ? 1 : 0;
        for (std::uint64_t x = 0; x < 4; ++x) {
            const std::uint8_t red[4] = {255, 0, 0, 255};
            const std::uint8_t blue[4] = {0, 0, 255, 255};
            std::memcpy(picture.row(0) + x * 4, red, 4);
            std::memcpy(picture.row(1) + x * 4, blue, 4);
        }
    }
    std::vector<std::uint8_t> bytes;
    image picture;
};

TEST(OfxPreviewSet, ThreeFloatImagesOfTheSourcesPictureWhicheverWayItsRowsRun)
{
    for (const bool bottom_up : {false, true}) {
        for (const std::size_t pad : {std::size_t{0}, std::size_t{12}}) {
            const two_row_source source(bottom_up, pad);
            preview_set set;
            build_preview_images(source.picture, set, full_preview_side);
            ASSERT_TRUE(set.complete());
            for (const auto* picture : {set.input.get(), set.output.get(), set.display.get()}) {
                EXPECT_EQ(picture->width, 4u);
                EXPECT_EQ(picture->height, 2u);
                EXPECT_EQ(picture->format, image_format_argb_float);
                EXPECT_EQ(picture->flipped, 1u);
                EXPECT_TRUE(picture->owns_data);
            }
            EXPECT_NE(set.input->data, set.output->data);
            EXPECT_NE(set.input->data, set.display->data);
            for (const image* picture : {set.input.get(), set.output.get(), set.display.get()}) {
                const argb_float top = pixel_at(*picture, 2, 0);
                const argb_float bottom = pixel_at(*picture, 2, 1);
                EXPECT_EQ(top, (argb_float{1.0f, 1.0f, 0.0f, 0.0f})) << bottom_up << " " << pad;
                EXPECT_EQ(bottom, (argb_float{1.0f, 0.0f, 0.0f, 1.0f})) << bottom_up << " " << pad;
            }
        }
    }
}

TEST(OfxPreviewSet, LargerSourcesAreBoxFilteredDown)
{
    // 8 × 2 of alternating black and white columns into at most 4 pixels:
    // every preview pixel averages one black and one white column.
    std::vector<std::uint8_t> bytes(8 * 2 * 4);
    for (std::size_t i = 0; i < 16; ++i) {
        const std::uint8_t v = (i % 8) % 2 == 0 ? 0 : 255;
        const std::uint8_t px[4] = {v, v, v, 255};
        std::memcpy(bytes.data() + i * 4, px, 4);
    }
    image source;
    source.data = bytes.data();
    source.width = 8;
    source.height = 2;
    source.row_bytes = 32;
    source.format = image_format_rgba8;
    preview_set set;
    build_preview_images(source, set, 4);
    ASSERT_TRUE(set.complete());
    EXPECT_EQ(set.input->width, 4u);
    EXPECT_EQ(set.input->height, 1u);
    EXPECT_FLOAT_EQ(pixel_at(*set.input, 1, 0).r, 0.5f);
}

TEST(OfxPreviewSet, SourcesWithoutPixelsGiveEmptyImages)
{
    image empty;
    empty.format = image_format_rgba_float;
    preview_set set;
    build_preview_images(empty, set, full_preview_side);
    ASSERT_TRUE(set.complete());
    EXPECT_EQ(set.input->width, 0u);
    EXPECT_EQ(set.display->height, 0u);
}

// Huge frames over untouched anonymous memory (it reads as zeros and takes
// no memory until written). The float one at 20000 × 20000 holds 6.4 GB:
// its rows lie beyond 32-bit offsets. The other depths are as wide and
// shorter, which is all their rows need to cross the limit's width.
TEST(OfxPreviewSet, HugeSourcesOfEveryDepthShrinkTo3840)
{
    const struct {
        image_format format;
        std::size_t bytes;
        std::uint64_t width, height;
        preview_extent expected;
    } cases[] = {
        {image_format_rgba8, 4, 20000, 2000, {3840, 384}},
        {image_format_rgba16, 8, 20000, 2000, {3840, 384}},
#ifndef __SANITIZE_THREAD__
        {image_format_rgba_float, 16, 20000, 20000, {3840, 3840}},
#else
        // ThreadSanitizer records every read in memory of its own, four times
        // the size of what is read: 6.4 GB would take 25 GB.
        {image_format_rgba_float, 16, 20000, 2000, {3840, 384}},
#endif
    };
    for (const auto& depth : cases) {
        const std::size_t length = depth.width * depth.height * depth.bytes;
        void* memory = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        ASSERT_NE(memory, MAP_FAILED);
        // Read faults then map the shared zero page 2 MB at a time.
        madvise(memory, length, MADV_HUGEPAGE);
        image source;
        source.data = static_cast<std::uint8_t*>(memory);
        source.width = depth.width;
        source.height = depth.height;
        source.row_bytes = depth.width * depth.bytes;
        source.format = depth.format;
        source.flipped = 1;
        preview_set set;
        build_preview_images(source, set, full_preview_side);
        munmap(memory, length);
        ASSERT_TRUE(set.complete());
        EXPECT_EQ(set.input->width, depth.expected.width);
        EXPECT_EQ(set.input->height, depth.expected.height);
        EXPECT_EQ(pixel_at(*set.input, 1919, depth.expected.height - 1), (argb_float{0.0f, 0.0f, 0.0f, 0.0f}));
    }
}

} // namespace
} // namespace hv1
