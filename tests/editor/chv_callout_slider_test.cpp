/*
 * Checks the callout slider, a horizontal slider that prints its value as text above its handle,
 * using the bitmaps and range the panel uses. The fixture's make builds a 150 × 30 slider with a
 * 20 × 10 handle on a 0..130 travel. It sets the -100..100 range, whole-number callout text,
 * default 0 and value 0, so every test starts with the handle centred at 65. Tests read back the
 * construction defaults, format the callout text, and call the mouse and wheel handlers directly
 * on the control. They also render the slider offscreen to find the handle and text pixels. The
 * recording listener collects what the control reports, so each test can compare that sequence.
 */
#include "editor/controls/chv_callout_slider.h"

#include <gtest/gtest.h>

#include "gui/coffscreencontext.h"
#include "tests/editor/controls_test_support.h"

namespace hv1::controls_test {
namespace {

using namespace VSTGUI;

constexpr CColor back_colour{230, 230, 230};
constexpr CColor handle_colour{20, 20, 160};
// This is the expected callout text colour. Its red channel 0x72 is below the darkness threshold
// of 200 used by the pixel scans, while the background's 230 is above it, so text and background
// can be told apart.
constexpr CColor callout_colour{0x72, 0x72, 0x72};

// Set up as the panel does: a 150 × 30 background, a 20 × 10 handle
// travelling from 0 to 130 along its bottom, values -100..100 shown as
// whole numbers.
class CalloutSliderTest : public ::testing::Test {
protected:
    SharedPointer<CHVCalloutSlider> make()
    {
        // The travel 0..130 is the 150-point width minus the 20-point handle, so at value v the
        // handle's left edge is 65 + 0.65 × v.
        auto slider = owned(new CHVCalloutSlider(CRect(0, 0, 150, 30), &listener, 42, 0, 130, handle, background,
                                                 CPoint(0, 0)));
        slider->setMin(-100.f);
        slider->setMax(100.f);
        slider->setCalloutPrecision(0);
        // Default 0 is the value a right click restores. Setting the value to 0 after the range
        // puts the handle in the middle of its travel.
        slider->setDefaultValue(0.f);
        slider->setValue(0.f);
        return slider;
    }

