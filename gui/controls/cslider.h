#pragma once

#include <cstdint>

#include "gui/ccolor.h"
#include "gui/controls/ccontrol.h"

namespace VSTGUI {

// The behaviour of a slider: a handle moved along one axis between a
// minimum and a maximum position (local coordinates), by dragging, the
// wheel and the arrow keys. Styles: kHorizontal or kVertical, and where the
// minimum lies (kLeft or kRight, kTop or kBottom; kRight and kBottom invert).
class CSliderBase : public CControl {
public:
    enum Mode {
        kTouchMode,         // a drag must start on the handle, which keeps its grip point
        kRelativeTouchMode, // a drag may start anywhere and moves the value relatively
        kFreeClickMode,     // a click puts the handle's centre under the pointer
        kUseGlobal,         // the process-wide mode
    };

    CSliderBase(const CSliderBase& other);

    void setSliderMode(Mode mode);
    Mode getSliderMode() const { return mode; }
    Mode getEffectiveSliderMode() const;
    static void setGlobalMode(Mode mode);
    static Mode getGlobalMode();

    virtual void setStyle(std::int32_t newStyle);
    std::int32_t getStyle() const { return style; }
    bool isStyleHorizontal() const { return (style & kHorizontal) != 0; }
    // The minimum lies at the right or bottom end.
    bool isInverseStyle() const { return (style & (kRight | kBottom)) != 0; }

    // Where the handle's travel starts inside the view, across its axis too.
    virtual void setOffsetHandle(const CPoint& val);
    CPoint getOffsetHandle() const { return offsetHandle; }
    // Offset of the background bitmap.
    virtual void setOffset(const CPoint& val) { offset = val; }
    CPoint getOffset() const { return offset; }
    // Divisor of the pointer's movement while kZoomModifier is held.
    void setZoomFactor(float val) { zoomFactor = val; }
    float getZoomFactor() const { return zoomFactor; }

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    std::int32_t onKeyDown(VstKeyCode& keyCode) override;
    void setViewSize(const CRect& rect, bool invalid = true) override;

protected:
    CSliderBase(const CRect& size, IControlListener* listener, std::int32_t tag);

    // The handle's rectangle (parent coordinates) for a normalised value,
    // kept between the minimum and maximum handle positions.
    CRect calculateHandleRect(float normValue) const;

    void setHandleSizePrivate(CCoord width, CCoord height);
    CPoint getHandleSizePrivate() const { return handleSize; }
    // Distance the handle travels between value 0 and value 1.
    void setHandleRangePrivate(CCoord range) { rangeHandle = range; }
    CCoord getHandleRangePrivate() const { return rangeHandle; }
    // The handle's lowest position along the axis, relative to the view.
    void setHandleMinPosPrivate(CCoord pos) { minPos = pos; }
    CCoord getHandleMinPosPrivate() const { return minPos; }

private:
    float calculateDelta(const CPoint& where, CRect* handleRect) const;
    void updateHandleLimits();

    std::int32_t style = kLeft | kHorizontal;
    Mode mode = kFreeClickMode;
    CPoint offset;
    CPoint offsetHandle;
    CPoint handleSize;
    CCoord minPos = 0.;
    CCoord rangeHandle = 0.;
    CCoord minTmp = 0.;
    CCoord maxTmp = 0.;
    float zoomFactor = 10.f;
    // gesture state
    float startValue = 0.f;
    float delta = 0.f;
    float oldNormValue = 0.f;
    bool oldNormValid = false;
    std::int32_t oldButton = 0;
};

// A slider drawn from a background and a handle bitmap, or with colours
// when there is no handle bitmap (see DrawStyle).
class CSlider : public CSliderBase {
public:
    enum DrawStyle {
        kDrawFrame = 1 << 0,
        kDrawBack = 1 << 1,
        kDrawValue = 1 << 2,
        kDrawValueFromCenter = 1 << 3,
        kDrawInverted = 1 << 4,
    };

    // iMinPos and iMaxPos: the handle's travel in the parent's coordinates
    // (x for a horizontal slider, y for a vertical one).
    CSlider(const CRect& size, IControlListener* listener, std::int32_t tag, std::int32_t iMinPos,
            std::int32_t iMaxPos, CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(0, 0),
            const std::int32_t style = kLeft | kHorizontal);
    // offsetHandle and rangeHandle relative to the view.
    CSlider(const CRect& rect, IControlListener* listener, std::int32_t tag, const CPoint& offsetHandle,
            std::int32_t rangeHandle, CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(0, 0),
            const std::int32_t style = kLeft | kHorizontal);
    CSlider(const CSlider& slider);
    CLASS_METHODS(CSlider, CControl)

    virtual void setHandle(CBitmap* handle);
    CBitmap* getHandle() const { return pHandle; }

    virtual void setDrawStyle(std::int32_t newStyle);
    std::int32_t getDrawStyle() const { return drawStyle; }
    virtual void setFrameWidth(CCoord width);
    CCoord getFrameWidth() const { return frameWidth; }
    virtual void setFrameColor(CColor color);
    CColor getFrameColor() const { return frameColor; }
    virtual void setBackColor(CColor color);
    CColor getBackColor() const { return backColor; }
    virtual void setValueColor(CColor color);
    CColor getValueColor() const { return valueColor; }

    void draw(CDrawContext* context) override;

private:
    SharedPointer<CBitmap> pHandle;
    std::int32_t drawStyle = 0;
    CCoord frameWidth = 1.;
    CColor frameColor = kGreyCColor;
    CColor backColor = kBlackCColor;
    CColor valueColor = kWhiteCColor;
};

class CHorizontalSlider : public CSlider {
public:
    CHorizontalSlider(const CRect& size, IControlListener* listener, std::int32_t tag, std::int32_t iMinPos,
                      std::int32_t iMaxPos, CBitmap* handle, CBitmap* background,
                      const CPoint& offset = CPoint(0, 0), const std::int32_t style = kLeft);
    CHorizontalSlider(const CRect& rect, IControlListener* listener, std::int32_t tag, const CPoint& offsetHandle,
                      std::int32_t rangeHandle, CBitmap* handle, CBitmap* background,
                      const CPoint& offset = CPoint(0, 0), const std::int32_t style = kLeft);
    CHorizontalSlider(const CHorizontalSlider&) = default;
    CLASS_METHODS(CHorizontalSlider, CSlider)
};

class CVerticalSlider : public CSlider {
public:
    CVerticalSlider(const CRect& size, IControlListener* listener, std::int32_t tag, std::int32_t iMinPos,
                    std::int32_t iMaxPos, CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(0, 0),
                    const std::int32_t style = kBottom);
    CVerticalSlider(const CRect& rect, IControlListener* listener, std::int32_t tag, const CPoint& offsetHandle,
                    std::int32_t rangeHandle, CBitmap* handle, CBitmap* background,
                    const CPoint& offset = CPoint(0, 0), const std::int32_t style = kBottom);
    CVerticalSlider(const CVerticalSlider&) = default;
    CLASS_METHODS(CVerticalSlider, CSlider)
};

} // namespace VSTGUI
