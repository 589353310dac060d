#pragma once

#include <cstdint>
#include <stack>
#include <utility>
#include <vector>

#include "gui/cbaseobject.h"
#include "gui/ccolor.h"
#include "gui/cfont.h"
#include "gui/cgraphicstransform.h"
#include "gui/crect.h"

namespace VSTGUI {

struct CNinePartTiledDescription;

class CLineStyle {
public:
    enum LineCap { kLineCapButt = 0, kLineCapRound, kLineCapSquare };
    enum LineJoin { kLineJoinMiter = 0, kLineJoinRound, kLineJoinBevel };
    using CoordVector = std::vector<CCoord>;

    CLineStyle(LineCap cap = kLineCapButt, LineJoin join = kLineJoinMiter, CCoord dashPhase = 0.,
               CoordVector dashLengths = {})
        : cap(cap), join(join), dashPhase(dashPhase), dashLengths(std::move(dashLengths))
    {
    }

    LineCap getLineCap() const { return cap; }
    LineJoin getLineJoin() const { return join; }
    CCoord getDashPhase() const { return dashPhase; }
    const CoordVector& getDashLengths() const { return dashLengths; }
    void setLineCap(LineCap newCap) { cap = newCap; }
    void setLineJoin(LineJoin newJoin) { join = newJoin; }
    void setDashPhase(CCoord phase) { dashPhase = phase; }
    CoordVector& getDashLengths() { return dashLengths; }

    bool operator==(const CLineStyle& o) const
    {
        return cap == o.cap && join == o.join && dashPhase == o.dashPhase && dashLengths == o.dashLengths;
    }
    bool operator!=(const CLineStyle& o) const { return !(*this == o); }

private:
    LineCap cap;
    LineJoin join;
    CCoord dashPhase;
    CoordVector dashLengths;
};

extern const CLineStyle kLineSolid;
extern const CLineStyle kLineOnOffDash;

enum CDrawModeFlags : std::uint32_t {
    kAliasing = 0,
    kAntiAliasing = 1,
    // Coordinates are used as they are instead of being snapped to pixels.
    kNonIntegralMode = 0xF000000,
    kDefaultDrawMode = kAliasing,
};

class CDrawMode {
public:
    constexpr CDrawMode(std::uint32_t mode = kDefaultDrawMode) : mode(mode) {}
    std::uint32_t modeIgnoringIntegralMode() const { return mode & ~kNonIntegralMode; }
    bool integralMode() const { return (mode & kNonIntegralMode) == 0; }
    bool antiAliasing() const { return modeIgnoringIntegralMode() == kAntiAliasing; }
    std::uint32_t operator()() const { return mode; }
    bool operator==(const CDrawMode& o) const { return mode == o.mode; }
    bool operator!=(const CDrawMode& o) const { return mode != o.mode; }

private:
    std::uint32_t mode;
};

// Where drawing goes: a window's surface or an offscreen image. Coordinates
// are points, transformed by the current transform; the surface itself may
// have more pixels per point (the scale factor). The state (colours, line,
// font, clip, alpha, draw mode) is kept here; the platform draws.
class CDrawContext : public ReferenceCounted {
public:
    using PointList = std::vector<CPoint>;
    using LinePair = std::pair<CPoint, CPoint>;
    using LineList = std::vector<LinePair>;
    enum PathDrawMode { kPathFilled, kPathFilledEvenOdd, kPathStroked };

    ~CDrawContext() noexcept override;

    // -- shapes: stroked with the frame colour and line, filled with the fill colour
    virtual void drawLine(const CPoint& start, const CPoint& end) = 0;
    void drawLine(const LinePair& line) { drawLine(line.first, line.second); }
    virtual void drawLines(const LineList& lines);
    virtual void drawPolygon(const PointList& polygonPointList, const CDrawStyle drawStyle = kDrawStroked) = 0;
    virtual void drawRect(const CRect& rect, const CDrawStyle drawStyle = kDrawStroked) = 0;
    // Angles in degrees, 0 pointing right, growing clockwise on screen.
    virtual void drawArc(const CRect& rect, const float startAngle1, const float endAngle2,
                         const CDrawStyle drawStyle = kDrawStroked) = 0;
    virtual void drawEllipse(const CRect& rect, const CDrawStyle drawStyle = kDrawStroked) = 0;
    virtual void drawPoint(const CPoint& point, const CColor& color) = 0;
    // Makes rect fully transparent.
    virtual void clearRect(const CRect& rect) = 0;
    virtual void drawGraphicsPath(CGraphicsPath* path, PathDrawMode mode = kPathFilled,
                                  CGraphicsTransform* transformation = nullptr) = 0;
    // A new empty path (one reference, the caller's).
    CGraphicsPath* createGraphicsPath();
    // A new path holding a round rectangle (one reference, the caller's).
    CGraphicsPath* createRoundRectGraphicsPath(const CRect& size, CCoord radius);

