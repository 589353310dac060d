/*
 * Handles the preview scroll view's zoom, panning, zoom keys and pixel probe. The zoom field is
 * the shared state: the wheel, the keys and set_zoom change it, and zoom_to turns it into the
 * content view's size and place, remembering the scroll position in saved_scroll while the content
 * overflows the view. Panning depends on onMouseDown recording the start point and scroll values
 * before onMouseMoved moves the bars relative to them. While the probe is active, drawRect first
 * draws the container into the offscreen context that sample_probe reads, then draws on screen
 * with the missing notice over it and the magnifier box last.
 */
#include "editor/preview/chv_scroll_view.h"

#include <algorithm>
#include <cmath>

#include "editor/preview/chv_scroll_view_content_view.h"
#include "editor/preview/missing_notice.h"
#include "editor/preview/pixel_probe.h"
#include "editor/preview/preview_fit.h"
#include "gui/cdrawcontext.h"
#include "gui/platform/iplatformframe.h"

namespace hv1 {

using namespace VSTGUI;

namespace {

// Zoom steps: the wheel and the keys, fine with Shift.
constexpr double wheel_step = 1.09;
// With Shift the wheel multiplies or divides the zoom by 1.05 per notch, and without it by 1.09.
// Each step is a ratio, so equal numbers of steps in and out return to the start unless a clamp
// intervened.
constexpr double wheel_step_fine = 1.05;
constexpr double key_step = 1.1;
constexpr double key_step_fine = 1.01;

// True only when the button state is exactly the left button, so a left press combined with
// another button neither starts nor continues a pan.
bool only_left_button(const CButtonState& buttons)
{
    return buttons.getButtonState() == kLButton;
}

// A missing bar reads as 0, so scroll_values works for a view with only one bar.
float value_of(const CScrollbar* bar)
{
    return bar ? bar->getValue() : 0.f;
}

} // namespace

CHVScrollView::CHVScrollView(const CRect& size, const CRect& containerSize, std::int32_t style,
                             CCoord scrollbarWidth)
    : CScrollView(size, containerSize, style, scrollbarWidth)
{
}

// panning is not copied and starts false, so a copy never continues a drag. offscreen is shared by
// reference until the copy is attached or resized.
CHVScrollView::CHVScrollView(const CHVScrollView& other)
    : CScrollView(other),
      IKeyboardHook(),
      probe_position(other.probe_position),
      zoom(other.zoom),
      previous_probe_position(other.previous_probe_position),
      probe_colour(other.probe_colour),
      saved_scroll(other.saved_scroll),
      drag_start_scroll(other.drag_start_scroll),
      drag_start_point(other.drag_start_point),
      probe_active(other.probe_active),
      offscreen(other.offscreen)
{
}

CHVScrollView::~CHVScrollView() noexcept = default;

CHVScrollView::scroll_pair CHVScrollView::scroll_values() const
{
    return {value_of(getHorizontalScrollbar()), value_of(getVerticalScrollbar())};
}

// value is a share of the scrollable range (0 at one end, 1 at the other), computed by callers
// with the range as divisor.
void CHVScrollView::move_scrollbar(CScrollbar* bar, double value)
{
    // A content exactly as large as the view leaves nothing to scroll: the
    // position would be a division by zero and is not set.
    if (!std::isfinite(value))
        return;
    // The bar is set, then its visual and value-changed notifications run, so the content really
    // scrolls rather than only the thumb moving.
    bar->setValue(static_cast<float>(value));
    bar->onVisualChange();
    bar->valueChanged();
    bar->setDirty();
}

void CHVScrollView::zoom_to()
{
    // Only view 0 is zoomed; any other views the container holds are left as they are.
    CView* content = getView(0);
    if (content == nullptr)
        return;
    auto* zoomable = dynamic_cast<CHVScrollViewContentView*>(content);
    // Zoom 0 means that nothing has been fitted yet (an empty picture, or
    // the fit key before the first picture): sizing the content by it would
    // shrink it to nothing, and the next picture would be fitted into that.
    if (zoomable == nullptr || zoom <= 0.) {
        setDirty();
        return;
    }

    // The old rectangle is read before resizing because the current scroll share is meaningful
    // only relative to the old size.
    const CRect old = content->getViewSize();
    const CRect natural = zoomable->get_content_size();
    const double w = natural.right;
    const double h = natural.bottom;

    CScrollbar* const hsb = getHorizontalScrollbar();
    CScrollbar* const vsb = getVerticalScrollbar();
    const scroll_pair current = scroll_values();
    const CCoord view_w = getWidth();
    const CCoord view_h = getHeight();
    // A scroll position is remembered only along an axis where the content overflowed. A fitted
    // axis has no meaningful bar value, so the last overflowing value survives for the next zoom
    // in.
    if (old.getWidth() > view_w)
        saved_scroll.horizontal = current.horizontal;
    if (old.getHeight() > view_h)
        saved_scroll.vertical = current.vertical;

    // Excess of the zoomed content over the view. Example: zoom 1, picture 400 wide, view 500
    // gives ex = -100, so left = 50 and the content is centred. Zoom 2 gives ex = 300, and the
    // content is placed by the current scroll share instead.
    const double ex = zoom * w - view_w;
    const double ey = zoom * h - view_h;

    // A bar that is shown takes its width from the room the content has.
    const std::int32_t active = getActiveScrollbars();
    const CCoord right_bar = (active & kVerticalScrollbarActive) ? getScrollbarWidth() : 0.;
    const CCoord bottom_bar = (active & kHorizontalScrollbarActive) ? getScrollbarWidth() : 0.;
    // For an overflowing axis, left is the scroll share times the old scrollable range (plus a
    // shown bar's width), negated, so the content keeps its scrolled position until the bar values
    // below are restored.
    const CCoord left = ex < 0 ? -ex / 2. : -current.horizontal * (right_bar + old.getWidth() - view_w);
    const CCoord top = ey < 0 ? -ey / 2. : -current.vertical * (bottom_bar + old.getHeight() - view_h);

    const CRect placed(left, top, left + zoom * w, top + zoom * h);
    // follow_content runs only when the content is the container's single view, and before
    // setViewSize, so the offset already matches the new place.
    if (getNbViews() == 1)
        follow_content(placed);
    content->setViewSize(placed, true);

    // Restores the remembered share on each axis that now overflows, so zooming out to a fit and
    // back in returns to the same region.
    if (ex > 0 && hsb)
        hsb->setValue(saved_scroll.horizontal);
    if (ey > 0 && vsb)
        vsb->setValue(saved_scroll.vertical);
    setDirty();
}

void CHVScrollView::follow_content(const CRect& placed)
{
    // Scrolling moves the content by the change of the offset, so the
    // offset must describe the content's new place before it is put there.
    setContainerSize(CRect(0., 0., placed.getWidth(), placed.getHeight()), true);
    const CRect visible = getVisibleClientRect();
    // The offset share is offset ÷ range. Example: placed 1000 wide, visible 500, left -250 gives
    // 250 ÷ 500 = 0.5. A range of 0 or less (content no larger than the view) sets 0 instead of
    // dividing.
    const auto align = [this](CScrollbar* bar, CCoord range, CCoord offset) {
        if (bar == nullptr)
            return;
        bar->setValue(range > 0. ? static_cast<float>(offset / range) : 0.f);
        valueChanged(bar);
    };
    align(getHorizontalScrollbar(), placed.getWidth() - visible.getWidth(), -placed.left);
    align(getVerticalScrollbar(), placed.getHeight() - visible.getHeight(), -placed.top);
}

std::int32_t CHVScrollView::onKeyDown(const VstKeyCode& key, CFrame* /*frame*/)
{
    // Without Control the key is reported unhandled (-1), so the frame passes it on to other
    // handlers.
    if ((key.modifier & MODIFIER_CONTROL) == 0)
        return -1;
    const bool fine = (key.modifier & MODIFIER_SHIFT) != 0;
    const double start = zoom;
    switch (key.character) {
    case '+':
        // Clamped to 0.1…10. At a limit the zoom stays equal to start and no re-layout happens.
        zoom = std::min(zoom * (fine ? key_step_fine : key_step), max_zoom);
        break;
    case '-':
        zoom = std::max(zoom / (fine ? key_step_fine : key_step), min_zoom);
        break;
    case '0':
        // Control+Alt+0 means actual size; plain Control+0 refits to the same share of the view as
        // the first picture, whatever the user had zoomed to.
        if (key.modifier & MODIFIER_ALTERNATE) {
            zoom = 1.0; // one picture pixel per view unit
        } else if (auto* zoomable = dynamic_cast<CHVScrollViewContentView*>(getView(0))) {
            const CRect natural = zoomable->get_content_size();
            zoom = preview_fit(natural.right, natural.bottom, getWidth(), getHeight()) * preview_initial_fit_share;
            zoom_to();
        }
        break;
    default:
        return -1;
    }
    if (zoom != start)
        zoom_to();
    return 1;
}

// Key releases are never consumed.
std::int32_t CHVScrollView::onKeyUp(const VstKeyCode& /*key*/, CFrame* /*frame*/)
{
    return -1;
}

bool CHVScrollView::onWheel(const CPoint& where, const CMouseWheelAxis& /*axis*/, const float& distance,
                            const CButtonState& buttons)
{
    const double old_zoom = zoom;
    // A positive distance zooms in and a negative one zooms out; a distance of 0 leaves the zoom,
    // so the function returns early below.
    const double step = (buttons & kShift) ? wheel_step_fine : wheel_step;
    if (distance > 0)
        zoom = std::min(zoom * step, max_zoom);
    else if (distance < 0)
        zoom = std::max(zoom / step, min_zoom);

    CView* content = getView(0);
    // The wheel event is consumed even when nothing changed, for example at a zoom limit, so it
    // does not scroll the container instead.
    if (content == nullptr || zoom == old_zoom)
        return true;

    // Keep the picture point under the pointer where it is.
    const scroll_pair before = scroll_values();
    const CRect old = content->getViewSize();
    zoom_to();
    // q is the relative change the zoom makes to pixel distances, negated. From 1 to 1.09, q ≈
    // -0.083. The pointer's offset from the content's old scrolled origin times q, divided by the
    // new scrollable range, is the shift in scroll share that keeps the point under the pointer.
    const double q = old_zoom / zoom - 1.;
    const CRect now = content->getViewSize();
    if (CScrollbar* hsb = getHorizontalScrollbar()) {
        move_scrollbar(hsb, before.horizontal - ((where.x - (old.getWidth() * before.horizontal + old.left)) * q) /
                                                    (now.getWidth() - getWidth()));
    }
    if (CScrollbar* vsb = getVerticalScrollbar()) {
        move_scrollbar(vsb, before.vertical - ((where.y - (old.getHeight() * before.vertical + old.top)) * q) /
                                                  (now.getHeight() - getHeight()));
    }
    return true;
}

CMouseEventResult CHVScrollView::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    panning = false;
    CPoint local = where;
    // The container's children, such as the scroll bars, see the press first; its result is
    // returned whenever no pan starts.
    const CMouseEventResult result = CViewContainer::onMouseDown(local, buttons);