    SharedPointer<CBitmap> handle = make_bitmap(20, 10, solid(handle_colour));
    SharedPointer<CBitmap> background = make_bitmap(150, 30, solid(back_colour));
    recording_listener listener;
};

TEST_F(CalloutSliderTest, ConstructionSetsTheCalloutAndTouchMode)
{
    const auto slider =
        owned(new CHVCalloutSlider(CRect(0, 0, 150, 30), &listener, 42, 0, 130, handle, background, CPoint(0, 0)));
    // This is an ASSERT rather than an EXPECT because the following lines dereference the font.
    ASSERT_TRUE(slider->getCalloutFont());
    EXPECT_EQ(slider->getCalloutFont()->getName(), "Arial");
    EXPECT_EQ(slider->getCalloutFont()->getSize(), 11.);
    EXPECT_TRUE(slider->getCalloutSuffix().empty());
    EXPECT_EQ(slider->getCalloutPrecision(), 1);
    EXPECT_EQ(slider->getStyle(), kHorizontal | kLeft);
    EXPECT_EQ(slider->getSliderMode(), CSliderBase::kTouchMode);
    EXPECT_FALSE(slider->wantsFocus());
    // The expected offset is the background height minus the handle height, 30 - 10 = 20, which
    // puts the handle along the bottom edge. The next test shows that with no background the
    // offset stays at 0.
    EXPECT_EQ(slider->getOffsetHandle(), CPoint(0, 20));
    EXPECT_EQ(slider->getValueColor(), callout_colour);
    EXPECT_EQ(slider->getBackground(), background.get());
    EXPECT_EQ(slider->getHandle(), handle.get());
}

TEST_F(CalloutSliderTest, WithoutBackgroundTheHandleStaysAtTheTop)
{
    const auto slider =
        owned(new CHVCalloutSlider(CRect(0, 0, 150, 30), &listener, 42, 0, 130, handle, nullptr, CPoint(0, 0)));
    EXPECT_EQ(slider->getOffsetHandle(), CPoint(0, 0));
    EXPECT_FALSE(slider->getBackground());
}

TEST_F(CalloutSliderTest, CalloutTextIsTheValueInFixedNotation)
{
    // Each row sets value, precision and suffix, then compares the formatted text. A non-empty
    // suffix follows after one space, an empty one adds nothing, and precision 0 rounds, so -12.6
    // gives -13 and 99.5 gives 100.
    const struct {
        float value;
        std::int32_t precision;
        const char* suffix;
        const char* text;
    } cases[] = {
        {-37.4f, 0, "", "-37"},  {0.f, 0, "", "0"},         {-12.6f, 0, "", "-13"},
        {5.f, 1, "dB", "5.0 dB"}, {99.5f, 0, "", "100"},     {12.25f, 2, "%", "12.25 %"},
        {100.f, 1, "", "100.0"},  {-100.f, 0, "", "-100"},
    };
    // One slider serves all rows, and each row sets all three inputs itself, so no row depends on
    // the row before it.
    const auto slider = make();
    for (const auto& c : cases) {
        slider->setValue(c.value);
        slider->setCalloutPrecision(c.precision);
        slider->setCalloutSuffix(c.suffix);
        UTF8String text;
        slider->getCalloutText(text);
        EXPECT_EQ(text.getString(), c.text) << c.value;
    }
}

TEST_F(CalloutSliderTest, RightClickAlwaysResetsAndReports)
{
    // Runs once away from the default and once already at it. In both cases the click must report
    // exactly one change to 0, unlike the colour pad, whose right click at its default is not
    // handled.
    for (const float start : {40.f, 0.f}) {
        const auto slider = make();
        slider->setValue(start);
        // Clears anything recorded before the click, so kinds() reflects the click alone.
        listener.reports.clear();
        CPoint where(10, 25);
        // (10, 25) lies left of the centred handle at 65..85, so the reset does not depend on
        // hitting the handle.
        EXPECT_EQ(slider->onMouseDown(where, kRButton), kMouseEventHandled) << start;
        EXPECT_EQ(slider->getValue(), 0.f);
        EXPECT_EQ(listener.kinds(), one_change) << start;
        EXPECT_EQ(listener.changed_values(), std::vector<float>{0.f});
        // The whole gesture must close inside onMouseDown, because no onMouseUp follows.
        EXPECT_FALSE(slider->isEditing());
    }
}

TEST_F(CalloutSliderTest, MouseWheelDoesNothing)
{
    const auto slider = make();
    slider->setValue(20.f);
    for (const float distance : {1.f, -1.f, 5.f})
        EXPECT_FALSE(slider->onWheel(CPoint(75, 25), kMouseWheelAxisY, distance, 0));
    EXPECT_FALSE(slider->onWheel(CPoint(75, 25), kMouseWheelAxisX, 1.f, kShift));
    EXPECT_EQ(slider->getValue(), 20.f);
    EXPECT_TRUE(listener.reports.empty());
}

// At value 0 the handle covers (65, 20, 85, 30).
TEST_F(CalloutSliderTest, DragMustStartOnTheHandle)
{
    const auto slider = make();
    // (20, 25) is inside the slider but left of the handle. The press, drag and release that
    // follow must not move the value.
    CPoint beside(20, 25);
    slider->onMouseDown(beside, kLButton);
    CPoint moved(40, 25);
    slider->onMouseMoved(moved, kLButton);
    slider->onMouseUp(moved, kLButton);
    EXPECT_EQ(slider->getValue(), 0.f);
    EXPECT_TRUE(listener.changed_values().empty());

    CPoint on_handle(75, 25);
    EXPECT_EQ(slider->onMouseDown(on_handle, kLButton), kMouseEventHandled);
    CPoint right(101, 25); // 26 points = 40 % of the 65-point half travel
    slider->onMouseMoved(right, kLButton);
    slider->onMouseUp(right, kLButton);
    // 26 of the 130 travel points is 0.2 of the range, and 0.2 × 200 = 40 above the start of 0.
    // The tolerance absorbs float rounding.
    EXPECT_NEAR(slider->getValue(), 40.f, 0.01f);
    EXPECT_FALSE(listener.changed_values().empty());
}

TEST_F(CalloutSliderTest, DrawsTheHandleWithItsValueAbove)
{
    const struct {
        float value;
        CCoord handle_left;
    } cases[] = {{0.f, 65.}, {-100.f, 0.}, {100.f, 130.}, {50.f, 97.}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto slider = make();
        slider->setValue(c.value);
        const auto image = hv1::gui::render_view(slider);
        ASSERT_TRUE(image);
        const auto left = static_cast<std::uint32_t>(c.handle_left);
        // Checks the handle's top-left and bottom-right pixels, in rows 20 and 29, since the
        // handle fills the bottom 10 rows.
        EXPECT_PIXEL(image, left, 20, handle_colour);
        EXPECT_PIXEL(image, left + 19, 29, handle_colour);
        // Skipped at the left end, where left - 1 would wrap around as an unsigned number.
        if (left > 0)
            EXPECT_PIXEL(image, left - 1, 25, back_colour);

        // Callout text: darker pixels in the 20 × 10 box above the handle,
        // none elsewhere in that band.
        int text_pixels = 0;
        int stray_pixels = 0;
        const pixel_reader read(image);
        // Scans the 20 rows above the handle across the full width.
        for (std::uint32_t y = 0; y < 20; ++y)
            for (std::uint32_t x = 0; x < 150; ++x) {
                const bool dark = read(x, y).red < 200;
                // Written as x + 6 >= left rather than x >= left - 6 so that it cannot wrap when
                // left is below 6. The box runs from 6 points left of the handle to 6 points past
                // its right edge.
                const bool in_box = x + 6 >= left && x < left + 26; // text may overhang a narrow box
                (in_box ? text_pixels : stray_pixels) += dark ? 1 : 0;
            }
        // More than 5 dark pixels means some text was drawn, and no dark pixels outside the box
        // means the text sits over the handle.
        EXPECT_GT(text_pixels, 5);
        EXPECT_EQ(stray_pixels, 0);
    }
}

// The columns holding text pixels (darker than the background) in the rows
// from 0 to rows; {-1, -1} for none.
std::pair<int, int> text_columns(CBitmap* image, std::uint32_t rows)
{
    const pixel_reader read(image);
    // The width comes from the platform bitmap, so it counts device pixels: at scale 2 that is
    // twice the point width.
    const auto width = static_cast<std::uint32_t>(image->getPlatformBitmap()->getSize().x);
    int first = -1;
    int last = -1;
    // Columns are scanned left to right, and each column stops at its first dark pixel. So first
    // ends as the leftmost column with text and last as the rightmost; both stay -1 if no pixel's
    // red is below 200.
    for (std::uint32_t x = 0; x < width; ++x)
        for (std::uint32_t y = 0; y < rows; ++y)
            if (read(x, y).red < 200) {
                if (first < 0)
                    first = static_cast<int>(x);
                last = static_cast<int>(x);
                break;
            }
    return {first, last};
}

// The whole value shows at every position: centred over the handle where it
// fits, kept inside the slider at the ends, where the parent would clip it.
// Sizes as in the panel: a 120 x 28 background and a 14-point handle.
TEST_F(CalloutSliderTest, TheWholeValueShowsAtEveryPosition)
{
    const auto panel_background = make_bitmap(120, 28, solid(back_colour));
    const auto panel_handle = make_bitmap(14, 14, solid(handle_colour));
    const struct {
        float value;
        const char* text;
    } cases[] = {{-100.f, "-100"}, {0.f, "0"}, {100.f, "100"}, {-99.f, "-99"}};
    for (const double scale : {1., 2.}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " at scale " + std::to_string(scale));
            // Here the travel 0..106 is 120 - 14, so at value 0 the handle starts at 53.
            const auto slider = owned(new CHVCalloutSlider(CRect(0, 0, 120, 28), &listener, 42, 0, 106, panel_handle,
                                                           panel_background, CPoint(0, 0)));
            slider->setMin(-100.f);
            slider->setMax(100.f);
            slider->setCalloutPrecision(0);
            slider->setValue(c.value);
            // The band above the handle is 28 - 14 = 14 points tall, and rows converts it to
            // pixels at the current scale. It stops just before the handle's first row, so the
            // dark handle is not counted as text.
            const auto rows = static_cast<std::uint32_t>(14 * scale);
            const auto drawn = hv1::gui::render_view(slider, scale);
            ASSERT_TRUE(drawn);
            const auto [first, last] = text_columns(drawn, rows);

            // The same text drawn where nothing clips it.
            auto alone = COffscreenContext::create(CPoint(200, 14), scale);
            alone->beginDraw();
            alone->setFillColor(back_colour);
            alone->drawRect(CRect(0, 0, 200, 14), kDrawFilled);
            alone->setFont(slider->getCalloutFont());
            alone->setFontColor(callout_colour);
            alone->drawString(c.text, CRect(0, 0, 200, 14), kCenterText);
            alone->endDraw();
            const auto [alone_first, alone_last] = text_columns(alone->getBitmap(), rows);
            ASSERT_GE(alone_first, 0);

            ASSERT_GE(first, 0);
            // Clipping would narrow the span, so the drawn width must match the unclipped
            // reference within one column.
            EXPECT_NEAR(last - first, alone_last - alone_first, 1) << "columns " << first << ".." << last;
            // Text touching the first or last column would mean it reached the slider's edge,
            // where the parent clips.
            EXPECT_GT(first, 0) << "touches the left edge";
            EXPECT_LT(last, static_cast<int>(120 * scale) - 1) << "touches the right edge";
            if (c.value == 0.f) { // the handle covers 53..67: centred over it
                // (first + last + 1) / 2 is the centre of the pixel span, and dividing by scale
                // turns it into points. The handle's centre is 53 + 7 = 60.
                EXPECT_NEAR((first + last + 1) / 2. / scale, 60., 1.);
            }
        }
    }
}

TEST_F(CalloutSliderTest, SettersKeepTheirValues)
{
    const auto slider = make();
    const auto font = makeOwned<CFontDesc>("DejaVu Sans", 9);
    slider->setCalloutFont(font);
    EXPECT_EQ(slider->getCalloutFont(), font.get());
    // There are two references: the test's pointer and the slider's own.
    EXPECT_EQ(font->getNbReference(), 2);
    slider->setCalloutSuffix("dB");
    slider->setCalloutPrecision(3);
    // newCopy returns a raw pointer, and owned takes it over so it is released at the end of the
    // test.
    const auto copy = owned(static_cast<CHVCalloutSlider*>(slider->newCopy()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getCalloutFont(), font.get());
    // The copy shares the same font object rather than holding a new one, which adds a third
    // reference.
    EXPECT_EQ(font->getNbReference(), 3);
    EXPECT_EQ(copy->getCalloutSuffix(), "dB");
    EXPECT_EQ(copy->getCalloutPrecision(), 3);
}

} // namespace
} // namespace hv1::controls_test
