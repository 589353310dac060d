/*
 * Tests the bitmap layer through the headless GUI test support, using PNG images that are built in
 * memory or written as resources. It covers loading with pixel checks, the mapping from resource
 * numbers to file names, empty results for missing or broken images, straight and premultiplied
 * pixel access, drawing with an offset and a scale factor into offscreen contexts, and nine-part
 * tiling. Each test either reads pixels back from a bitmap or draws into a fresh transparent
 * offscreen context and reads pixels from that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/gui_test_support.h"

namespace hv1::gui::test {
namespace {

// Indexed [y][x], so two rows of four; the half-transparent white and the fully transparent entry
// check that alpha survives loading.
const CColor kQuad[2][4] = {
    {kRedCColor, kGreenCColor, kBlueCColor, CColor(255, 255, 255, 128)},
    {CColor(10, 20, 30, 255), CColor(0, 0, 0, 0), CColor(200, 100, 50, 255), kYellowCColor},
};

TEST(BitmapLoading, PngResourceLoadsWithItsPixels)
{
    // makePng hands the callback x and y, and the lambda swaps them into kQuad's [y][x] order.
    writeResource("g1_quad.png", makePng(4, 2, [](auto x, auto y) { return kQuad[y][x]; }));
    auto bitmap = makeOwned<CBitmap>(CResourceDescription("g1_quad.png"));
    ASSERT_TRUE(bitmap->isLoaded());
    EXPECT_EQ(bitmap->getWidth(), 4.);
    EXPECT_EQ(bitmap->getHeight(), 2.);
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t x = 0; x < 4; ++x)
            EXPECT_TRUE(near(pixel(bitmap, x, y), kQuad[y][x], 1)) << x << "," << y;

    // At scale factor 2 the same pixels are half as many points.
    bitmap->getPlatformBitmap()->setScaleFactor(2.);
    // Four by two pixels at scale factor 2 give 2 by 1 points.
    EXPECT_EQ(bitmap->getWidth(), 2.);
    EXPECT_EQ(bitmap->getHeight(), 1.);
    // Changing the scale factor leaves the resource name as it was.
    EXPECT_EQ(bitmap->getResourceDescription().resourceName(), "g1_quad.png");
}

TEST(BitmapLoading, NumberedResourcesUseTheirFileName)
{
    // Numbers become zero-padded five-digit names, so 42 looks up bmp00042.png, which is written
    // on the next line.
    EXPECT_EQ(CResourceDescription(7).resourceName(), "bmp00007.png");
    writeResource("bmp00042.png", makePng(3, 1, [](auto, auto) { return kRedCColor; }));
    auto bitmap = makeOwned<CBitmap>(CResourceDescription(42));
    EXPECT_EQ(bitmap->getWidth(), 3.);
}

TEST(BitmapLoading, MissingOrBrokenImagesGiveAnEmptyBitmap)
{
    const auto png = makePng(8, 8, [](auto, auto) { return kRedCColor; });
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // An empty file, bytes that are no PNG, and the first half of a valid 8 by 8 PNG.
    const std::vector<Case> cases = {
        {"g1_empty.png", {}},
        {"g1_garbage.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}},
        {"g1_truncated.png", std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
    };
    for (const auto& c : cases)
        writeResource(c.name, c.bytes);

    // Names never written, an empty name and a path leading out of the resource folder, followed
    // by the three broken files.
    std::vector<std::string> names = {"g1_not_there.png", "", "../escape.png"};
    for (const auto& c : cases)
        names.push_back(c.name);
    for (const auto& name : names) {
        auto bitmap = makeOwned<CBitmap>(CResourceDescription(name.c_str()));
        EXPECT_FALSE(bitmap->isLoaded()) << name;
        EXPECT_EQ(bitmap->getWidth(), 0.) << name;
        EXPECT_EQ(bitmap->getHeight(), 0.) << name;
        EXPECT_EQ(bitmap->getPlatformBitmap(), nullptr) << name;
        // Without a platform bitmap, pixel access cannot be created at all.
        EXPECT_EQ(CBitmapPixelAccess::create(bitmap), nullptr) << name;
        // Drawing it draws nothing and does not fail.
        auto offscreen = COffscreenContext::create(CPoint(4, 4));
        bitmap->draw(offscreen, CRect(0, 0, 4, 4));
        // A fresh offscreen context starts fully transparent, so transparent at (1,1) means
        // nothing was drawn.
        EXPECT_EQ(pixel(offscreen->getBitmap(), 1, 1), CColor(0, 0, 0, 0)) << name;
    }
}

TEST(PixelAccess, StraightAndPremultipliedViewsOfTheSamePixels)
{
    auto bitmap = makeOwned<CBitmap>(3., 2.);
    {
        auto access = CBitmapPixelAccess::create(bitmap, false);
        ASSERT_TRUE(access);
        EXPECT_EQ(access->getBitmapWidth(), 3u);
        EXPECT_EQ(access->getBitmapHeight(), 2u);
        // Positions are accepted only for x below the width and y below the height: (2,1) is the
        // last pixel, while (3,0) and (0,2) are refused.
        EXPECT_TRUE(access->setPosition(2, 1));
        EXPECT_FALSE(access->setPosition(3, 0));
        EXPECT_FALSE(access->setPosition(0, 2));
        EXPECT_EQ(access->getX(), 2u) << "a refused move keeps the position";
        access->setColor(CColor(255, 0, 0, 128));
    }
    CColor color;
    {
        auto premultiplied = CBitmapPixelAccess::create(bitmap, true);
        premultiplied->setPosition(2, 1);
        premultiplied->getColor(color);
        // The premultiplied view scales the colour by alpha: 255 × 128 / 255 gives about 128 red.
        EXPECT_TRUE(near(color, CColor(128, 0, 0, 128), 1));
    }
    // The straight value is still 255, so both views address the same pixels.
    EXPECT_TRUE(near(pixel(bitmap, 2, 1), CColor(255, 0, 0, 128), 1));

    // Walking visits every pixel row by row.
    auto walker = CBitmapPixelAccess::create(bitmap, true);
    // The walker starts on pixel (0,0), which is counted here; each ++ moves on, and it returns
    // false after the last pixel, so 3 × 2 gives 6 and it ends at (2,1).
    int visited = 1;
    while (++*walker)
        ++visited;
    EXPECT_EQ(visited, 6);
    EXPECT_EQ(walker->getX(), 2u);
    EXPECT_EQ(walker->getY(), 1u);
}

TEST(BitmapDrawing, OffsetSelectsThePartAndScaleFactorSetsTheSize)
{
    // A strip of two 10 × 10 frames: red over blue, at scale factor 2.
    const auto png = makePng(20, 40, [](auto, auto y) { return y < 20 ? kRedCColor : kBlueCColor; });
    auto strip = makeOwned<CBitmap>(
        getPlatformFactory().createBitmapFromMemory(png.data(), static_cast<std::uint32_t>(png.size())));
    strip->getPlatformBitmap()->setScaleFactor(2.);
    // 40 pixels at scale factor 2 give 20 points, so each frame is 10 by 10 points.
    ASSERT_EQ(strip->getHeight(), 20.);

    auto offscreen = COffscreenContext::create(CPoint(30, 10));
    offscreen->beginDraw();
    strip->draw(offscreen, CRect(0, 0, 10, 10));
    // The offset (0,10) in points selects the lower, blue frame and draws it at x 10 to 20.
    strip->draw(offscreen, CRect(10, 0, 20, 10), CPoint(0, 10));
    offscreen->endDraw();
    CBitmap* image = offscreen->getBitmap();
    EXPECT_EQ(pixel(image, 5, 5), kRedCColor);
    EXPECT_EQ(pixel(image, 15, 5), kBlueCColor);
    EXPECT_EQ(pixel(image, 25, 5), CColor(0, 0, 0, 0)) << "drawn at half its pixel size";
}

TEST(BitmapDrawing, OffscreenContextsHaveScaleFactorPixelsPerPoint)
{
    // 10 by 5 points at scale factor 2 need 20 by 10 pixels.
    auto offscreen = COffscreenContext::create(CPoint(10, 5), 2.);
    ASSERT_TRUE(offscreen);
    EXPECT_EQ(offscreen->getWidth(), 10.);
    EXPECT_EQ(offscreen->getBitmap()->getPlatformBitmap()->getSize(), CPoint(20, 10));
    offscreen->beginDraw();
    offscreen->setFillColor(kGreenCColor);
    // A 1 by 1 point rectangle covers pixels 0 to 1, so pixel (1,1) turns green and (2,2) stays
    // empty.
    offscreen->drawRect(CRect(0, 0, 1, 1), kDrawFilled);
    offscreen->endDraw();
    EXPECT_EQ(pixel(offscreen->getBitmap(), 1, 1), kGreenCColor);
    EXPECT_EQ(pixel(offscreen->getBitmap(), 2, 2), CColor(0, 0, 0, 0));
    EXPECT_FALSE(COffscreenContext::create(CPoint(0, 5)));
}

TEST(NinePartTiledBitmap, CornersStayAndEdgesAndCentreAreTiled)
{
    // 6 × 6 source: 2-pixel corners red, edges green, a 2 × 2 checkered centre.
    const auto source = [](std::uint32_t x, std::uint32_t y) {
        const bool edgeX = x < 2 || x >= 4;
        const bool edgeY = y < 2 || y >= 4;
        if (edgeX && edgeY)
            return kRedCColor;
        if (edgeX || edgeY)
            return kGreenCColor;
        return (x + y) % 2 ? kBlackCColor : kWhiteCColor;
    };
    const auto png = makePng(6, 6, source);
    auto platformBitmap = getPlatformFactory().createBitmapFromMemory(png.data(), static_cast<std::uint32_t>(png.size()));
    // Insets of 2 on every side match the 2-pixel corners of the source.
    auto nine = makeOwned<CNinePartTiledBitmap>(platformBitmap, CNinePartTiledDescription(2, 2, 2, 2));

    // In the 20 by 14 target, the corners stay 2 by 2, and the tiled centre runs from (2,2) to
    // (18,12).
    auto offscreen = COffscreenContext::create(CPoint(20, 14));
    offscreen->beginDraw();
    nine->draw(offscreen, CRect(0, 0, 20, 14));
    offscreen->endDraw();
    CBitmap* image = offscreen->getBitmap();
    // (1,1) and (18,12) lie inside the top-left and bottom-right corner squares.
    for (auto [x, y] : {std::pair{0u, 0u}, {19u, 0u}, {0u, 13u}, {19u, 13u}, {1u, 1u}, {18u, 12u}})
        EXPECT_EQ(pixel(image, x, y), kRedCColor) << x << "," << y;
    // The middle of each edge lies in a green edge strip.
    for (auto [x, y] : {std::pair{10u, 0u}, {0u, 7u}, {19u, 7u}, {10u, 13u}})
        EXPECT_EQ(pixel(image, x, y), kGreenCColor) << x << "," << y;
    // The centre repeats the 2 × 2 checker from its own origin (2, 2).
    for (std::uint32_t y = 2; y < 12; ++y)
        for (std::uint32_t x = 2; x < 18; ++x)
            EXPECT_EQ(pixel(image, x, y), (x + y) % 2 ? kBlackCColor : kWhiteCColor) << x << "," << y;
}

} // namespace
} // namespace hv1::gui::test