    const CRect& r = getViewSize();
    const CCoord bar = getScrollbarWidth();
    // The strips of the scrollbar width along the right and bottom edges are excluded, so presses
    // on the bars never start a pan.
    const bool in_picture = where.x >= r.left && where.x < r.right - bar && where.y >= r.top && where.y < r.bottom - bar;
    if (!in_picture || !only_left_button(buttons))
        return result;

    drag_start_point = where;
    drag_start_scroll = scroll_values();
    panning = true;
    // Called at the start point, dx and dy are 0, so no bar moves yet; the result is "handled".
    return onMouseMoved(where, buttons);
}

CMouseEventResult CHVScrollView::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    panning = false;
    return CScrollView::onMouseUp(where, buttons);
}

CMouseEventResult CHVScrollView::onMouseCancel()
{
    panning = false;
    return CScrollView::onMouseCancel();
}

CMouseEventResult CHVScrollView::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // Only a drag that began on the picture pans: a left button held over
    // the view after a press elsewhere (a scroll bar, another view) would
    // otherwise move the picture from the last drag's start.
    if (!only_left_button(buttons) || !panning)
        return CViewContainer::onMouseMoved(where, buttons);

    if (CView* content = getView(0)) {
        // Offsets from the press point, not from the last move, so rounding does not accumulate.
        // Dragging 50 right with content 1000 and view 500 lowers the horizontal share by 0.1 from
        // its start value.
        const double dx = where.x - drag_start_point.x;
        const double dy = where.y - drag_start_point.y;
        CScrollbar* const hsb = getHorizontalScrollbar();
        // A hidden bar means that axis fits the view; it is not moved.
        if (hsb && hsb->isVisible() && dx != 0)
            move_scrollbar(hsb, drag_start_scroll.horizontal - dx / (content->getWidth() - getWidth()));
        CScrollbar* const vsb = getVerticalScrollbar();
        if (vsb && vsb->isVisible() && dy != 0)
            move_scrollbar(vsb, drag_start_scroll.vertical - dy / (content->getHeight() - getHeight()));
    }
    return kMouseEventHandled;
}

