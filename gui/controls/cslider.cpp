/*
 * Implements sliders. CSliderBase turns pointer, wheel and key input into a normalised value and
 * computes where the handle sits; CSlider adds bitmap and colour drawing on top. The handle moves
 * over rangeHandle pixels, and minTmp and maxTmp bound its rectangle; changes to style, handle
 * offset, handle size or view size recompute those bounds through updateHandleLimits. On a click,
 * delta is set to the pointer position that maps to value 0, so each move turns pointer minus
 * delta into a fraction of rangeHandle. The click mode, set per slider or shared through the
 * global setting, decides whether a click jumps the handle, grabs it or must hit it.
 */
#include "gui/controls/cslider.h"

#include <algorithm>
#include <cmath>

#include "gui/cdrawcontext.h"

namespace VSTGUI {

namespace {

// Shared by every slider whose mode is kUseGlobal; starts as free click.
CSliderBase::Mode globalMode = CSliderBase::kFreeClickMode;

} // namespace

CSliderBase::CSliderBase(const CRect& size, IControlListener* listener, std::int32_t tag)
    : CControl(size, listener, tag)
{
}

CSliderBase::CSliderBase(const CSliderBase& other) = default;

void CSliderBase::setSliderMode(Mode newMode) { mode = newMode; }

// kUseGlobal is resolved at each call, so changing the global mode affects such sliders at once.
CSliderBase::Mode CSliderBase::getEffectiveSliderMode() const { return mode == kUseGlobal ? globalMode : mode; }

void CSliderBase::setGlobalMode(Mode newMode)
{
    // kUseGlobal is ignored as a global value, so getEffectiveSliderMode never returns it.
    if (newMode != kUseGlobal)
        globalMode = newMode;
}

CSliderBase::Mode CSliderBase::getGlobalMode() { return globalMode; }

void CSliderBase::setStyle(std::int32_t newStyle)
{
    style = newStyle;
    updateHandleLimits();
    setDirty();
}

void CSliderBase::setOffsetHandle(const CPoint& val)
{
    offsetHandle = val;
    updateHandleLimits();
    setDirty();
}

// Unlike setStyle and setOffsetHandle, this does not mark the control dirty; setHandle does that
// after calling it.
void CSliderBase::setHandleSizePrivate(CCoord width, CCoord height)
{
    handleSize = CPoint(width, height);
    updateHandleLimits();
}

void CSliderBase::updateHandleLimits()
{
    // Bounds along the slider's axis, relative to the view: minTmp is the start of travel, and
    // maxTmp is its end plus one handle length. Offset 0, minPos 0, range 100 and handle 20 give
    // 0..120.
    if (isStyleHorizontal()) {
        minTmp = offsetHandle.x + minPos;
        maxTmp = minTmp + rangeHandle + handleSize.x;
    } else {
        minTmp = offsetHandle.y + minPos;
        maxTmp = minTmp + rangeHandle + handleSize.y;
    }
}

CRect CSliderBase::calculateHandleRect(float normValue) const
{
    // Inverse style puts value 0 at the far end.
    if (isInverseStyle())
        normValue = 1.f - normValue;
    // floor snaps the handle to whole pixels: 0.5 over a range of 101 gives 50.
    const CCoord position = std::floor(normValue * rangeHandle);
    CRect r;
    if (isStyleHorizontal()) {
        r.top = offsetHandle.y;
        r.bottom = r.top + handleSize.y;
        // The handle is clamped into minTmp..maxTmp along the axis; across it, the handle simply
        // starts at offsetHandle.
        r.left = std::max(minTmp, offsetHandle.x + position);
        r.right = std::min(maxTmp, r.left + handleSize.x);
    } else {
        r.left = offsetHandle.x;
        r.right = r.left + handleSize.x;
        r.top = std::max(minTmp, offsetHandle.y + position);
        r.bottom = std::min(maxTmp, r.top + handleSize.y);
    }
    // Computed relative to the view, then moved into parent coordinates by the view's top-left
    // corner.
    return r.offset(size.left, size.top);
}

float CSliderBase::calculateDelta(const CPoint& where, CRect* handleRect) const
{
    // origin is where the handle's travel starts on the axis, in parent coordinates.
    const CCoord origin = isStyleHorizontal() ? size.left + offsetHandle.x : size.top + offsetHandle.y;
    // In free-click mode delta ignores where the click was, so the first move puts the handle's
    // centre near the pointer: origin 10 and handle 20 give delta 19, and a click at 69 gives 50
    // pixels of travel.
    if (getEffectiveSliderMode() == kFreeClickMode) {
        // The handle's centre goes under the pointer.
        return static_cast<float>(origin + (isStyleHorizontal() ? handleSize.x : handleSize.y) / 2. - 1.);
    }
    // The other modes hand the handle rectangle back, so onMouseDown can test whether the click
    // hit it.
    const CRect handle = calculateHandleRect(getValueNormalized());
    if (handleRect)
        *handleRect = handle;
    // The grip point inside the handle stays under the pointer.
    const CCoord actualPosition = isStyleHorizontal() ? handle.left : handle.top;
    const CCoord pointer = isStyleHorizontal() ? where.x : where.y;
    // delta is origin plus the grip offset, so pointer minus delta equals the handle's current
    // travel and the first move changes nothing: a handle 40 past origin, clicked 5 pixels in,
    // still gives 40.
    return static_cast<float>(origin + (pointer - actualPosition));
}

CMouseEventResult CSliderBase::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // Only the left button starts an edit.
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    CRect handleRect;
    // handleRect is filled only outside free-click mode; in free-click mode it stays empty.
    delta = calculateDelta(where, getEffectiveSliderMode() != kFreeClickMode ? &handleRect : nullptr);
    // Touch mode ignores clicks that miss the handle.
    if (getEffectiveSliderMode() == kTouchMode && !handleRect.pointInside(where))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    // Clearing oldNormValid makes onMouseMoved take its zoom reference from the value at the first
    // move.
    oldNormValid = false;
    oldButton = buttons();
    // checkDefaultValue is tried on every click except a relative-touch click that misses the
    // handle; when it returns true the click ends without a drag. A relative-touch miss goes on to
    // a drag that moves the handle by relative travel.
    if ((getEffectiveSliderMode() == kRelativeTouchMode && handleRect.pointInside(where)) ||
        getEffectiveSliderMode() != kRelativeTouchMode) {
        if (checkDefaultValue(buttons))
            return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // Kept so onMouseCancel can restore the value.
    startValue = getValue();
    beginEdit();
    // With the zoom modifier held, the click itself leaves the value alone; otherwise it is
    // applied as a first move, which in free-click mode jumps the handle under the pointer.
    if (buttons & kZoomModifier)
        return kMouseEventHandled;
    return onMouseMoved(where, buttons);
}

CMouseEventResult CSliderBase::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // Moves count only between beginEdit and endEdit.
    if (!isEditing())
        return kMouseEventNotHandled;
    if (!(buttons & kLButton))
        return kMouseEventHandled;
    if (!oldNormValid) {
        oldNormValue = getValueNormalized();
        oldNormValid = true;
    }
    // oldNormValue is the zoom reference. It is reset on every move without the modifier, and when
    // the button state changes while the modifier is held, so pressing the modifier mid-drag
    // starts fine movement from the current value.
    if (oldButton != buttons() && (buttons & kZoomModifier)) {
        oldNormValue = getValueNormalized();
        oldButton = buttons();
    } else if (!(buttons & kZoomModifier)) {
        oldNormValue = getValueNormalized();
    }
    const CCoord pointer = isStyleHorizontal() ? where.x : where.y;
    // A zero range gives 0 instead of dividing by zero.
    float normValue = rangeHandle != 0. ? static_cast<float>((pointer - delta) / rangeHandle) : 0.f;
    if (isInverseStyle())
        normValue = 1.f - normValue;
    // Zoom scales the distance from the reference: reference 0.5, raw 0.8 and zoomFactor 10 give
    // 0.53.
    if (buttons & kZoomModifier)
        normValue = oldNormValue + (normValue - oldNormValue) / zoomFactor;
    setValueNormalized(normValue);
    valueChangedWhenMoved();
    return kMouseEventHandled;
}

