/*
 * Tests CHVBitmap, which loads a PNG resource at a given scale factor, so its size in points is
 * its pixel size divided by the scale. A missing resource leaves it with no platform bitmap and a
 * size of zero.
 */
#include "editor/controls/chv_bitmap.h"

#include <gtest/gtest.h>

#include "tests/editor/controls_test_support.h"

namespace hv1::controls_test {
namespace {

using namespace VSTGUI;

TEST(CHVBitmap, ResourceIsDrawnAtItsScaleFactor)
{
    write_resource_png("test_bitmap.png", 40, 20, solid(CColor(10, 20, 30)));
    const struct {
        double scale;
        CCoord width;
        CCoord height;
    } cases[] = {{1., 40., 20.}, {2., 20., 10.}, {4., 10., 5.}};
    for (const auto& c : cases) {
        const auto bitmap = makeOwned<CHVBitmap>(CResourceDescription("test_bitmap.png"), c.scale);
        ASSERT_TRUE(bitmap->getPlatformBitmap()) << c.scale;
        EXPECT_EQ(bitmap->getPlatformBitmap()->getScaleFactor(), c.scale);
        EXPECT_EQ(bitmap->getWidth(), c.width) << c.scale;
        EXPECT_EQ(bitmap->getHeight(), c.height) << c.scale;
    }
}

TEST(CHVBitmap, MissingResourceIsEmpty)
{
    const auto bitmap = makeOwned<CHVBitmap>(CResourceDescription("no_such_image.png"), 2.);
    EXPECT_FALSE(bitmap->getPlatformBitmap());
    EXPECT_EQ(bitmap->getWidth(), 0.);
    EXPECT_EQ(bitmap->getHeight(), 0.);
}

} // namespace
} // namespace hv1::controls_test
