/*
 * Checks font resolution and text rendering on the Cairo platform font. Arial requests must
 * resolve to the family the test names, with plausible metrics and widths that scale with size.
 * Strings drawn into offscreen contexts must land where their alignment puts them, in the font
 * colour. Labels must draw their text, and bytes Cairo refuses must be drawn as replacements
 * without breaking later drawing. inkColumns turns a rendered bitmap into the leftmost and
 * rightmost columns holding any non-transparent pixel, the measure most of these tests compare
 * against.
 */
#include <gtest/gtest.h>

#include "gui/gui_test_support.h"
#include "gui/linux/cairo_font.h"

namespace hv1::gui::test {
namespace {

// The horizontal extent of the pixels that are not transparent, in the
// rows from top to the bottom of the image.
std::pair<int, int> inkColumns(CBitmap* image, std::uint32_t top = 0)
{
    // Both ends stay -1 when no pixel has ink, which the label test uses to detect an empty
    // drawing.
    int first = -1;
    int last = -1;
    const auto width = static_cast<int>(image->getPlatformBitmap()->getSize().x);
    const auto height = static_cast<std::uint32_t>(image->getPlatformBitmap()->getSize().y);
    const PixelReader read(image);
    // Each column is scanned top to bottom, starting at the top row, and the scan stops at the
    // first inked pixel. first ends up as the first column with ink and last as the final one.
    for (int x = 0; x < width; ++x)
        for (std::uint32_t y = top; y < height; ++y)
            if (read(static_cast<std::uint32_t>(x), y).alpha > 0) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

TEST(Fonts, ArialResolvesToLiberationSansInEveryStyle)
{
    for (std::int32_t style : {0, 2, 4, 6}) { // normal, bold, italic, both
        auto font = makeOwned<CFontDesc>("Arial", 12, style);
        auto* platformFont = dynamic_cast<Cairo::Font*>(font->getPlatformFont().get());
        ASSERT_NE(platformFont, nullptr);
        EXPECT_EQ(platformFont->getFamily(), "Liberation Sans") << style;
        // For a 12-point font the ascent and cap height must be plausible, with the cap height
        // below the ascent.
        EXPECT_GT(platformFont->getAscent(), 8.);
        EXPECT_GT(platformFont->getCapHeight(), 7.);
        EXPECT_LT(platformFont->getCapHeight(), platformFont->getAscent());
    }
}

TEST(Fonts, WidthsGrowWithTextAndSize)
{
    auto small = makeOwned<CFontDesc>("Arial", 12);
    auto large = makeOwned<CFontDesc>("Arial", 24);
    // The width is measured with a null context, so no drawing surface is needed to measure text.
    const CCoord one = small->getPlatformFont()->getStringWidth(nullptr, "SMOOTHNESS");
    EXPECT_GT(one, 50.);
    // Doubling the point size must double the width, to within 0.01 points.
    EXPECT_NEAR(large->getPlatformFont()->getStringWidth(nullptr, "SMOOTHNESS"), 2. * one, 0.01);
    EXPECT_EQ(small->getPlatformFont()->getStringWidth(nullptr, ""), 0.);
    // Changing a property resolves the font again.
    small->setSize(24);
    EXPECT_NEAR(small->getPlatformFont()->getStringWidth(nullptr, "SMOOTHNESS"), 2. * one, 0.01);
}

TEST(TextDrawing, StringsAreAlignedInTheirRectangleInTheFontColour)
{
    auto font = makeOwned<CFontDesc>("Arial", 12, kBoldFace);
    struct Case {
        CHoriTxtAlign align;
        int expectedFirst; // first inked column, roughly
    };
    CCoord width = 0.;
    for (const Case& c : {Case{kLeftText, 0}, Case{kCenterText, 1}, Case{kRightText, 2}}) {
        auto offscreen = COffscreenContext::create(CPoint(200, 20));
        offscreen->beginDraw();
        offscreen->setFont(font);
        offscreen->setFontColor(kRedCColor);
        width = offscreen->getStringWidth("MIDS");
        offscreen->drawString("MIDS", CRect(0, 0, 200, 20), c.align);
        offscreen->endDraw();
        const auto [first, last] = inkColumns(offscreen->getBitmap());
        ASSERT_GE(first, 0) << c.align;
        // Left text starts at 0, centred text at (200 - width) / 2 and right text at 200 - width.
        // A width of 40, for example, gives 80 and 160. The tolerance of 3 covers the glyphs' side
        // bearings.
        const double expected = c.align == kLeftText ? 0. : c.align == kCenterText ? (200. - width) / 2. : 200. - width;
        EXPECT_NEAR(first, expected, 3.) << c.align;
        EXPECT_NEAR(last - first, width, 4.) << c.align;
        // Solid red inside the glyphs; capitals centred vertically.
        bool red = false;
        // Row 10 is the middle of the 20-point rectangle; at least one pixel there must be full
        // red, not only antialiased edges.
        for (std::uint32_t x = static_cast<std::uint32_t>(first); x <= static_cast<std::uint32_t>(last) && !red; ++x)
            red = pixel(offscreen->getBitmap(), x, 10) == kRedCColor;
        EXPECT_TRUE(red) << c.align;
        // Rows 1 and 18 in the first inked column must be empty, so the capitals sit away from
        // both edges of the rectangle.
        EXPECT_EQ(pixel(offscreen->getBitmap(), static_cast<std::uint32_t>(first), 1).alpha, 0) << c.align;
        EXPECT_EQ(pixel(offscreen->getBitmap(), static_cast<std::uint32_t>(first), 18).alpha, 0) << c.align;
    }
}

TEST(TextDrawing, LabelDrawsItsTextNotItsValue)
{
    auto label = makeOwned<CTextLabel>(CRect(0, 0, 100, 20), "SATURATION");
    // With a transparent background and frame, only the text leaves ink, and it must keep more
    // than 5 points away from both sides of the 100-point label.
    label->setBackColor(kTransparentCColor);
    label->setFrameColor(kTransparentCColor);
    label->setFontColor(kWhiteCColor);
    auto image = render_view(label);
    const auto [first, last] = inkColumns(image);
    EXPECT_GT(first, 5);
    EXPECT_LT(last, 95);
    label->setText("");
    image = render_view(label);
    // An empty text leaves no ink at all, so inkColumns reports -1.
    EXPECT_EQ(inkColumns(image).first, -1);
}

// Text cairo refuses (file names are bytes, not always UTF-8) shows U+FFFD
// for each bad part and leaves the font and the context drawing: a refusal
// would put both in an error state that draws nothing more.
TEST(TextDrawing, TextCairoRefusesShowsReplacementsAndDrawingGoesOn)
{
    auto font = makeOwned<CFontDesc>("Arial", 12);
    const IPlatformFont& platformFont = *font->getPlatformFont();
    // The width of MIDS is measured before any refused text, so the last check can show the font
    // still measures the same afterwards.
    const CCoord mids = platformFont.getStringWidth(nullptr, "MIDS");
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"bad\xff\xfe", "bad\xef\xbf\xbd\xef\xbf\xbd"},
        {"x\xef\xbf\xbf", "x\xef\xbf\xbd"},     // U+FFFF, a noncharacter
        {"x\xed\xa0\x80", "x\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}, // a surrogate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        // Each refused text must measure exactly as wide as its shown form, so measuring and
        // drawing agree.
        EXPECT_EQ(platformFont.getStringWidth(nullptr, c.text), platformFont.getStringWidth(nullptr, c.shown));
        EXPECT_GT(platformFont.getStringWidth(nullptr, c.text), platformFont.getStringWidth(nullptr, "x"));

        auto offscreen = COffscreenContext::create(CPoint(200, 40));
        offscreen->beginDraw();
        offscreen->setFont(font);
        offscreen->setFontColor(kRedCColor);
        offscreen->drawString("MIDS", CRect(0, 0, 200, 20), kLeftText);
        offscreen->drawString(c.text, CRect(0, 20, 200, 40), kLeftText);
        // A right-aligned MIDS drawn after the refused text has its last column near 199 only if
        // the context can still draw.
        offscreen->drawString("MIDS", CRect(0, 0, 200, 20), kRightText);
        offscreen->endDraw();
        // Starting at row 20 limits the measurement to the refused text's own rectangle, leaving
        // out the MIDS drawn above it.
        const auto [first, last] = inkColumns(offscreen->getBitmap(), 20);
        EXPECT_NEAR(last - first, platformFont.getStringWidth(nullptr, c.shown), 4.);
        EXPECT_NEAR(inkColumns(offscreen->getBitmap()).second, 200 - 1, 2.)
            << "the text after the refused one is drawn";
        EXPECT_EQ(platformFont.getStringWidth(nullptr, "MIDS"), mids);
    }
}

} // namespace
} // namespace hv1::gui::test