CMouseEventResult CSliderBase::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    // Cleared so the next drag starts without a stale button state.
    oldButton = 0;
    if (isEditing())
        endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CSliderBase::onMouseCancel()
{
    if (isEditing()) {
        // Restores the value from the click and reports it before ending the edit.
        value = startValue;
        valueChangedWhenMoved();
        oldButton = 0;
        endEdit();
    }
    return kMouseEventHandled;
}

bool CSliderBase::onWheel(const CPoint& /*where*/, const CMouseWheelAxis& /*axis*/, const float& distance,
                          const CButtonState& buttons)
{
    if (!getMouseEnabled())
        return false;
    float steps = distance;
    if (buttons & kMouseWheelInverted)
        steps = -steps;
    // Here the fine step uses the zoom modifier, not Shift, and takes a tenth of wheelInc; the
    // inverted flag flips the sign first.
    const float change = (buttons & kZoomModifier) ? 0.1f * steps * wheelInc : steps * wheelInc;
    // The wheel moves the normalised position.
    setValueNormalized(getValueNormalized() + change);
    oneStepEditWhenMoved();
    return true;
}

std::int32_t CSliderBase::onKeyDown(VstKeyCode& keyCode)
{
    float direction = 0.f;
    // Up and Right raise the value and Down and Left lower it; any other key returns -1 so it is
    // handled elsewhere.
    switch (keyCode.virt) {
    case VKEY_UP:
    case VKEY_RIGHT:
        direction = 1.f;
        break;
    case VKEY_DOWN:
    case VKEY_LEFT:
        direction = -1.f;
        break;
    default:
        return -1;
    }
    // Shift takes a tenth of the wheel increment.
    const float step = (keyCode.modifier & MODIFIER_SHIFT) ? 0.1f * wheelInc : wheelInc;
    setValueNormalized(getValueNormalized() + direction * step);
    oneStepEditWhenMoved();
    return 1;
}

