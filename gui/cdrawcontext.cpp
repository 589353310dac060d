/*
 * Implements the platform-independent part of CDrawContext: a current State, a stack of saved
 * states, and a stack of transforms that starts with the identity, while subclasses draw through
 * the pure virtual primitives. Nine-part tiling is built on fillRectWithBitmap, text goes through
 * the current font's platform font, and the clip is stored in surface coordinates.
 * COffscreenContext's constructors and factories are here too; they obtain contexts from the
 * frame's platform frame or from the platform factory.
 */
#include "gui/cdrawcontext.h"

#include <cmath>

#include "gui/cbitmap.h"
#include "gui/cframe.h"
#include "gui/cgraphicspath.h"
#include "gui/coffscreencontext.h"
#include "gui/platform/iplatformfactory.h"

namespace VSTGUI {

const CLineStyle kLineSolid;
// Butt caps, miter joins, phase 0, and a dash pattern of 1 on and 1 off.
const CLineStyle kLineOnOffDash(CLineStyle::kLineCapButt, CLineStyle::kLineJoinMiter, 0., {1., 1.});

CDrawContext::CDrawContext(const CRect& surfaceRect, double scaleFactor)
    : surfaceRect(surfaceRect), scaleFactor(scaleFactor)
{
    // The identity goes in first so that top() always has an element; popTransform never removes
    // it.
    transformStack.push(CGraphicsTransform());
    currentState.font = kSystemFont;
    // The clip starts as the whole surface.
    currentState.clipRect = surfaceRect;
}

CDrawContext::~CDrawContext() noexcept = default;

void CDrawContext::drawLines(const LineList& lines)
{
    for (const auto& line : lines)
        drawLine(line.first, line.second);
}

CGraphicsPath* CDrawContext::createGraphicsPath() { return new CGraphicsPath(); }

CGraphicsPath* CDrawContext::createRoundRectGraphicsPath(const CRect& size, CCoord radius)
{
    auto* path = new CGraphicsPath();
    path->addRoundRect(size, radius);
    return path;
}

void CDrawContext::drawBitmapNinePartTiled(CBitmap* bitmap, const CRect& dest, const CNinePartTiledDescription& desc,
                                           float alpha)
{
    if (!bitmap)
        return;
    CRect source[CNinePartTiledDescription::kPartCount];
    CRect target[CNinePartTiledDescription::kPartCount];
    // Both rects are split with the same insets, so part i of the bitmap lands on part i of dest.
    // Example: a 30×30 bitmap with insets of 10 has its centre source at 10..20; for a 100×40 dest
    // the centre target is 10..90 by 10..30, filled by repeating that 10×10 source.
    desc.calcRects(CRect(0, 0, bitmap->getWidth(), bitmap->getHeight()), source);
    desc.calcRects(dest, target);
    // Parts left empty by a zero inset or a dest that is too small are skipped.
    for (int i = 0; i < CNinePartTiledDescription::kPartCount; ++i)
        if (!source[i].isEmpty() && !target[i].isEmpty())
            fillRectWithBitmap(bitmap, source[i], target[i], alpha);
}

void CDrawContext::setFont(const CFontRef font, const CCoord& size, const std::int32_t& style)
{
    if (!font)
        return;
    // A copy is made only when a requested size or style differs; size <= 0 and style -1 mean keep
    // what the font has. The font passed in is never modified.
    if ((size > 0 && font->getSize() != size) || (style != -1 && font->getStyle() != style)) {
        auto copy = makeOwned<CFontDesc>(*font);
        if (size > 0)
            copy->setSize(size);
        if (style != -1)
            copy->setStyle(style);
        currentState.font = copy;
    } else {
        currentState.font = font;
    }
}

CCoord CDrawContext::getStringWidth(UTF8StringPtr string)
{
    // Returns 0 for a null string, no font, or a font without a platform font.
    if (!string || !currentState.font)
        return 0.;
    const auto& platformFont = currentState.font->getPlatformFont();
    return platformFont ? platformFont->getStringWidth(this, string, true) : 0.;
}

void CDrawContext::drawString(UTF8StringPtr string, const CRect& rect, const CHoriTxtAlign hAlign, bool antialias)
{
    if (!string || !currentState.font)
        return;
    const auto& platformFont = currentState.font->getPlatformFont();
    if (!platformFont)
        return;
    // Baseline so that the capitals sit centred in the rectangle.
    const double capHeight = platformFont->getCapHeight();
    CCoord baseline = rect.bottom;
    // Example: rect 0..20 high with cap height 10 gives baseline 20 - (10 - 5) = 15, so the
    // capitals span 5..15. The fallback with font size 12 gives 20 - (10 - 6 + 1) = 15.
    if (capHeight > 0.)
        baseline -= rect.getHeight() / 2. - capHeight / 2.;
    else
        baseline -= rect.getHeight() / 2. - currentState.font->getSize() / 2. + 1.;
    CCoord left = rect.left;
    // Left alignment needs no measurement. Otherwise the width is measured: with rect 0..100 and
    // width 40, right alignment gives 60 and centring gives 30.
    if (hAlign != kLeftText) {
        const CCoord width = platformFont->getStringWidth(this, string, antialias);
        left = hAlign == kRightText ? rect.right - width : rect.left + rect.getWidth() / 2. - width / 2.;
    }
    platformFont->drawString(this, string, CPoint(left, baseline), antialias);
}

void CDrawContext::drawString(UTF8StringPtr string, const CPoint& point, bool antialias)
{
    if (!string || !currentState.font)
        return;
    if (const auto& platformFont = currentState.font->getPlatformFont())
        platformFont->drawString(this, string, point, antialias);
}

void CDrawContext::setClipRect(const CRect& clip)
{
    CRect global = clip;
    // The clip is given in current coordinates and stored in surface space, normalised so that
    // left <= right and top <= bottom even under a flipping transform.
    getCurrentTransform().transform(global);
    currentState.clipRect = global.normalize();
}

CRect& CDrawContext::getClipRect(CRect& clip) const
{
    clip = currentState.clipRect;
    // The inverse of the current transform maps the stored surface clip back into the caller's
    // coordinates.
    getCurrentTransform().inverse().transform(clip);
    return clip.normalize();
}

// Resets to the whole surface whatever transform is current.
void CDrawContext::resetClipRect() { currentState.clipRect = surfaceRect; }

void CDrawContext::saveGlobalState() { globalStatesStack.push(currentState); }

void CDrawContext::restoreGlobalState()
{
    // A restore with nothing saved leaves the state unchanged.
    if (globalStatesStack.empty())
        return;
    currentState = globalStatesStack.top();
    globalStatesStack.pop();
}

void CDrawContext::pushTransform(const CGraphicsTransform& transformation)
{
    // Composing with the top makes nested pushes accumulate; a pop returns to the previous
    // composition.
    transformStack.push(transformStack.top() * transformation);
}

void CDrawContext::popTransform()
{
    // The identity at the bottom always stays.
    if (transformStack.size() > 1)
        transformStack.pop();
}

CDrawContext::Transform::Transform(CDrawContext& context, const CGraphicsTransform& transformation)
    : context(context), pushed(!transformation.isInvariant())
{
    if (pushed)
        context.pushTransform(transformation);
}

CDrawContext::Transform::~Transform() noexcept
{
    if (pushed)
        context.popTransform();
}

COffscreenContext::COffscreenContext(CBitmap* bitmap, double scaleFactor)
    : CDrawContext(CRect(0, 0, bitmap ? bitmap->getWidth() : 0., bitmap ? bitmap->getHeight() : 0.), scaleFactor)
    , bitmap(bitmap)
{
}

COffscreenContext::COffscreenContext(const CRect& surfaceRect, double scaleFactor)
    : CDrawContext(surfaceRect, scaleFactor)
{
}

SharedPointer<COffscreenContext> COffscreenContext::create(const CPoint& size, double scaleFactor)
{
    return getPlatformFactory().createOffscreenContext(size, scaleFactor);
}

SharedPointer<COffscreenContext> COffscreenContext::create(CFrame* frame, CCoord width, CCoord height,
                                                           double scaleFactor)
{
    // Uses the frame's platform frame when there is one; otherwise the platform factory makes the
    // context with the same size and scale factor.
    if (frame && frame->getPlatformFrame())
        return frame->getPlatformFrame()->createOffscreenContext(width, height, scaleFactor);
    return create(CPoint(width, height), scaleFactor);
}

} // namespace VSTGUI