void CHVScrollView::make_offscreen(CFrame* frame, const CRect& rect)
{
    // The old context is dropped first, so with no platform frame or an area under one unit the
    // view has none. drawRect then skips the offscreen copy and the probe samples all read white.
    offscreen = nullptr;
    IPlatformFrame* platform = frame ? frame->getPlatformFrame() : nullptr;
    if (platform && rect.getWidth() >= 1. && rect.getHeight() >= 1.)
        offscreen = platform->createOffscreenContext(rect.getWidth(), rect.getHeight(), 1.);
}

void CHVScrollView::setViewSize(const CRect& rect, bool invalid)
{
    if (CFrame* frame = getFrame())
        make_offscreen(frame, rect);

    // The container is resized with the bars' auto-hiding off; the bars are
    // then laid out once for the new size by setContainerSize.
    const std::int32_t style = getStyle();
    // A bar hidden by auto-hiding during the resize would change the client area while the
    // container is laid out. Auto-hiding is restored right after, before the bars' final layout.
    const bool auto_hide = (style & kAutoHideScrollbars) != 0;
    if (auto_hide)
        setStyle(style & ~kAutoHideScrollbars);
    CViewContainer::setViewSize(rect, invalid);
    if (auto_hide)
        setStyle(getStyle() | kAutoHideScrollbars);

    // Re-applying the current container size recomputes the scrollbars for the new view size.
    setContainerSize(getContainerSize(), true);
}