    // -- bitmaps
    // Draws bitmap (at its own scale factor) with its point offset at dest's
    // top-left corner, clipped to dest.
    virtual void drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint(0, 0),
                            float alpha = 1.f) = 0;
    // Fills dstRect with srcRect of the bitmap (points), repeated.
    virtual void fillRectWithBitmap(CBitmap* bitmap, const CRect& srcRect, const CRect& dstRect, float alpha) = 0;
    void drawBitmapNinePartTiled(CBitmap* bitmap, const CRect& dest, const CNinePartTiledDescription& desc,
                                 float alpha = 1.f);

    // -- text, with the current font and font colour
    void setFont(const CFontRef font, const CCoord& size = 0, const std::int32_t& style = -1);
    CFontRef getFont() const { return currentState.font; }
    void setFontColor(const CColor& color) { currentState.fontColor = color; }
    const CColor& getFontColor() const { return currentState.fontColor; }
    CCoord getStringWidth(UTF8StringPtr string);
    // Centred vertically on the font's cap height, aligned by hAlign.
    void drawString(UTF8StringPtr string, const CRect& rect, const CHoriTxtAlign hAlign = kCenterText,
                    bool antialias = true);
    // point: left end of the baseline.
    void drawString(UTF8StringPtr string, const CPoint& point, bool antialias = true);

    // -- state
    void setLineStyle(const CLineStyle& style) { currentState.lineStyle = style; }
    const CLineStyle& getLineStyle() const { return currentState.lineStyle; }
    void setLineWidth(CCoord width) { currentState.frameWidth = width; }
    CCoord getLineWidth() const { return currentState.frameWidth; }
    void setDrawMode(CDrawMode mode) { currentState.drawMode = mode; }
    CDrawMode getDrawMode() const { return currentState.drawMode; }
    // The clip in current coordinates; kept as the surface-space bounding box.
    void setClipRect(const CRect& clip);
    CRect& getClipRect(CRect& clip) const;
    void resetClipRect();
    void setFillColor(const CColor& color) { currentState.fillColor = color; }
    const CColor& getFillColor() const { return currentState.fillColor; }
    void setFrameColor(const CColor& color) { currentState.frameColor = color; }
    const CColor& getFrameColor() const { return currentState.frameColor; }
    void setGlobalAlpha(float newAlpha) { currentState.globalAlpha = newAlpha; }
    float getGlobalAlpha() const { return currentState.globalAlpha; }
    void saveGlobalState();
    void restoreGlobalState();

    double getScaleFactor() const { return scaleFactor; }
    const CRect& getSurfaceRect() const { return surfaceRect; }

    // Around a run of drawing. endDraw throws std::bad_alloc when memory ran
    // out in drawing since beginDraw: what was drawn is incomplete.
    virtual void beginDraw() {}
    virtual void endDraw() {}

    // Applies a transform until it goes out of scope: drawing in
    // transformation's coordinates lands where the current transform puts
    // them.
    class Transform {
    public:
        Transform(CDrawContext& context, const CGraphicsTransform& transformation);
        ~Transform() noexcept;
        Transform(const Transform&) = delete;
        Transform& operator=(const Transform&) = delete;

    private:
        CDrawContext& context;
        bool pushed;
    };
    const CGraphicsTransform& getCurrentTransform() const { return transformStack.top(); }

protected:
    // surfaceRect in points; scaleFactor pixels per point.
    CDrawContext(const CRect& surfaceRect, double scaleFactor = 1.);

    void pushTransform(const CGraphicsTransform& transformation);
    void popTransform();

    struct State {
        SharedPointer<CFontDesc> font;
        CColor frameColor = kWhiteCColor;
        CColor fillColor = kBlackCColor;
        CColor fontColor = kWhiteCColor;
        CCoord frameWidth = 1.;
        CRect clipRect;
        CLineStyle lineStyle = kLineSolid;
        CDrawMode drawMode = kAliasing;
        float globalAlpha = 1.f;
    };
    const State& getCurrentState() const { return currentState; }

private:
    State currentState;
    std::stack<State> globalStatesStack;
    std::stack<CGraphicsTransform> transformStack;
    CRect surfaceRect;
    double scaleFactor;
};

} // namespace VSTGUI
