/*
 * Stands in for a window: every request the frame makes is stored so it can be read back, and
 * drawing happens only when render is called. invalidRect adds to both the ordered list and the
 * union, and render uses the union (or the whole frame) and then clears both. setMouseState
 * supplies what the mouse queries return.
 */
#include "gui/platform/headless_frame.h"

#include "gui/platform/iplatformfactory.h"

namespace VSTGUI {

HeadlessPlatformFrame::HeadlessPlatformFrame(IPlatformFrameCallback* frame, const CRect& size)
    : IPlatformFrame(frame), size(size)
{
}

bool HeadlessPlatformFrame::getGlobalPosition(CPoint& pos) const
{
    pos = size.getTopLeft();
    return true;
}

bool HeadlessPlatformFrame::setSize(const CRect& newSize)
{
    size = newSize;
    return true;
}

bool HeadlessPlatformFrame::getSize(CRect& outSize) const
{
    outSize = size;
    return true;
}

bool HeadlessPlatformFrame::getCurrentMousePosition(CPoint& position) const
{
    position = mousePosition;
    return true;
}

bool HeadlessPlatformFrame::getCurrentMouseButtons(CButtonState& buttons) const
{
    buttons = mouseButtons;
    return true;
}

bool HeadlessPlatformFrame::setMouseCursor(CCursorType type)
{
    cursor = type;
    return true;
}

bool HeadlessPlatformFrame::invalidRect(const CRect& rect)
{
    invalidRects.push_back(rect);
    // The union is a single rectangle, so two small requests far apart make render redraw
    // everything between them.
    invalidRegion.unite(rect);
    return true;
}

bool HeadlessPlatformFrame::showTooltip(const CRect& rect, const char* utf8Text)
{
    tooltipVisible = true;
    tooltipText = utf8Text ? utf8Text : "";
    tooltipRect = rect;
    return true;
}

bool HeadlessPlatformFrame::hideTooltip()
{
    tooltipVisible = false;
    return true;
}

CBitmap* HeadlessPlatformFrame::render(bool all, double scaleFactor)
{
    const CPoint extent(size.getWidth(), size.getHeight());
    // A new image is blank, so a change of size or scale forces a full draw.
    if (!offscreen || offscreen->getWidth() != extent.x || offscreen->getHeight() != extent.y ||
        offscreen->getScaleFactor() != scaleFactor) {
        offscreen = getPlatformFactory().createOffscreenContext(extent, scaleFactor);
        all = true;
    }
    if (!offscreen)
        return nullptr;
    const CRect area = all ? CRect(0, 0, extent.x, extent.y) : invalidRegion;
    // Cleared before drawing: requests made while the frame draws stay for the next render.
    invalidRegion = CRect();
    invalidRects.clear();
    if (!area.isEmpty() && frame) {
        try {
            offscreen->beginDraw();
            offscreen->saveGlobalState();
            offscreen->setClipRect(area);
            // Cleared first, so nothing from the previous render shows through where the views
            // leave pixels untouched.
            offscreen->clearRect(area);
            frame->platformDrawRect(offscreen, area);
            offscreen->restoreGlobalState();
            offscreen->endDraw();
        } catch (...) {
            // A picture drawn in part is no picture: the next render starts
            // on a new image and draws it whole.
            offscreen = nullptr;
            throw;
        }
    }
    // With nothing to draw the image from the previous render is returned unchanged.
    return offscreen->getBitmap();
}

void HeadlessPlatformFrame::setMouseState(const CPoint& where, const CButtonState& buttons)
{
    mousePosition = where;
    mouseButtons = buttons;
}

} // namespace VSTGUI