bool CHVScrollView::attached(CView* parent)
{
    // The keyboard hook and offscreen context exist only when attached directly to the frame;
    // attached anywhere else, the view has no offscreen context and no zoom keys.
    if (auto* frame = dynamic_cast<CFrame*>(parent)) {
        make_offscreen(frame, getViewSize());
        frame->registerKeyboardHook(this);
    } else {
        offscreen = nullptr;
    }
    return CScrollView::attached(parent);
}

bool CHVScrollView::removed(CView* parent)
{
    // Mirrors attached: only a frame parent had the hook registered.
    if (auto* frame = dynamic_cast<CFrame*>(parent))
        frame->unregisterKeyboardHook(this);
    return CScrollView::removed(parent);
}

void CHVScrollView::set_probe_active(bool on)
{
    if (on == probe_active)
        return;
    // The copy cursor marks probing; it is set on the platform frame, so it applies wherever the
    // pointer is over the frame.
    if (CFrame* frame = getFrame()) {
        if (IPlatformFrame* platform = frame->getPlatformFrame())
            platform->setMouseCursor(on ? kCursorCopy : kCursorDefault);
    }
    // While probing, new pictures are shown unconverted.
    if (auto* zoomable = dynamic_cast<CHVScrollViewContentView*>(getView(0)))
        zoomable->set_use_monitor_profile(!on);
    probe_active = on;
    // Turning the probe on redraws so the offscreen copy is made; turning it off does not
    // invalidate, so the last box stays drawn until the next redraw.
    if (on)
        invalid();
}

void CHVScrollView::set_probe_position(const CPoint& where)
{
    // Each change keeps the previous position, which probe_margin uses to widen the zone where the
    // box is drawn.
    if (where != probe_position) {
        previous_probe_position = probe_position;
        probe_position = where;
        invalid();
    }
    // Moving to nowhere also forgets the previous position, so the next probe starts with the
    // smallest margin (1, 1).
    if (where == CPoint(-1., -1.))
        previous_probe_position = CPoint(-1., -1.);
}

void CHVScrollView::drawRect(CDrawContext* context, const CRect& updateRect)
{
    // The offscreen copy is drawn from the same update area as the screen, so probe samples match
    // what is shown, notice excluded.
    if (probe_active && offscreen) {
        offscreen->beginDraw();
        CViewContainer::drawRect(offscreen, updateRect);
        offscreen->endDraw();
    }
    CViewContainer::drawRect(context, updateRect);
    if (const auto* content = dynamic_cast<const CHVScrollViewContentView*>(getView(0)))
        if (const content_notice* notice = content->get_missing_notice())
            draw_missing_notice(*context, getViewSize(), *notice);

    // Sampling runs on every redraw, also while the probe is off, so probe_colour follows the last
    // position either way.
    const CPoint margin = probe_margin(previous_probe_position, probe_position);
    const probe_samples samples = sample_probe(offscreen, probe_position);
    probe_colour = probe_mean_colour(samples);

    const CRect& r = getViewSize();
    const CPoint& p = probe_position;
    // The box is drawn only while the probe is inside the view shrunk by the margin. A fast move
    // (a large margin) near an edge hides it.
    if (p.x >= r.left + margin.x && p.x < r.right - margin.x && p.y >= r.top + margin.y && p.y < r.bottom - margin.y) {
        context->saveGlobalState();
        draw_probe_box(context, probe_box_rect(r, margin, p), probe_colour, samples);
        context->restoreGlobalState();
    }
    setDirty(false);
}

} // namespace hv1
