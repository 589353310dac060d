// The preview view: picture copies, the first fit, the display bitmap and
// its drawing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <utility>

#include "editor/preview/preview_fit.h"
#include "preview_fixtures.h"
#include "tests/support/scoped_log_sink.h"

namespace hv1 {
namespace {

using preview_test::make_float_image;
using preview_test::make_image;
using preview_test::pixel_at;
using preview_test::preview_frame;
using preview_test::preview_view;
using preview_test::put_pixel;
using VSTGUI::CColor;
using VSTGUI::CRect;

TEST(PreviewFit, LargestScaleAtWhichThePictureFits)
{
    // Each case expects the smaller of area width over picture width and area height over picture
    // height: 530 / 1600 = 0.33125 beats 528 / 900, while 1600 / 1600 = 1 loses to 300 / 900. A
    // zero picture side drops out, so 0 × 5 into 10 × 10 gives 10 / 5 = 2. A zero area side gives
    // 0, and a picture with both sides zero gives 0 instead of a division by zero.
    const struct {
        double w, h, area_w, area_h, expected;
    } cases[] = {
        {1600, 900, 530, 528, 0.33125},   // landscape: the width decides
        {1600, 900, 1600, 300, 1. / 3.},  // landscape, too high for the area: the height
        {900, 1600, 528, 530, 0.33125},   // portrait: the height decides
        {900, 1600, 100, 1600, 1. / 9.},  // portrait, too wide: the width
        {100, 100, 50, 80, 0.5},          // square counts as portrait
        {0, 5, 10, 10, 2.},               // a zero side still fits by the other
        {1600, 900, 0, 528, 0.},          // no area: nothing shows
        {0, 0, 530, 528, 0.},             // no picture: no scale (not infinity)
        {0, 0, 0, 0, 0.},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(preview_fit(c.w, c.h, c.area_w, c.area_h), c.expected)
            << c.w << "x" << c.h << " into " << c.area_w << "x" << c.area_h;
}

TEST(PreviewView, FirstPictureFitsTheScrollViewAt91Percent)
{
    preview_frame f;
    // Before any picture the content size is empty.
    EXPECT_EQ(f.preview->get_content_size(), CRect(0, 0, 0, 0));
    auto picture = make_image(image_format_argb_float, 1600, 900);
    // set_image alone fits the first picture and places the preview; the bitmap is only marked for
    // rebuilding.
    f.preview->set_image(*picture);

    EXPECT_DOUBLE_EQ(f.scroll->get_zoom(), 0.33125 * 0.91);
    EXPECT_DOUBLE_EQ(f.scroll->get_zoom(), 0.3014375);
    EXPECT_EQ(f.preview->get_content_size(), CRect(0, 0, 1600, 900));
    // The preview is centred at the zoom: 1600 × 0.3014375 = 482.3 wide from (530 − 482.3) / 2 =
    // 23.85, and 900 × 0.3014375 = 271.29375 high from (528 − 271.29375) / 2 = 128.353125.
    const CRect r = f.preview->getViewSize();
    EXPECT_NEAR(r.left, 23.85, 1e-9);
    EXPECT_NEAR(r.top, 128.353125, 1e-9);
    EXPECT_NEAR(r.getWidth(), 482.3, 1e-9);
    EXPECT_NEAR(r.getHeight(), 271.29375, 1e-9);
    EXPECT_TRUE(f.preview->is_bitmap_dirty());
}

TEST(PreviewView, LaterPicturesKeepTheZoomUntilTheNextZoomTo)
{
    preview_frame f;
    auto first = make_image(image_format_argb_float, 1600, 900);
    auto second = make_image(image_format_argb_float, 800, 800);
    f.preview->set_image(*first);
    const CRect placed = f.preview->getViewSize();

    // A second picture of another shape keeps both the zoom and the preview's rectangle.
    f.preview->set_image(*second);
    EXPECT_DOUBLE_EQ(f.scroll->get_zoom(), 0.3014375);
    EXPECT_EQ(f.preview->getViewSize(), placed);

    // zoom_to lays the new picture out at the kept zoom: 800 × 0.3014375 = 241.15 on each side,
    // centred from (530 − 241.15) / 2 = 144.425.
    f.scroll->zoom_to();
    const double side = 800 * 0.3014375;
    EXPECT_NEAR(f.preview->getViewSize().getWidth(), side, 1e-9);
    EXPECT_NEAR(f.preview->getViewSize().getHeight(), side, 1e-9);
    EXPECT_NEAR(f.preview->getViewSize().left, (530 - side) / 2, 1e-9);
}

TEST(PreviewView, EmptyPicturesAndViewsLeaveTheZoomUnfitted)
{
    {
        preview_frame f;
        auto empty = make_image(image_format_argb_float, 0, 0);
        // A 0 × 0 picture gives no fit, so the zoom stays 0 and the preview keeps the scroll
        // view's full rectangle.
        f.show(*empty);
        EXPECT_EQ(f.scroll->get_zoom(), 0.);
        EXPECT_EQ(f.preview->getViewSize(), CRect(0, 0, 530, 528));
        // The fit key with nothing to fit leaves the preview as it is, too.
        VSTGUI::VstKeyCode fit;
        fit.character = '0';
        fit.modifier = VSTGUI::MODIFIER_CONTROL;
        EXPECT_EQ(f.scroll->onKeyDown(fit, f.frame), 1);
        EXPECT_EQ(f.scroll->get_zoom(), 0.);
        EXPECT_EQ(f.preview->getViewSize(), CRect(0, 0, 530, 528));
        // The next real picture is still the first to be fitted.
        auto picture = make_float_image(4, 2, 1.f, 0.f, 0.f);
        f.show(*picture);
        // 4 × 2 into 530 × 528: 530 / 4 = 132.5 is below 528 / 2 = 264, so the zoom is 132.5 ×
        // 0.91.
        EXPECT_DOUBLE_EQ(f.scroll->get_zoom(), 530. / 4 * 0.91);
        f.render();
    }
    {
        preview_frame f;
        // With a preview of no size nothing can be fitted, yet a bitmap is still made, at scale
        // factor 1.
        f.preview->setViewSize(CRect(0, 0, 0, 0));
        auto picture = make_float_image(4, 2, 1.f, 0.f, 0.f);
        f.show(*picture);
        EXPECT_EQ(f.scroll->get_zoom(), 0.);
        ASSERT_TRUE(f.preview->getBackground());
        EXPECT_EQ(f.preview->getBackground()->getPlatformBitmap()->getScaleFactor(), 1.);
    }
}

TEST(PreviewView, UpdateBuildsTheBitmapOncePerPicture)
{
    preview_frame f;
    // No bitmap exists before any picture, and update_bitmap without a picture makes none.
    EXPECT_FALSE(f.preview->getBackground());
    f.preview->update_bitmap(); // nothing yet
    EXPECT_FALSE(f.preview->getBackground());

    auto picture = make_float_image(1600, 900, 0.f, 0.f, 1.f);
    f.preview->set_image(*picture);
    f.preview->update_bitmap();
    VSTGUI::CBitmap* shown = f.preview->getBackground();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(f.preview->is_bitmap_dirty());
    // The platform bitmap has one pixel per picture pixel. Its scale factor, 1600 / 482.3, makes
    // it 482.3 view units wide, the preview's width.
    EXPECT_EQ(shown->getPlatformBitmap()->getSize(), VSTGUI::CPoint(1600, 900));
    // The bitmap's size in view units fits the preview's rectangle.
    EXPECT_NEAR(shown->getWidth(), f.preview->getWidth(), 1e-9);
    EXPECT_NEAR(shown->getPlatformBitmap()->getScaleFactor(), 1600 / 482.3, 1e-9);

    // Without a new picture update_bitmap keeps the bitmap. After set_image, even twice with the
    // same picture, it builds a new one.
    f.preview->update_bitmap(); // no new picture: same bitmap
    EXPECT_EQ(f.preview->getBackground(), shown);
    f.preview->set_image(*picture);
    f.preview->set_image(*picture);
    f.preview->update_bitmap();
    EXPECT_NE(f.preview->getBackground(), shown);
}

TEST(PreviewView, IdleTurnRedrawsThePreviewOnly)
{
    preview_frame f;
    auto picture = make_float_image(1600, 900, 0.f, 0.f, 1.f);
    f.show(*picture);
    f.render();
    f.frame->invalidateDirtyViews();
    // After rendering and collecting dirty views, nothing is left to redraw.
    EXPECT_TRUE(f.platform()->getInvalidRegion().isEmpty());

    // Showing the picture again invalidates just the preview's rectangle, made integral.
    f.show(*picture);
    f.frame->invalidateDirtyViews();
    CRect redrawn = f.preview->getViewSize();
    EXPECT_EQ(f.platform()->getInvalidRegion(), redrawn.makeIntegral());
}

TEST(PreviewView, DrawsThePictureUprightCentredOnBlack)
{
    preview_frame f(CRect(0, 0, 200, 100));
    // 40 × 20 stored bottom-up: logical rows 0 to 9 red, 10 to 19 blue.
    auto picture = make_image(image_format_argb_float, 40, 20, true);
    for (std::uint64_t y = 0; y < 20; ++y)
        for (std::uint64_t x = 0; x < 40; ++x)
            put_pixel<float>(*picture, x, y, 1.f, y < 10 ? 1.f : 0.f, 0.f, y < 10 ? 0.f : 1.f);
    f.show(*picture);
    // Fit 5 × 0.91: the picture spans 182 × 91 units from (9, 4.5).
    EXPECT_EQ(f.preview->getViewSize(), CRect(9, 4.5, 191, 95.5));
    VSTGUI::CBitmap* frame_image = f.render();
    ASSERT_TRUE(frame_image);
    // The rows stored bottom-up come out upright: red above the middle at y 20 and blue below it
    // at y 80. Black is shown outside the picture, above at y 2 and to the left at x 5.
    EXPECT_EQ(pixel_at(frame_image, 100, 20), CColor(255, 0, 0, 255));
    EXPECT_EQ(pixel_at(frame_image, 100, 80), CColor(0, 0, 255, 255));
    EXPECT_EQ(pixel_at(frame_image, 100, 2), CColor(0, 0, 0, 255));
    EXPECT_EQ(pixel_at(frame_image, 5, 50), CColor(0, 0, 0, 255));
    EXPECT_TRUE(preview_test::write_png_if_asked(frame_image, "preview_upright.png"));
}

// Whether any pixel of area in the frame's picture differs from black.
bool anything_drawn(VSTGUI::CBitmap* frame_image, const CRect& area)
{
    // The rectangle's edges are cut to whole pixels and each pixel is compared with opaque black;
    // the first difference ends the search.
    for (auto y = static_cast<std::uint32_t>(area.top); y < static_cast<std::uint32_t>(area.bottom); ++y)
        for (auto x = static_cast<std::uint32_t>(area.left); x < static_cast<std::uint32_t>(area.right); ++x)
            if (pixel_at(frame_image, x, y) != CColor(0, 0, 0, 255))
                return true;
    return false;
}

// A preview that could not be made, told by the session or met by the view
// itself (its display bitmap cannot be made), shows its notice in place of
// any picture, the old one dropped; the next picture made takes its place
// again at the zoom the user chose.
TEST(PreviewView, APreviewThatCannotBeMadeShowsItsNoticeUntilTheNextPicture)
{
    const struct {
        const char* how;
        void (*fail)(preview_frame& f);
        bool logged; // the session has logged why already
    } failures[] = {
        {"the session says so", [](preview_frame& f) { f.preview->show_missing(); }, false},
        // Wider than any bitmap the platform makes.
        {"no bitmap for it", [](preview_frame& f) { f.show(*make_float_image(40000, 1, 1.f, 0.f, 0.f)); }, true},
    };
    // Log lines are collected while the sink lives. Only the failure met by the view itself writes
    // the out-of-memory line, once; show_missing writes none.
    std::vector<std::string> lines;
    const hv1::test::scoped_log_sink sink([&lines](std::string_view line) { lines.emplace_back(line); });
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.how);
        lines.clear();
        preview_frame f(CRect(0, 0, 200, 100));
        // get_missing_notice returns null while a picture is shown, even with a notice set.
        f.preview->set_missing_notice({"NO PREVIEW", {"The preview could not be made."}});
        const auto blue = make_float_image(40, 20, 0.f, 0.f, 1.f);
        f.show(*blue);
        // The zoom of the first picture is kept, to compare after the preview recovers.
        const double zoom = f.scroll->get_zoom();
        ASSERT_GT(zoom, 0.);
        EXPECT_EQ(f.preview->get_missing_notice(), nullptr);

        // After the failure the notice is returned, the old background and content size are gone,
        // the middle is no longer blue, and something other than black is drawn there.
        failure.fail(f);
        EXPECT_EQ(std::ranges::count(lines, "Preview cannot be shown: out of memory."), failure.logged ? 1 : 0);
        ASSERT_NE(f.preview->get_missing_notice(), nullptr);
        EXPECT_EQ(f.preview->get_missing_notice()->title, "NO PREVIEW");
        EXPECT_FALSE(f.preview->getBackground()) << "the old picture is still shown";
        EXPECT_EQ(f.preview->get_content_size(), CRect(0, 0, 0, 0));
        VSTGUI::CBitmap* noticed = f.render();
        ASSERT_TRUE(noticed);
        EXPECT_NE(pixel_at(noticed, 100, 50), CColor(0, 0, 255, 255));
        EXPECT_TRUE(anything_drawn(noticed, CRect(60, 30, 140, 70))) << "no notice in the middle";
        EXPECT_TRUE(preview_test::write_png_if_asked(noticed, "preview_missing.png"));

        // The same picture shown again clears the notice, keeps the zoom from before, and brings
        // the blue back into the middle.
        f.show(*blue);
        EXPECT_EQ(f.preview->get_missing_notice(), nullptr);
        EXPECT_EQ(f.scroll->get_zoom(), zoom);
        VSTGUI::CBitmap* shown = f.render();
        ASSERT_TRUE(shown);
        EXPECT_EQ(pixel_at(shown, 100, 50), CColor(0, 0, 255, 255));
    }
}

// A picture far smaller than its view is enlarged: its edge pixels must not
// fade into the black beyond them, so that a flat picture stays flat.
TEST(PreviewView, TinyPicturesEnlargedStayFlatToTheirEdges)
{
    struct tiny {
        std::uint64_t width, height;
    };
    // Pictures one, two and three pixels across, each enlarged to fit 200 × 100 at 91 percent.
    for (const tiny t : {tiny{1, 1}, tiny{2, 1}, tiny{3, 2}}) {
        SCOPED_TRACE(testing::Message() << t.width << " x " << t.height);
        preview_frame f(CRect(0, 0, 200, 100));
        f.show(*make_float_image(t.width, t.height, 0.8f, 0.4f, 0.2f));
        VSTGUI::CBitmap* frame_image = f.render();
        ASSERT_TRUE(frame_image);
        const CRect shown = f.preview->getViewSize();
        // 0.8, 0.4 and 0.2 of 255 are 204, 102 and 51.
        const CColor flat(204, 102, 51, 255);
        // Just inside each corner and at the middle.
        const auto left = static_cast<std::uint32_t>(std::ceil(shown.left)) + 1;
        const auto top = static_cast<std::uint32_t>(std::ceil(shown.top)) + 1;
        const auto right = static_cast<std::uint32_t>(std::floor(shown.right)) - 2;
        const auto bottom = static_cast<std::uint32_t>(std::floor(shown.bottom)) - 2;
        for (const auto& [x, y] : {std::pair{left, top}, std::pair{right, top}, std::pair{left, bottom},
                                   std::pair{right, bottom}, std::pair{(left + right) / 2, (top + bottom) / 2}})
            EXPECT_EQ(pixel_at(frame_image, x, y), flat) << x << ", " << y;
        // Nothing is drawn beyond the picture.
        EXPECT_EQ(pixel_at(frame_image, left - 3, (top + bottom) / 2), CColor(0, 0, 0, 255));
        EXPECT_TRUE(preview_test::write_png_if_asked(frame_image, "preview_tiny.png"));
    }
}

TEST(PreviewView, HiddenPreviewKeepsItsBitmapUntilTheNextPicture)
{
    preview_frame f;
    auto red = make_float_image(8, 8, 1.f, 0.f, 0.f);
    auto green = make_float_image(8, 8, 0.f, 1.f, 0.f);
    f.show(*red);
    VSTGUI::CBitmap* shown = f.preview->getBackground();

    // While the preview is hidden, show keeps the red bitmap. After it becomes visible, the next
    // update does not build the green one either.
    f.preview->setVisible(false);
    f.show(*green);
    EXPECT_EQ(f.preview->getBackground(), shown);
    f.preview->setVisible(true);
    f.preview->update_bitmap(); // the green picture is not shown late
    EXPECT_EQ(f.preview->getBackground(), shown);

    // An alpha of zero holds the bitmap back as hiding does; at full alpha the next show builds
    // the green one.
    f.preview->setAlphaValue(0.f);
    f.show(*green);
    EXPECT_EQ(f.preview->getBackground(), shown);
    f.preview->setAlphaValue(1.f);
    f.show(*green);
    EXPECT_NE(f.preview->getBackground(), shown);
}

TEST(PreviewView, DetachedPreviewOrGoneComponentShowsNothing)
{
    preview_test::component_with_host owner;
    VSTGUI::SharedPointer<preview_view> loose = VSTGUI::makeOwned<preview_view>(CRect(0, 0, 10, 10), owner.component);
    auto picture = make_float_image(2, 2, 1.f, 1.f, 1.f);
    loose->set_image(*picture); // no scroll view around it: no fit, no crash
    // update_bitmap makes no bitmap for a preview outside a scroll view either.
    loose->update_bitmap();
    EXPECT_FALSE(loose->getBackground());

    preview_frame f;
    f.preview->set_image(*picture);
    // The host is reset along with the component, and the expired weak pointer confirms that
    // nothing else holds the component.
    std::weak_ptr<ccomponent_v1> gone = f.owner.component;
    f.owner.host.reset();
    f.owner.component.reset();
    ASSERT_TRUE(gone.expired());
    // With the component gone, update_bitmap makes nothing.
    f.preview->update_bitmap();
    EXPECT_FALSE(f.preview->getBackground());
}

TEST(PreviewView, MonitorProfileConvertsThePreviewsOwnCopy)
{
    const struct {
        bool offers_profile;
        bool use_profile;
        int conversions;
    } cases[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}};
    for (const auto& c : cases) {
        preview_frame f;
        f.owner.host->offers_profile = c.offers_profile;
        f.preview->set_use_monitor_profile(c.use_profile);
        auto picture = make_float_image(4, 4, 1.f, 1.f, 1.f);
        f.show(*picture);
        EXPECT_EQ(f.owner.host->conversions, c.conversions);
        if (c.conversions > 0) {
            // The host is handed the preview's own copy, not the picture passed in.
            EXPECT_EQ(f.owner.host->converted, &f.preview->get_image());
            // The shown picture is converted, the session's is not.
            EXPECT_EQ(pixel_at(f.preview->getBackground(), 0, 0), CColor(255, 0, 255, 255));
            // Byte offset 8 is the third float lane, green in ARGB. The host zeroes it in the
            // copy, which shows white as (255, 0, 255), while the picture passed in still holds 1
            // there.
            float green = 0.f;
            std::memcpy(&green, picture->row(0) + 8, sizeof green);
            EXPECT_EQ(green, 1.f);
        } else {
            EXPECT_EQ(pixel_at(f.preview->getBackground(), 0, 0), CColor(255, 255, 255, 255));
        }
    }
}

