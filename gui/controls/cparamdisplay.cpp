/*
 * Implements a control that draws its value as text over a background, plus the setters for its
 * text and frame style. Each setter that compares returns early when the new value equals the old
 * one; otherwise it calls drawStyleChanged, which marks the control dirty. draw paints the
 * background through drawBack and then the text through drawPlatformText. Subclasses such as
 * COptionMenu also call these two with their own bitmap and string.
 */
#include "gui/controls/cparamdisplay.h"

#include <cstdio>

#include "gui/cdrawcontext.h"
#include "gui/cgraphicspath.h"

namespace VSTGUI {

// No listener or tag is given to CControl; subclasses assign them. A display does not take focus
// unless a subclass turns it back on.
CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, const std::int32_t style)
    : CControl(size, nullptr, -1, background), style(style), fontID(kNormalFont)
{
    setWantsFocus(false);
}

// Copies each drawing setting, together with the formatting function.
CParamDisplay::CParamDisplay(const CParamDisplay& other)
    : CControl(other)
    , valueToStringFunction(other.valueToStringFunction)
    , horiTxtAlign(other.horiTxtAlign)
    , style(other.style)
    , valuePrecision(other.valuePrecision)
    , fontID(other.fontID)
    , fontColor(other.fontColor)
    , backColor(other.backColor)
    , frameColor(other.frameColor)
    , shadowColor(other.shadowColor)
    , textInset(other.textInset)
    , roundRectRadius(other.roundRectRadius)
    , frameWidth(other.frameWidth)
    , antialias(other.antialias)
{
}

CParamDisplay::~CParamDisplay() noexcept = default;

void CParamDisplay::setFont(CFontRef font)
{
    // Unlike the other setters, this one redraws even when the font is the same.
    fontID = font;
    drawStyleChanged();
}

void CParamDisplay::setFontColor(CColor color)
{
    if (fontColor == color)
        return;
    fontColor = color;
    drawStyleChanged();
}

void CParamDisplay::setBackColor(CColor color)
{
    if (backColor == color)
        return;
    backColor = color;
    drawStyleChanged();
}

void CParamDisplay::setFrameColor(CColor color)
{
    if (frameColor == color)
        return;
    frameColor = color;
    drawStyleChanged();
}

void CParamDisplay::setShadowColor(CColor color)
{
    if (shadowColor == color)
        return;
    shadowColor = color;
    drawStyleChanged();
}

void CParamDisplay::setHoriAlign(CHoriTxtAlign hAlign)
{
    if (horiTxtAlign == hAlign)
        return;
    horiTxtAlign = hAlign;
    drawStyleChanged();
}

void CParamDisplay::setTextInset(const CPoint& p)
{
    if (textInset == p)
        return;
    textInset = p;
    drawStyleChanged();
}

void CParamDisplay::setRoundRectRadius(const CCoord& radius)
{
    if (roundRectRadius == radius)
        return;
    roundRectRadius = radius;
    drawStyleChanged();
}

void CParamDisplay::setFrameWidth(const CCoord& width)
{
    if (frameWidth == width)
        return;
    frameWidth = width;
    drawStyleChanged();
}

void CParamDisplay::setStyle(std::int32_t val)
{
    if (style == val)
        return;
    style = val;
    drawStyleChanged();
}

void CParamDisplay::setPrecision(std::uint8_t precision)
{
    if (valuePrecision == precision)
        return;
    valuePrecision = precision;
    drawStyleChanged();
}

void CParamDisplay::setValueToStringFunction(ValueToStringFunction func)
{
    // Passing an empty function makes draw fall back to the numeric format.
    valueToStringFunction = std::move(func);
    drawStyleChanged();
}

void CParamDisplay::drawStyleChanged() { setDirty(); }

void CParamDisplay::draw(CDrawContext* context)
{
    // kNoDrawStyle draws nothing at all, background included.
    if (style & kNoDrawStyle)
        return;
    drawBack(context);
    if (!(style & kNoTextStyle)) {
        // The buffer is zero-filled, so a formatter that returns true without writing yields an
        // empty string, which drawPlatformText skips.
        char text[256] = {};
        // Fixed-point fallback: value 0.5 with precision 2 gives 0.50; snprintf cuts the text to
        // what the 256-byte buffer holds.
        if (!valueToStringFunction || !valueToStringFunction(value, text, this))
            std::snprintf(text, sizeof text, "%.*f", static_cast<int>(valuePrecision), static_cast<double>(value));
        drawPlatformText(context, text);
    }
    setDirty(false);
}

void CParamDisplay::drawBack(CDrawContext* context, CBitmap* newBack)
{
    // Precedence: the bitmap passed in (COptionMenu's clicked background), then the control's draw
    // background, then colour drawing.
    if (newBack) {
        newBack->draw(context, size, backOffset);
        return;
    }
    if (CBitmap* bitmap = getDrawBackground()) {
        bitmap->draw(context, size, backOffset);
        return;
    }
    const bool round = style & kRoundRectStyle;
    // Round corners are always anti-aliased; square ones follow the antialias setting.
    context->setDrawMode(round || antialias ? CDrawMode(kAntiAliasing) : CDrawMode(kAliasing));
    // A fully transparent back colour skips the fill.
    if (backColor.alpha > 0) {
        context->setFillColor(backColor);
        if (round) {
            const SharedPointer<CGraphicsPath> path = owned(context->createRoundRectGraphicsPath(size, roundRectRadius));
            context->drawGraphicsPath(path, CDrawContext::kPathFilled);
        } else {
            context->drawRect(size, kDrawFilled);
        }
    }
    // The frame is skipped for the 3D and no-frame styles, for a transparent frame colour, and for
    // a zero width.
    if (!(style & (k3DIn | k3DOut | kNoFrame)) && frameColor.alpha > 0 && frameWidth > 0.) {
        context->setLineStyle(kLineSolid);
        context->setLineWidth(frameWidth);
        context->setFrameColor(frameColor);
        if (round) {
            CRect inner = size;
            // Insetting by half the line width keeps the stroke inside size: a 2-pixel frame moves
            // the path 1 pixel in on each side.
            inner.inset(frameWidth / 2., frameWidth / 2.);
            const SharedPointer<CGraphicsPath> path = owned(context->createRoundRectGraphicsPath(inner, roundRectRadius));
            context->drawGraphicsPath(path, CDrawContext::kPathStroked);
        } else {
            context->drawRect(size, kDrawStroked);
        }
    }
}

void CParamDisplay::drawPlatformText(CDrawContext* context, UTF8StringPtr string)
{
    drawPlatformText(context, string, size);
}

void CParamDisplay::drawPlatformText(CDrawContext* context, UTF8StringPtr string, const CRect& area)
{
    // A null or empty string, or no font, draws nothing.
    if (!string || !*string || !fontID)
        return;
    CRect textRect = area;
    textRect.inset(textInset);
    context->setDrawMode(antialias ? CDrawMode(kAntiAliasing) : CDrawMode(kAliasing));
    context->setFont(fontID);
    // The shadow is the same text moved one pixel right and down in shadowColor, drawn first so
    // the main text covers it.
    if (style & kShadowText) {
        CRect shadowRect = textRect;
        shadowRect.offset(1., 1.);
        context->setFontColor(shadowColor);
        context->drawString(string, shadowRect, horiTxtAlign, antialias);
    }
    context->setFontColor(fontColor);
    context->drawString(string, textRect, horiTxtAlign, antialias);
}

} // namespace VSTGUI
