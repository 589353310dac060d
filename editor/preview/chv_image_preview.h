#pragma once

#include <memory>
#include <new>
#include <utility>

#include "editor/preview/chv_scroll_view.h"
#include "editor/preview/chv_scroll_view_content_view.h"
#include "editor/preview/preview_bitmap.h"
#include "editor/preview/preview_fit.h"
#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"
#include "gui/cview.h"
#include "shared/icomponent.h"
#include "shared/ihost.h"
#include "shared/image.h"
#include "shared/log.h"

namespace hv1 {

// The live preview: keeps its own copy of the newest preview picture, turns
// it into the 8-bit display bitmap (converted to the monitor profile when
// the host can) at most once per idle turn, and draws that bitmap scaled to
// fit its rectangle. The display bitmap is the view's background. T is the
// editor view type and changes nothing.
template <typename T>
class CHVImagePreview : public VSTGUI::CView, public CHVScrollViewContentView {
public:
    CHVImagePreview(const VSTGUI::CRect& size, std::weak_ptr<icomponent_v1> component)
        : VSTGUI::CView(size), component(std::move(component))
    {
    }

    // A copy has the same size, flags and component, and its own copy of
    // the picture's pixels.
    CHVImagePreview(const CHVImagePreview& other)
        : VSTGUI::CView(other),
          CHVScrollViewContentView(),
          use_monitor_profile(other.use_monitor_profile),
          bitmap_dirty(other.bitmap_dirty),
          missing(other.missing),
          missing_notice(other.missing_notice),
          component(other.component)
    {
        copy_image(image, other.image);
    }

    ~CHVImagePreview() noexcept override = default;
    CLASS_METHODS(CHVImagePreview, VSTGUI::CView)

    // The background bitmap, centred in the view at its own size (which
    // update_bitmap and setViewSize keep fitted to the view).
    void draw(VSTGUI::CDrawContext* context) override
    {
        setDirty(false);
        VSTGUI::CBitmap* bitmap = getBackground();
        if (bitmap == nullptr)
            return;
        VSTGUI::CRect dest(0., 0., bitmap->getWidth(), bitmap->getHeight());
        dest.centerInside(getViewSize());
        bitmap->draw(context, dest, VSTGUI::CPoint(0., 0.), 1.f);
    }

    // Refits the display bitmap to the new size, then resizes.
    void setViewSize(const VSTGUI::CRect& rect, bool invalid = true) override
    {
        if (VSTGUI::CBitmap* bitmap = getBackground()) {
            if (const auto& platform_bitmap = bitmap->getPlatformBitmap()) {
                const VSTGUI::CPoint pixels = platform_bitmap->getSize();
                fit_bitmap(*platform_bitmap, pixels.x, pixels.y, rect);
            }
        }
        VSTGUI::CView::setViewSize(rect, invalid);
    }

    // (0, 0, width, height) of the picture; empty before the first one.
    VSTGUI::CRect get_content_size() override
    {
        return {0., 0., static_cast<double>(image.width), static_cast<double>(image.height)};
    }

    // Takes a copy of a new preview picture; the display bitmap follows at
    // the next update_bitmap. The first picture is fitted into the scroll
    // view at 91 %; later ones keep the zoom the user chose. A copy that
    // cannot be made (out of memory) leaves the preview missing.
    virtual void set_image(hv1::image& source)
    {
        try {
            copy_image(image, source);
        } catch (const std::bad_alloc&) {
            cannot_show();
            return;
        }
        if (auto* scroll_view = enclosing_scroll_view(); scroll_view && scroll_view->get_zoom() <= 0.) {
            scroll_view->set_zoom(preview_fit(static_cast<double>(image.width), static_cast<double>(image.height),
                                              getWidth(), getHeight()) *
                                  preview_initial_fit_share);
            scroll_view->zoom_to();
        }
        bitmap_dirty = true;
    }

    // Rebuilds the display bitmap when a new picture arrived. A preview
    // that is hidden or detached then keeps its old bitmap until the next
    // picture.
    virtual void update_bitmap()
    {
        if (!bitmap_dirty)
            return;
        bitmap_dirty = false;

        const std::shared_ptr<icomponent_v1> owner = component.lock();
        if (!owner || image.format == image_format_none || !isAttached() || !isVisible())
            return;

        if (const std::shared_ptr<ihost_v1> host = owner->get_host();
            host && use_monitor_profile && host->has_working_color_profile())
            host->convert_to_monitor_color_profile(image);

        VSTGUI::SharedPointer<VSTGUI::CBitmap> bitmap;
        try {
            bitmap = make_display_bitmap(image);
        } catch (const std::bad_alloc&) {
        }
        if (!bitmap) {
            // No picture, rather than a blank one that looks like a result.
            cannot_show();
            return;
        }
        if (const auto& platform_bitmap = bitmap->getPlatformBitmap())
            fit_bitmap(*platform_bitmap, static_cast<double>(image.width), static_cast<double>(image.height),
                       getViewSize());
        setBackground(bitmap);
        if (missing) {
            missing = false;
            invalid_area();
        }
    }

    // The notice shown when no preview can be made.
    void set_missing_notice(content_notice notice) { missing_notice = std::move(notice); }

    // No preview can be made: the picture, now out of date, is dropped (its
    // memory freed) and the notice takes its place until the next picture
    // has been made. The zoom stays as the user chose it.
    void show_missing()
    {
        missing = true;
        bitmap_dirty = false;
        setBackground(nullptr);
        image.release();
        image.width = 0;
        image.height = 0;
        image.row_bytes = 0;
        image.format = image_format_none;
        image.owns_data = false;
        invalid_area();
    }

    const content_notice* get_missing_notice() const override { return missing ? &missing_notice : nullptr; }

    // Applies from the next picture on; only marks the view for redrawing.
    void set_use_monitor_profile(bool use) override
    {
        if (use == use_monitor_profile)
            return;
        use_monitor_profile = use;
        setDirty();
    }

    bool get_use_monitor_profile() const { return use_monitor_profile; }
    bool is_bitmap_dirty() const { return bitmap_dirty; }
    const hv1::image& get_image() const { return image; }

private:
    // A preview made that cannot be shown here (no room for the view's copy
    // or its bitmap) is missing all the same, and the log says so, as it says
    // of one that could not be made.
    void cannot_show()
    {
        log_noexcept("Preview cannot be shown: out of memory.");
        show_missing();
    }

    // The notice is drawn over the scroll view's whole area, the picture
    // only over this view's.
    void invalid_area()
    {
        if (auto* scroll_view = enclosing_scroll_view())
            scroll_view->invalid();
        else
            invalid();
    }

    // The scroll view this preview sits in: its parent's parent.
    CHVScrollView* enclosing_scroll_view() const
    {
        VSTGUI::CView* parent = getParentView();
        return parent ? dynamic_cast<CHVScrollView*>(parent->getParentView()) : nullptr;
    }

    // Gives the bitmap the scale factor at which w × h pixels exactly fit
    // area in one direction. An empty area has no such factor; the bitmap
    // then keeps the one it has.
    static void fit_bitmap(VSTGUI::IPlatformBitmap& bitmap, double w, double h, const VSTGUI::CRect& area)
    {
        const double scale = preview_fit(w, h, area.getWidth(), area.getHeight());
        if (scale > 0.)
            bitmap.setScaleFactor(1. / scale);
    }

    bool use_monitor_profile = true;
    bool bitmap_dirty = false;
    bool missing = false;
    content_notice missing_notice;
    hv1::image image;
    std::weak_ptr<icomponent_v1> component;
};

} // namespace hv1
