#pragma once

#include <cstdint>

#include "gui/cframe.h"
#include "gui/coffscreencontext.h"
#include "gui/cscrollview.h"

namespace hv1 {

// The scroll view around the preview: owns the zoom (displayed size ÷ picture
// size), sizes and places its content view for it, zooms with the wheel and
// with Control + "+", "-", "0" (as the frame's keyboard hook), pans with a
// left drag, and draws the pixel probe: a magnifier box showing the 5 × 5
// colours around a probe position, sampled from an offscreen copy of what
// the scroll view shows.
class CHVScrollView : public VSTGUI::CScrollView, public VSTGUI::IKeyboardHook {
public:
    static constexpr double min_zoom = 0.1;
    static constexpr double max_zoom = 10.0;

    CHVScrollView(const VSTGUI::CRect& size, const VSTGUI::CRect& containerSize, std::int32_t style,
                  VSTGUI::CCoord scrollbarWidth = 16);
    // Copies every field; the copy holds its own reference to the same
    // offscreen context.
    CHVScrollView(const CHVScrollView& other);
    ~CHVScrollView() noexcept override;
    CLASS_METHODS(CHVScrollView, VSTGUI::CScrollView)

    void drawRect(VSTGUI::CDrawContext* context, const VSTGUI::CRect& updateRect) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    // End a pan, then the container's handling.
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseCancel() override;
    bool onWheel(const VSTGUI::CPoint& where, const VSTGUI::CMouseWheelAxis& axis, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;
    void setViewSize(const VSTGUI::CRect& rect, bool invalid = true) override;
    bool removed(VSTGUI::CView* parent) override;
    bool attached(VSTGUI::CView* parent) override;

    virtual void set_probe_active(bool on);
    // where: in the scroll view's parent coordinates; (-1, -1) is nowhere.
    virtual void set_probe_position(const VSTGUI::CPoint& where);

    // The zoom keys; 1 handled, -1 not.
    std::int32_t onKeyDown(const VSTGUI::VstKeyCode& key, VSTGUI::CFrame* frame) override;
    std::int32_t onKeyUp(const VSTGUI::VstKeyCode& key, VSTGUI::CFrame* frame) override;

    // Sizes and places the content view (view 0) for the current zoom.
    void zoom_to();

    // 0 or below until a picture has been fitted.
    double get_zoom() const { return zoom; }
    // Stores the zoom only; zoom_to applies it.
    void set_zoom(double value) { zoom = value; }

    bool is_probe_active() const { return probe_active; }
    const VSTGUI::CPoint& get_probe_position() const { return probe_position; }
    const VSTGUI::CPoint& get_previous_probe_position() const { return previous_probe_position; }
    // Mean colour of the last probe sample.
    const VSTGUI::CColor& get_probe_colour() const { return probe_colour; }
    VSTGUI::COffscreenContext* get_offscreen() const { return offscreen; }

private:
    struct scroll_pair {
        float horizontal;
        float vertical;
    };

    // A new offscreen context of the current size from the frame's platform
    // frame, or null.
    void make_offscreen(VSTGUI::CFrame* frame, const VSTGUI::CRect& rect);
    // The scroll container of this layer keeps its content size as given,
    // where VSTGUI's follows the size of its only child: the content's new
    // size becomes the container size here, and the scroll offset is set
    // to where the content is about to be placed (placed: in the scroll
    // container's coordinates), so that the bars scroll it from there.
    void follow_content(const VSTGUI::CRect& placed);
    scroll_pair scroll_values() const;
    // Sets a bar's value and lets it redraw and scroll the content.
    static void move_scrollbar(VSTGUI::CScrollbar* bar, double value);

    VSTGUI::CPoint probe_position{-1., -1.};
    double zoom = 0.;
    VSTGUI::CPoint previous_probe_position{-1., -1.};
    VSTGUI::CColor probe_colour{255, 255, 255, 255};
    scroll_pair saved_scroll{0.5f, 0.5f};
    scroll_pair drag_start_scroll{0.f, 0.f};
    VSTGUI::CPoint drag_start_point{0., 0.};
    bool probe_active = false;
    VSTGUI::SharedPointer<VSTGUI::COffscreenContext> offscreen;
    // A left drag that began on the picture is under way.
    bool panning = false;
};

} // namespace hv1
