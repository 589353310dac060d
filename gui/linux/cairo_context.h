#pragma once

#include <cairo.h>

#include "gui/coffscreencontext.h"

namespace VSTGUI::Cairo {

class Bitmap;

namespace detail {

// Makes the cairo context a draw context draws with, when it is made and
// when it replaces one in an error state. The default is cairo_create; a
// test sets another before the contexts it means are made, to have some
// fail as they do when memory runs out.
using ContextMaker = cairo_t* (*)(cairo_surface_t* target);
void setContextMaker(ContextMaker maker) noexcept;

} // namespace detail

// A draw context on a cairo surface: an offscreen bitmap, or any surface a
// platform frame draws to (a window's). Each drawing call applies the
// context's clip, transform and colours afresh.
//
// Running out of memory is not left for cairo to hide: nothing is drawn
// through a cairo context that could not be made, and endDraw throws
// std::bad_alloc when any drawing since beginDraw (or since the context was
// made) was lost to it, so that nobody takes what was drawn for complete.
class Context : public COffscreenContext {
public:
    // Draws into bitmap (whose scale factor becomes the context's).
    explicit Context(Bitmap* bitmap);
    // Draws onto surface, which shows surfaceRect (points) at scaleFactor
    // pixels per point. Keeps its own reference to the surface.
    Context(cairo_surface_t* surface, const CRect& surfaceRect, double scaleFactor = 1.);
    ~Context() noexcept override;

    // Whether it can draw at all: its cairo context was made, on a surface
    // that is not in an error state. The factory hands out no other.
    bool isDrawable() const;
    // Whether cairo ran out of memory in drawing since beginDraw (or since
    // the context was made).
    bool ranOutOfMemory() const;

    void drawLine(const CPoint& start, const CPoint& end) override;
    void drawPolygon(const PointList& polygonPointList, const CDrawStyle drawStyle = kDrawStroked) override;
    void drawRect(const CRect& rect, const CDrawStyle drawStyle = kDrawStroked) override;
    void drawArc(const CRect& rect, const float startAngle1, const float endAngle2,
                 const CDrawStyle drawStyle = kDrawStroked) override;
    void drawEllipse(const CRect& rect, const CDrawStyle drawStyle = kDrawStroked) override;
    void drawPoint(const CPoint& point, const CColor& color) override;
    void clearRect(const CRect& rect) override;
    void drawGraphicsPath(CGraphicsPath* path, PathDrawMode mode = kPathFilled,
                          CGraphicsTransform* transformation = nullptr) override;
    void drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint(0, 0),
                    float alpha = 1.f) override;
    void fillRectWithBitmap(CBitmap* bitmap, const CRect& srcRect, const CRect& dstRect, float alpha) override;
    // An offscreen bitmap whose surface ran out of memory stays in that
    // state in cairo: it gets a new, cleared surface here (when one can be
    // made) before it is drawn again.
    void beginDraw() override;
    // Throws std::bad_alloc when drawing ran out of memory (ranOutOfMemory).
    void endDraw() override;

    // One drawing call: runs draw(cr) between cairo_save and cairo_restore,
    // with the context's clip, transform and antialiasing applied; nothing
    // when nothing can show (empty clip) or no cairo context can be had.
    template <typename Draw>
    void drawInCurrentState(Draw&& draw) const
    {
        if (!recoverFromError())
            return;
        cairo_save(cr);
        if (setupCurrentState())
            draw(cr);
        cairo_restore(cr);
    }
    void setSourceColor(const CColor& color) const;

private:
    // A cairo context that reported an error ignores every later call, so
    // one failed call (a singular transform, text cairo refused) would end
    // all drawing here: the context is replaced by a new one on the same
    // surface. Nothing is lost, as every drawing call sets its state afresh.
    // Running out of memory is remembered (ranOutOfMemory). False when no
    // usable cairo context can be had.
    bool recoverFromError() const;
    void noteStatus(cairo_status_t status) const;
    bool setupCurrentState() const;
    // The current transform followed by the scale factor: points to pixels.
    CGraphicsTransform getDeviceTransform() const;
    void applyLineStyle() const;
    void fillAndStroke(CDrawStyle drawStyle) const;
    // Pixel snapping in integral mode: p moved onto the pixel grid (centres
    // of pixels for odd line widths when stroking).
    CPoint snap(const CPoint& p, bool stroke) const;
    CRect snap(const CRect& r, bool stroke) const;

    cairo_surface_t* surface;
    mutable cairo_t* cr;
    mutable bool outOfMemory = false;
};

} // namespace VSTGUI::Cairo