void CSliderBase::setViewSize(const CRect& rect, bool invalidate)
{
    CControl::setViewSize(rect, invalidate);
    updateHandleLimits();
}

CSlider::CSlider(const CRect& size, IControlListener* listener, std::int32_t tag, std::int32_t iMinPos,
                 std::int32_t iMaxPos, CBitmap* handle, CBitmap* background, const CPoint& offset,
                 const std::int32_t style)
    : CSliderBase(size, listener, tag)
{
    // Style is set first because updateHandleLimits, called by the later setters, reads the
    // orientation from it.
    setStyle(style);
    setOffset(offset);
    setBackground(background);
    // iMinPos and iMaxPos are parent coordinates: the start is made view-relative by subtracting
    // the view's left or top, and the range is their difference. View left 50, iMinPos 60 and
    // iMaxPos 160 give minPos 10 and range 100.
    setHandleMinPosPrivate(iMinPos - ((style & kHorizontal) ? size.left : size.top));
    setHandleRangePrivate(static_cast<CCoord>(iMaxPos) - iMinPos);
    setHandle(handle);
}

CSlider::CSlider(const CRect& rect, IControlListener* listener, std::int32_t tag, const CPoint& offsetHandle,
                 std::int32_t rangeHandle, CBitmap* handle, CBitmap* background, const CPoint& offset,
                 const std::int32_t style)
    : CSliderBase(rect, listener, tag)
{
    setStyle(style);
    setOffset(offset);
    setBackground(background);
    // In this form the handle's start comes from offsetHandle alone; minPos is not set.
    setHandleRangePrivate(rangeHandle);
    setHandle(handle);
    // Runs last, so the bounds are recomputed with the final range and handle size.
    setOffsetHandle(offsetHandle);
}

CSlider::CSlider(const CSlider& slider) = default;

void CSlider::setHandle(CBitmap* handle)
{
    pHandle = handle;
    // Without a bitmap the handle size is 0 and no handle is drawn.
    if (handle)
        setHandleSizePrivate(handle->getWidth(), handle->getHeight());
    else
        setHandleSizePrivate(0., 0.);
    setDirty();
}

void CSlider::setDrawStyle(std::int32_t newStyle)
{
    drawStyle = newStyle;
    setDirty();
}

void CSlider::setFrameWidth(CCoord width)
{
    frameWidth = width;
    setDirty();
}

void CSlider::setFrameColor(CColor color)
{
    frameColor = color;
    setDirty();
}

void CSlider::setBackColor(CColor color)
{
    backColor = color;
    setDirty();
}

void CSlider::setValueColor(CColor color)
{
    valueColor = color;
    setDirty();
}

