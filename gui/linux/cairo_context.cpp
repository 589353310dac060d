/*
 * Carries out VSTGUI's drawing calls with cairo on a surface the Context holds a reference to,
 * either an offscreen Bitmap's or a frame's. Every public drawing call goes through
 * drawInCurrentState: recoverFromError swaps a failed cairo context for a new one,
 * setupCurrentState rebuilds scale, clip, transform and antialiasing inside
 * cairo_save/cairo_restore, and the call's lambda builds a path that fillAndStroke paints. In
 * integral mode snap moves coordinates onto the device pixel grid. Out-of-memory statuses are
 * gathered from beginDraw on, and endDraw turns them into std::bad_alloc.
 */
#include "gui/linux/cairo_context.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#include "gui/cgraphicspath.h"
#include "gui/linux/cairo_bitmap.h"

namespace VSTGUI::Cairo {

namespace {

// VSTGUI angles are in degrees and cairo's in radians, so 90 * degrees is pi/2.
constexpr double degrees = std::numbers::pi / 180.;

// Read with acquire and stored with release, so a maker set on one thread is the one contexts made
// afterwards on another thread call.
std::atomic<detail::ContextMaker> contextMaker{&cairo_create};

cairo_t* makeContext(cairo_surface_t* surface)
{
    return contextMaker.load(std::memory_order_acquire)(surface);
}

bool usable(cairo_surface_t* surface)
{
    return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
}

// Adds an arc of the ellipse in rect; angles in degrees, clockwise on
// screen. The line width is not affected by the ellipse's scaling.
void addEllipseArc(cairo_t* cr, const CRect& rect, double startAngle, double endAngle, bool clockwise)
{
    const double width = rect.getWidth();
    const double height = rect.getHeight();
    // A zero scale would be a singular matrix and put cr into an error state, so an empty rect
    // adds nothing instead.
    if (width <= 0. || height <= 0.)
        return;
    // The path is built in a unit circle scaled to the rect, then the old matrix comes back before
    // any stroke. Cairo strokes with the matrix current at stroke time, so line widths stay round.
    // Example: rect 0,0,100,50 becomes a translation to 50,25 and a scale of 50 by 25.
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    cairo_translate(cr, rect.left + width / 2., rect.top + height / 2.);
    cairo_scale(cr, width / 2., height / 2.);
    if (clockwise)
        cairo_arc(cr, 0., 0., 1., startAngle * degrees, endAngle * degrees);
    else
        cairo_arc_negative(cr, 0., 0., 1., startAngle * degrees, endAngle * degrees);
    cairo_set_matrix(cr, &saved);
}

void addRect(cairo_t* cr, const CRect& r)
{
    cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight());
}

void addRoundRect(cairo_t* cr, const CRect& r, CCoord radius)
{
    // The radius can be at most half the shorter side: a 20 by 10 rect with radius 8 gets corners
    // of radius 5. Zero or less gives a plain rectangle.
    radius = std::min({radius, r.getWidth() / 2., r.getHeight() / 2.});
    if (radius <= 0.) {
        addRect(cr, r);
        return;
    }
    // A new sub-path keeps the first arc from being joined to the current point. Cairo draws the
    // straight edges between the four corner arcs, which run clockwise from the top right.
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.right - radius, r.top + radius, radius, -90. * degrees, 0.);
    cairo_arc(cr, r.right - radius, r.bottom - radius, radius, 0., 90. * degrees);
    cairo_arc(cr, r.left + radius, r.bottom - radius, radius, 90. * degrees, 180. * degrees);
    cairo_arc(cr, r.left + radius, r.top + radius, radius, 180. * degrees, 270. * degrees);
    cairo_close_path(cr);
}

void applyTransform(cairo_t* cr, const CGraphicsTransform& t)
{
    cairo_matrix_t matrix;
    // cairo_transform composes this with the current matrix, so the transform applies inside
    // whatever scale and transform are already set.
    cairo_matrix_init(&matrix, t.m11, t.m21, t.m12, t.m22, t.dx, t.dy);
    cairo_transform(cr, &matrix);
}

// The cairo image that draws bitmap at scaleFactor; null when there is none
// or its surface is in an error state (nothing is drawn from it).
SharedPointer<Bitmap> cairoBitmapFor(CBitmap* bitmap, double scaleFactor)
{
    if (!bitmap)
        return nullptr;
    // The cast yields null when the chosen platform bitmap is not a cairo Bitmap, and nothing is
    // drawn then.
    auto image = bitmap->getBestPlatformBitmapForScaleFactor(scaleFactor).cast<Bitmap>();
    if (!image || !usable(image->getSurface()))
        return nullptr;
    return image;
}

} // namespace

