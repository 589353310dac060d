#pragma once

#include <string>
#include <vector>

#include "gui/coffscreencontext.h"
#include "gui/platform/iplatformframe.h"

namespace VSTGUI {

// A platform frame without a display: it records what the frame asks of
// the window system (redraw requests, cursor, tooltip) and draws into an
// offscreen image when told to. Events are sent by calling the frame's
// platformOn... operations directly.
class HeadlessPlatformFrame : public IPlatformFrame {
public:
    HeadlessPlatformFrame(IPlatformFrameCallback* frame, const CRect& size);

    bool getGlobalPosition(CPoint& pos) const override;
    bool setSize(const CRect& newSize) override;
    bool getSize(CRect& size) const override;
    bool getCurrentMousePosition(CPoint& mousePosition) const override;
    bool getCurrentMouseButtons(CButtonState& buttons) const override;
    bool setMouseCursor(CCursorType type) override;
    bool invalidRect(const CRect& rect) override;
    bool showTooltip(const CRect& rect, const char* utf8Text) override;
    bool hideTooltip() override;
    void* getPlatformRepresentation() const override { return nullptr; }
    PlatformType getPlatformType() const override { return PlatformType::kHeadless; }

    // Draws the region asked for since the last render (everything when
    // all is true) into the frame's image at scaleFactor pixels per frame
    // pixel, and forgets the region. The image is kept between renders;
    // null when none can be made. Drawing that throws (std::bad_alloc where
    // memory runs out) takes the image with it.
    CBitmap* render(bool all = false, double scaleFactor = 1.);

    // The union of the redraw requests since the last render (empty when none).
    const CRect& getInvalidRegion() const { return invalidRegion; }
    // Every redraw request since the last render, in order.
    const std::vector<CRect>& getInvalidRects() const { return invalidRects; }

    CCursorType getCursor() const { return cursor; }
    bool isTooltipVisible() const { return tooltipVisible; }
    const std::string& getTooltipText() const { return tooltipText; }
    const CRect& getTooltipRect() const { return tooltipRect; }

    // What getCurrentMousePosition / getCurrentMouseButtons answer.
    void setMouseState(const CPoint& where, const CButtonState& buttons);

private:
    CRect size;
    CRect invalidRegion;
    std::vector<CRect> invalidRects;
    SharedPointer<COffscreenContext> offscreen;
    CPoint mousePosition;
    CButtonState mouseButtons;
    CCursorType cursor = kCursorDefault;
    bool tooltipVisible = false;
    std::string tooltipText;
    CRect tooltipRect;
};

} // namespace VSTGUI