TEST(PreviewView, SwitchingTheProfileOnlyMarksTheViewForRedrawing)
{
    preview_frame f;
    auto picture = make_float_image(4, 4, 1.f, 1.f, 1.f);
    f.show(*picture);
    VSTGUI::CBitmap* shown = f.preview->getBackground();
    // Collecting dirty views and rendering leave the preview clean before the switch.
    f.frame->invalidateDirtyViews();
    f.platform()->render();
    ASSERT_FALSE(f.preview->isDirty());

    // The profile is on here, so setting it on again changes nothing. Turning it off marks the
    // view for redrawing but neither rebuilds the bitmap nor marks it for rebuilding.
    f.preview->set_use_monitor_profile(true); // unchanged
    EXPECT_FALSE(f.preview->isDirty());
    f.preview->set_use_monitor_profile(false);
    EXPECT_TRUE(f.preview->isDirty());
    EXPECT_FALSE(f.preview->get_use_monitor_profile());
    EXPECT_EQ(f.preview->getBackground(), shown);
    EXPECT_FALSE(f.preview->is_bitmap_dirty());
}

TEST(PreviewView, ResizingRefitsTheBitmap)
{
    preview_frame f;
    auto picture = make_float_image(1600, 900, 0.f, 1.f, 0.f);
    f.show(*picture);
    // A new rectangle rescales the bitmap to fit inside it with the picture's shape. 800 × 800
    // gives 800 wide and 800 × 900 / 1600 = 450 high; 100 × 10 gives 10 high and 10 × 1600 / 900
    // wide.
    f.preview->setViewSize(CRect(0, 0, 800, 800));
    EXPECT_NEAR(f.preview->getBackground()->getWidth(), 800, 1e-9);
    EXPECT_NEAR(f.preview->getBackground()->getHeight(), 450, 1e-9);
    f.preview->setViewSize(CRect(0, 0, 100, 10));
    EXPECT_NEAR(f.preview->getBackground()->getWidth(), 10. * 1600 / 900, 1e-9);
    EXPECT_NEAR(f.preview->getBackground()->getHeight(), 10, 1e-9);
}

TEST(PreviewView, CopyHasItsOwnPixels)
{
    preview_frame f;
    auto picture = make_float_image(2, 2, 0.5f, 0.5f, 0.5f);
    f.preview->set_image(*picture);
    // owned adopts the copy's reference.
    VSTGUI::SharedPointer<VSTGUI::CView> copy = VSTGUI::owned(f.preview->newCopy());
    auto* copied = dynamic_cast<preview_view*>(copy.get());
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->getViewSize(), f.preview->getViewSize());
    // The copy has a bitmap still to build and the 2 × 2 picture as its content.
    EXPECT_TRUE(copied->is_bitmap_dirty());
    ASSERT_EQ(copied->get_content_size(), CRect(0, 0, 2, 2));
    // Its pixels sit in a separate buffer holding the same 2 × 2 × 16 = 64 bytes.
    EXPECT_NE(copied->get_image().data, f.preview->get_image().data);
    EXPECT_EQ(std::memcmp(copied->get_image().data, f.preview->get_image().data, 64), 0);
}

} // namespace
} // namespace hv1