void detail::setContextMaker(ContextMaker maker) noexcept
{
    // Passing null restores cairo_create.
    contextMaker.store(maker != nullptr ? maker : &cairo_create, std::memory_order_release);
}

// The bitmap is wrapped in a CBitmap for the base class. The context takes its own surface
// reference, which the destructor gives back. A failed makeContext leaves cr in an error state,
// which isDrawable reports.
Context::Context(Bitmap* bitmap)
    : COffscreenContext(owned(new CBitmap(PlatformBitmapPtr(bitmap))).get(), bitmap->getScaleFactor())
    , surface(cairo_surface_reference(bitmap->getSurface()))
    , cr(makeContext(surface))
{
}

Context::Context(cairo_surface_t* surface, const CRect& surfaceRect, double scaleFactor)
    : COffscreenContext(surfaceRect, scaleFactor), surface(cairo_surface_reference(surface)), cr(makeContext(surface))
{
}

Context::~Context() noexcept
{
    // The cairo context goes first, as it refers to the surface.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

bool Context::isDrawable() const
{
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS && usable(surface);
}

bool Context::ranOutOfMemory() const
{
    return outOfMemory || cairo_status(cr) == CAIRO_STATUS_NO_MEMORY
           || cairo_surface_status(surface) == CAIRO_STATUS_NO_MEMORY;
}

void Context::noteStatus(cairo_status_t status) const
{
    if (status == CAIRO_STATUS_NO_MEMORY)
        outOfMemory = true;
}

bool Context::recoverFromError() const
{
    // When the surface itself is in an error state, the new context fails too and false is
    // returned. beginDraw is where such a surface gets renewed.
    const cairo_status_t status = cairo_status(cr);
    if (status == CAIRO_STATUS_SUCCESS)
        return true;
    noteStatus(status);
    cairo_destroy(cr);
    cr = makeContext(surface);
    const cairo_status_t renewed = cairo_status(cr);
    noteStatus(renewed);
    return renewed == CAIRO_STATUS_SUCCESS;
}

bool Context::setupCurrentState() const
{
    const auto& state = getCurrentState();
    // The clip is kept in points, bounded by the surface's rect. An empty result skips the drawing
    // call altogether.
    CRect clip = state.clipRect;
    clip.bound(getSurfaceRect());
    if (clip.isEmpty())
        return false;
    const double scale = getScaleFactor();
    // The clip is set under the scale factor only, before the current transform, so the transform
    // never moves or rotates it. Antialiasing is off while clipping so that clip edges are sharp.
    cairo_identity_matrix(cr);
    cairo_scale(cr, scale, scale);
    addRect(cr, clip);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_clip(cr);
    applyTransform(cr, getCurrentTransform());
    cairo_set_antialias(cr, state.drawMode.antiAliasing() ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    return true;
}

void Context::setSourceColor(const CColor& color) const
{
    // Global alpha multiplies the colour's own: 0.5 with a global alpha of 0.5 paints at 0.25.
    cairo_set_source_rgba(cr, color.normRed(), color.normGreen(), color.normBlue(),
                          color.normAlpha() * getCurrentState().globalAlpha);
}

void Context::applyLineStyle() const
{
    const auto& state = getCurrentState();
    // The width is in user space, so the scale factor and transform in cr scale it too.
    cairo_set_line_width(cr, state.frameWidth);
    const auto& style = state.lineStyle;
    switch (style.getLineCap()) {
    case CLineStyle::kLineCapButt:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        break;
    case CLineStyle::kLineCapRound:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        break;
    case CLineStyle::kLineCapSquare:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        break;
    }
    switch (style.getLineJoin()) {
    case CLineStyle::kLineJoinMiter:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        break;
    case CLineStyle::kLineJoinRound:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        break;
    case CLineStyle::kLineJoinBevel:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
        break;
    }
    const auto& dashes = style.getDashLengths();
    // The dash is always set, so a solid style never inherits a dash from an earlier call.
    // Example: dashes {2, 1} at width 3 become {6, 3} units.
    if (dashes.empty()) {
        cairo_set_dash(cr, nullptr, 0, 0.);
    } else {
        // Dash lengths are in line widths.
        std::vector<double> lengths(dashes.begin(), dashes.end());
        for (auto& length : lengths)
            length *= state.frameWidth;
        cairo_set_dash(cr, lengths.data(), static_cast<int>(lengths.size()), style.getDashPhase() * state.frameWidth);
    }
}

void Context::fillAndStroke(CDrawStyle drawStyle) const
{
    // Filling comes first, so the stroke lies on top. The preserving calls keep the path for the
    // second step, and cairo_new_path drops it afterwards.
    if (drawStyle != kDrawStroked) {
        setSourceColor(getCurrentState().fillColor);
        cairo_fill_preserve(cr);
    }
    if (drawStyle != kDrawFilled) {
        applyLineStyle();
        setSourceColor(getCurrentState().frameColor);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
}

CGraphicsTransform Context::getDeviceTransform() const
{
    CGraphicsTransform toDevice = getCurrentTransform();
    toDevice.scale(getScaleFactor(), getScaleFactor());
    return toDevice;
}

CPoint Context::snap(const CPoint& p, bool stroke) const
{
    if (!getCurrentState().drawMode.integralMode())
        return p;
    const CGraphicsTransform toDevice = getDeviceTransform();
    // Snapping works in device pixels and maps back with the inverse transform, as cr applies the
    // transform to user coordinates. Example at scale 1: a width-1 stroke at x 10.3 goes to 10.5,
    // filling exactly one pixel column, while a width-2 stroke or a fill goes to 10.
    CPoint device = toDevice.transform(p);
    const long width = std::lround(getCurrentState().frameWidth * getScaleFactor());
    if (stroke && width % 2 == 1) {
        device.x = std::floor(device.x) + 0.5;
        device.y = std::floor(device.y) + 0.5;
    } else {
        device.x = std::round(device.x);
        device.y = std::round(device.y);
    }
    return toDevice.inverse().transform(device);
}

CRect Context::snap(const CRect& r, bool stroke) const
{
    if (!getCurrentState().drawMode.integralMode())
        return r;
    const CGraphicsTransform toDevice = getDeviceTransform();
    // Example at scale 1 with width 1: left 10.2 and right 20.4 round to 10 and 20, then the inset
    // gives 10.5 and 19.5, so the line covers pixel columns 10 and 19, inside the rect.
    CRect device = toDevice.transform(r);
    device.left = std::round(device.left);
    device.top = std::round(device.top);
    device.right = std::round(device.right);
    device.bottom = std::round(device.bottom);
    if (stroke) {
        // A stroked rectangle's line lies inside its edges.
        const double half = std::lround(getCurrentState().frameWidth * getScaleFactor()) / 2.;
        device.inset(half, half);
    }
    return toDevice.inverse().transform(device);
}

void Context::drawLine(const CPoint& start, const CPoint& end)
{
    drawInCurrentState([&](cairo_t* cr) {
        const CPoint a = snap(start, true);
        const CPoint b = snap(end, true);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        fillAndStroke(kDrawStroked);
    });
}

void Context::drawPolygon(const PointList& polygonPointList, const CDrawStyle drawStyle)
{
    // An empty list returns before cr is touched.
    if (polygonPointList.empty())
        return;
    drawInCurrentState([&](cairo_t* cr) {
        // Only a purely stroked polygon snaps to pixel centres. A filled one, even with a frame,
        // snaps to whole pixels.
        const bool stroke = drawStyle == kDrawStroked;
        for (std::size_t i = 0; i < polygonPointList.size(); ++i) {
            const CPoint p = snap(polygonPointList[i], stroke);
            if (i == 0)
                cairo_move_to(cr, p.x, p.y);
            else
                cairo_line_to(cr, p.x, p.y);
        }
        cairo_close_path(cr);
        fillAndStroke(drawStyle);
    });
}

void Context::drawRect(const CRect& rect, const CDrawStyle drawStyle)
{
    drawInCurrentState([&](cairo_t* cr) {
        // Fill and frame each get their own path, because a fill snaps to whole pixels and a
        // stroke to an inset rect.
        if (drawStyle != kDrawStroked) {
            addRect(cr, snap(rect, false));
            fillAndStroke(kDrawFilled);
        }
        if (drawStyle != kDrawFilled) {
            addRect(cr, snap(rect, true));
            fillAndStroke(kDrawStroked);
        }
    });
}

void Context::drawArc(const CRect& rect, const float startAngle1, const float endAngle2, const CDrawStyle drawStyle)
{
    drawInCurrentState([&](cairo_t* cr) {
        const CRect r = snap(rect, drawStyle == kDrawStroked);
        if (drawStyle != kDrawStroked) {
            // Filled arcs are pie slices.
            cairo_move_to(cr, r.left + r.getWidth() / 2., r.top + r.getHeight() / 2.);
            addEllipseArc(cr, r, startAngle1, endAngle2, true);
            cairo_close_path(cr);
            fillAndStroke(kDrawFilled);
        }
        if (drawStyle != kDrawFilled) {
            // fillAndStroke left no current point, so the stroked arc starts at its own first
            // point without a line from the centre.
            cairo_new_sub_path(cr);
            addEllipseArc(cr, r, startAngle1, endAngle2, true);
            fillAndStroke(kDrawStroked);
        }
    });
}

void Context::drawEllipse(const CRect& rect, const CDrawStyle drawStyle)
{
    drawInCurrentState([&](cairo_t* cr) {
        const CRect r = snap(rect, drawStyle == kDrawStroked);
        cairo_new_sub_path(cr);
        addEllipseArc(cr, r, 0., 360., true);
        cairo_close_path(cr);
        fillAndStroke(drawStyle);
    });
}

void Context::drawPoint(const CPoint& point, const CColor& color)
{
    drawInCurrentState([&](cairo_t* cr) {
        // One device pixel.
        const CPoint device = getDeviceTransform().transform(point);
        // The identity matrix drops scale and transform, so the rectangle is exactly one device
        // pixel. The clip set earlier stays, as cairo keeps it in device space.
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, std::floor(device.x), std::floor(device.y), 1., 1.);
        setSourceColor(color);
        cairo_fill(cr);
    });
}

void Context::clearRect(const CRect& rect)
{
    drawInCurrentState([&](cairo_t* cr) {
        const CRect r = snap(rect, false);
        // CAIRO_OPERATOR_CLEAR makes the area transparent rather than painting a colour.
        // cairo_restore in drawInCurrentState sets the operator back.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        addRect(cr, r);
        cairo_fill(cr);
    });
}

void Context::drawGraphicsPath(CGraphicsPath* path, PathDrawMode mode, CGraphicsTransform* transformation)
{
    if (!path || path->empty())
        return;
    drawInCurrentState([&](cairo_t* cr) {
        // The path's own transformation comes on top of the context's, and only for this path.
        if (transformation)
            applyTransform(cr, *transformation);
        using Element = CGraphicsPath::Element;
        for (const Element& e : path->getElements()) {
            switch (e.type) {
            case Element::kArc:
                addEllipseArc(cr, e.rect, e.startAngle, e.endAngle, e.clockwise);
                break;
            case Element::kEllipse:
                cairo_new_sub_path(cr);
                addEllipseArc(cr, e.rect, 0., 360., true);
                cairo_close_path(cr);
                break;
            case Element::kRect:
                addRect(cr, e.rect);
                break;
            case Element::kRoundRect:
                addRoundRect(cr, e.rect, e.radius);
                break;
            case Element::kLine:
                // A line continues from the previous element's end. Cairo treats it as a move when
                // there is no current point.
                cairo_line_to(cr, e.points[0].x, e.points[0].y);
                break;
            case Element::kBezierCurve:
                cairo_curve_to(cr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x,
                               e.points[2].y);
                break;
            case Element::kBeginSubpath:
                cairo_move_to(cr, e.points[0].x, e.points[0].y);
                break;
            case Element::kCloseSubpath:
                cairo_close_path(cr);
                break;
            }
        }
        // The fill rule matters only for filling, so it is set only then.
        if (mode == kPathStroked) {
            fillAndStroke(kDrawStroked);
        } else {
            cairo_set_fill_rule(cr, mode == kPathFilledEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            fillAndStroke(kDrawFilled);
        }
    });
}

void Context::drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset, float alpha)
{
    // Picks the platform bitmap that best fits the context's scale factor.
    const SharedPointer<Bitmap> cairoBitmap = cairoBitmapFor(bitmap, getScaleFactor());
    if (!cairoBitmap)
        return;
    drawInCurrentState([&](cairo_t* cr) {
        const CRect r = snap(dest, false);
        addRect(cr, r);
        cairo_clip(cr);
        // Puts the bitmap's origin at the snapped top left minus offset. Scaling by 1 /
        // bitmapScale maps pixels to points: a 200-pixel-wide bitmap at scale 2 covers 100 points.
        cairo_translate(cr, r.left - offset.x, r.top - offset.y);
        const double bitmapScale = cairoBitmap->getScaleFactor();
        if (bitmapScale > 0.)
            cairo_scale(cr, 1. / bitmapScale, 1. / bitmapScale);
        cairo_set_source_surface(cr, cairoBitmap->getSurface(), 0., 0.);
        // This case is a bitmap drawn at a higher pixel density than it has, such as a scale-1
        // bitmap in a scale-2 context.
        if (bitmapScale > 0. && getScaleFactor() > bitmapScale) {
            // Enlarged, every pixel is spread over several: its edge pixels
            // would be blended with the transparency beyond them, which
            // darkens the edges and turns a tiny picture into a gradient.
            // Repeat the edge instead, and draw nothing beyond the picture.
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            const CPoint pixels = cairoBitmap->getSize();
            cairo_rectangle(cr, 0., 0., pixels.x, pixels.y);
            cairo_clip(cr);
        }
        cairo_paint_with_alpha(cr, alpha * getCurrentState().globalAlpha);
    });
}

void Context::fillRectWithBitmap(CBitmap* bitmap, const CRect& srcRect, const CRect& dstRect, float alpha)
{
    const SharedPointer<Bitmap> cairoBitmap = cairoBitmapFor(bitmap, getScaleFactor());
    if (!cairoBitmap)
        return;
    // A bitmap scale of zero or less counts as 1.
    const double bitmapScale = cairoBitmap->getScaleFactor() > 0. ? cairoBitmap->getScaleFactor() : 1.;
    // The tile in whole pixels of the bitmap.
    const CPoint pixels = cairoBitmap->getSize();
    // srcRect is in points and becomes whole bitmap pixels, clamped to the bitmap: 0 to 10 at
    // scale 2 is pixels 0 to 20. A tile left empty draws nothing.
    const double left = std::clamp(std::round(srcRect.left * bitmapScale), 0., pixels.x);
    const double top = std::clamp(std::round(srcRect.top * bitmapScale), 0., pixels.y);
    const double right = std::clamp(std::round(srcRect.right * bitmapScale), 0., pixels.x);
    const double bottom = std::clamp(std::round(srcRect.bottom * bitmapScale), 0., pixels.y);
    if (right <= left || bottom <= top)
        return;
    // The sub-surface shares the bitmap's pixels. A failure is recorded, so if it was a lack of
    // memory, endDraw reports it.
    cairo_surface_t* tile = cairo_surface_create_for_rectangle(cairoBitmap->getSurface(), left, top, right - left,
                                                               bottom - top);
    if (!usable(tile)) {
        noteStatus(cairo_surface_status(tile));
        cairo_surface_destroy(tile);
        return;
    }
    drawInCurrentState([&](cairo_t* cr) {
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
        if (cairo_pattern_status(pattern) != CAIRO_STATUS_SUCCESS) {
            noteStatus(cairo_pattern_status(pattern));
            cairo_pattern_destroy(pattern);
            return;
        }
        const CRect r = snap(dstRect, false);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_matrix_t matrix;
        // The pattern matrix maps user space to tile pixels by moving r's top left to the origin
        // and then scaling. At scale 2, the point r.left + 5 reads tile pixel 10, and the repeat
        // extend tiles from there.
        cairo_matrix_init_scale(&matrix, bitmapScale, bitmapScale);
        cairo_matrix_translate(&matrix, -r.left, -r.top);
        cairo_pattern_set_matrix(pattern, &matrix);
        addRect(cr, r);
        cairo_clip(cr);
        cairo_set_source(cr, pattern);
        cairo_paint_with_alpha(cr, alpha * getCurrentState().globalAlpha);
        cairo_pattern_destroy(pattern);
    });
    // The tile reference is given up only after drawing, once the pattern is gone too.
    cairo_surface_destroy(tile);
}

void Context::beginDraw()
{
    // Out of memory is counted afresh for each drawing pass.
    outOfMemory = false;
    // A surface in an error state can be renewed only through the Bitmap this context draws into.
    // A frame's surface has no bitmap and stays as it is, and nothing is drawn on it.
    if (!usable(surface)) {
        SharedPointer<Bitmap> image;
        if (bitmap)
            image = bitmap->getPlatformBitmap().cast<Bitmap>();
        if (!image || !image->renew())
            return;
        // The Bitmap now holds the new surface, so the context gives up its reference to the old
        // one and takes one to the new.
        cairo_surface_destroy(surface);
        surface = cairo_surface_reference(image->getSurface());
    } else if (cairo_status(cr) == CAIRO_STATUS_SUCCESS) {
        return;
    }
    cairo_destroy(cr);
    cr = makeContext(surface);
}

void Context::endDraw()
{
    // Flushing happens before any throw, so whatever was drawn reaches the surface either way.
    cairo_surface_flush(surface);
    if (ranOutOfMemory())
        throw std::bad_alloc();
}

} // namespace VSTGUI::Cairo