void CSlider::draw(CDrawContext* context)
{
    if (CBitmap* background = getDrawBackground())
        background->draw(context, size, getOffset());
    // drawStyle 0 skips all colour drawing; the background bitmap and the handle are still drawn.
    if (drawStyle != 0) {
        context->setDrawMode(kAliasing);
        context->setLineStyle(kLineSolid);
        context->setLineWidth(frameWidth);
        if (drawStyle & kDrawBack) {
            context->setFillColor(backColor);
            context->drawRect(size, kDrawFilled);
        }
        // Horizontal value bar, for norm 0.25 on a slider 200 wide with left 0: it fills 0..50,
        // from the centre 50..100, and with inverse style 150..200.
        if (drawStyle & kDrawValue) {
            float norm = getValueNormalized();
            if (drawStyle & kDrawInverted)
                norm = 1.f - norm;
            CRect valueRect = size;
            const bool fromCenter = drawStyle & kDrawValueFromCenter;
            if (isStyleHorizontal()) {
                const CCoord x = size.left + size.getWidth() * norm;
                if (fromCenter) {
                    const CCoord middle = size.left + size.getWidth() / 2.;
                    valueRect.left = std::min(middle, x);
                    valueRect.right = std::max(middle, x);
                } else if (isInverseStyle()) {
                    valueRect.left = size.right - size.getWidth() * norm;
                } else {
                    valueRect.right = x;
                }
            } else {
                // Vertical bars: the from-centre and inverse cases are measured from the bottom,
                // while the plain case fills from the top. For norm 0.25 of height 200 with top 0,
                // plain gives 0..50 and inverse gives 150..200.
                const CCoord y = size.bottom - size.getHeight() * norm;
                if (fromCenter) {
                    const CCoord middle = size.top + size.getHeight() / 2.;
                    valueRect.top = std::min(middle, y);
                    valueRect.bottom = std::max(middle, y);
                } else if (isInverseStyle()) {
                    valueRect.top = y;
                } else {
                    valueRect.bottom = size.top + size.getHeight() * norm;
                }
            }
            context->setFillColor(valueColor);
            context->drawRect(valueRect, kDrawFilled);
        }
        // The frame comes last among the colour parts, so it sits over the fill and the value bar.
        if (drawStyle & kDrawFrame) {
            context->setFrameColor(frameColor);
            context->drawRect(size, kDrawStroked);
        }
    }
    // The handle bitmap is drawn on top of everything, in the rectangle calculateHandleRect gives
    // for the current value.
    if (pHandle)
        pHandle->draw(context, calculateHandleRect(getValueNormalized()));
    setDirty(false);
}

// Sets the horizontal flag and clears the vertical one, whatever style was passed.
CHorizontalSlider::CHorizontalSlider(const CRect& size, IControlListener* listener, std::int32_t tag,
                                     std::int32_t iMinPos, std::int32_t iMaxPos, CBitmap* handle, CBitmap* background,
                                     const CPoint& offset, const std::int32_t style)
    : CSlider(size, listener, tag, iMinPos, iMaxPos, handle, background, offset, (style & ~kVertical) | kHorizontal)
{
}

CHorizontalSlider::CHorizontalSlider(const CRect& rect, IControlListener* listener, std::int32_t tag,
                                     const CPoint& offsetHandle, std::int32_t rangeHandle, CBitmap* handle,
                                     CBitmap* background, const CPoint& offset, const std::int32_t style)
    : CSlider(rect, listener, tag, offsetHandle, rangeHandle, handle, background, offset,
              (style & ~kVertical) | kHorizontal)
{
}

// Sets the vertical flag and clears the horizontal one, whatever style was passed.
CVerticalSlider::CVerticalSlider(const CRect& size, IControlListener* listener, std::int32_t tag,
                                 std::int32_t iMinPos, std::int32_t iMaxPos, CBitmap* handle, CBitmap* background,
                                 const CPoint& offset, const std::int32_t style)
    : CSlider(size, listener, tag, iMinPos, iMaxPos, handle, background, offset, (style & ~kHorizontal) | kVertical)
{
}

CVerticalSlider::CVerticalSlider(const CRect& rect, IControlListener* listener, std::int32_t tag,
                                 const CPoint& offsetHandle, std::int32_t rangeHandle, CBitmap* handle,
                                 CBitmap* background, const CPoint& offset, const std::int32_t style)
    : CSlider(rect, listener, tag, offsetHandle, rangeHandle, handle, background, offset,
              (style & ~kHorizontal) | kVertical)
{
}

} // namespace VSTGUI
