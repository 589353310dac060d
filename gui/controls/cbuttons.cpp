/*
 * Implements a push button with a title and an optional icon. The setters store a look property
 * and mark the view dirty. draw paints a background bitmap or a stroked rounded frame, then the
 * icon and the title in the highlighted or normal colours. Pressing the button begins an edit,
 * moving the pointer previews the new value, and releasing reports the change; kick style then
 * reports a return to the minimum. Return and Space do the same in one step, and a cancel restores
 * the value from the start of the gesture.
 */
#include "gui/controls/cbuttons.h"

#include "gui/cdrawcontext.h"
#include "gui/cgraphicspath.h"

namespace VSTGUI {

CTextButton::CTextButton(const CRect& size, IControlListener* listener, std::int32_t tag, UTF8StringPtr title,
                         Style style)
    : CControl(size, listener, tag), title(title), font(kSystemFont), style(style)
{
    setValue(getMin());
}

CTextButton::CTextButton(const CTextButton& other)
    : CControl(other)
    , fEntryState(other.fEntryState)
    , title(other.title)
    , font(other.font)
    , icon(other.icon)
    , iconHighlighted(other.iconHighlighted)
    , textColor(other.textColor)
    , textColorHighlighted(other.textColorHighlighted)
    , frameColor(other.frameColor)
    , frameColorHighlighted(other.frameColorHighlighted)
    , frameWidth(other.frameWidth)
    , roundRadius(other.roundRadius)
    , textAlignment(other.textAlignment)
    , style(other.style)
{
}

void CTextButton::setTitle(const UTF8String& newTitle)
{
    title = newTitle;
    setDirty();
}

void CTextButton::setFont(CFontRef newFont)
{
    font = newFont;
    setDirty();
}

void CTextButton::setTextColor(const CColor& color)
{
    textColor = color;
    setDirty();
}

void CTextButton::setTextColorHighlighted(const CColor& color)
{
    textColorHighlighted = color;
    setDirty();
}

void CTextButton::setFrameColor(const CColor& color)
{
    frameColor = color;
    setDirty();
}

void CTextButton::setFrameColorHighlighted(const CColor& color)
{
    frameColorHighlighted = color;
    setDirty();
}

void CTextButton::setFrameWidth(CCoord width)
{
    frameWidth = width;
    setDirty();
}

void CTextButton::setRoundRadius(CCoord radius)
{
    roundRadius = radius;
    setDirty();
}

void CTextButton::setTextAlignment(CHoriTxtAlign hAlign)
{
    textAlignment = hAlign;
    setDirty();
}

void CTextButton::setIcon(CBitmap* bitmap)
{
    icon = bitmap;
    setDirty();
}

void CTextButton::setIconHighlighted(CBitmap* bitmap)
{
    iconHighlighted = bitmap;
    setDirty();
}

void CTextButton::setStyle(Style newStyle)
{
    style = newStyle;
    setDirty();
}

void CTextButton::draw(CDrawContext* context)
{
    // Values above 0.5 use the highlighted look; with the default range of 0 to 1, that means the
    // maximum.
    const bool highlight = value > 0.5f;
    if (CBitmap* background = getDrawBackground()) {
        background->draw(context, size);
    } else if (frameWidth > 0.) {
        const CColor& color = highlight ? frameColorHighlighted : frameColor;
        if (color.alpha > 0) {
            CRect outline = size;
            // The stroke is centred on the path, so insetting by half the width keeps the whole
            // frame inside size.
            outline.inset(frameWidth / 2., frameWidth / 2.);
            const SharedPointer<CGraphicsPath> path = owned(context->createRoundRectGraphicsPath(outline, roundRadius));
            context->setDrawMode(kAntiAliasing | kNonIntegralMode);
            context->setLineStyle(kLineSolid);
            context->setLineWidth(frameWidth);
            context->setFrameColor(color);
            context->drawGraphicsPath(path, CDrawContext::kPathStroked);
        }
    }
    CRect textArea = size;
    // The highlighted icon is used only while highlighted and when it is set. Otherwise the normal
    // icon is used, and when that is null no icon is drawn.
    if (CBitmap* bitmap = highlight && iconHighlighted ? iconHighlighted.get() : icon.get()) {
        // Alone the icon is centred; with a title it leads the text.
        CRect iconRect(0, 0, bitmap->getWidth(), bitmap->getHeight());
        if (title.empty()) {
            iconRect.centerInside(size);
        } else {
            // With a title, the icon sits 4 points from the left edge, centred vertically, and the
            // text starts 2 points to its right: a 16-point icon in a button whose left edge is 0
            // leaves the text starting at x = 22.
            iconRect.moveTo(size.left + 4., size.top + (size.getHeight() - iconRect.getHeight()) / 2.);
            textArea.left = iconRect.right + 2.;
        }
        bitmap->draw(context, iconRect);
    }
    if (!title.empty() && font) {
        context->setDrawMode(kAntiAliasing);
        context->setFont(font);
        context->setFontColor(highlight ? textColorHighlighted : textColor);
        context->drawString(title, textArea, textAlignment);
    }
    // Records the drawn value, so isDirty reports false until the value changes again.
    setDirty(false);
}

CMouseEventResult CTextButton::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    fEntryState = value;
    beginEdit();
    // Passing the press through the move handler previews the new value at once.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CTextButton::onMouseMoved(CPoint& where, const CButtonState& /*buttons*/)
{
    if (!isEditing())
        return kMouseEventNotHandled;
    // The edges count as inside. On/off style shows the opposite of the entry state, so dragging
    // out and back in only moves between two values and never toggles twice.
    if (where.x >= size.left && where.y >= size.top && where.x <= size.right && where.y <= size.bottom)
        value = style == kKickStyle ? getMax() : (fEntryState == getMax() ? getMin() : getMax());
    else
        value = fEntryState;
    if (isDirty())
        invalid();
    return kMouseEventHandled;
}

CMouseEventResult CTextButton::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    if (isEditing()) {
        // Holding a reference keeps the button alive while listeners run, even if they remove it.
        const SharedPointer<CTextButton> self(this);
        // A release outside leaves the value at the entry state, so nothing is reported.
        if (value != fEntryState) {
            valueChanged();
            if (style == kKickStyle) {
                value = getMin();
                valueChanged();
            }
            if (isDirty())
                invalid();
        }
        endEdit();
    }
    return kMouseEventHandled;
}

CMouseEventResult CTextButton::onMouseCancel()
{
    if (isEditing()) {
        value = fEntryState;
        if (isDirty())
            invalid();
        endEdit();
    }
    return kMouseEventHandled;
}

std::int32_t CTextButton::onKeyDown(VstKeyCode& keyCode)
{
    // A modifier or any other key leaves the event unhandled (-1); 1 marks the key as taken.
    if (keyCode.modifier != 0 || (keyCode.virt != VKEY_RETURN && keyCode.virt != VKEY_SPACE))
        return -1;
    const SharedPointer<CTextButton> self(this);
    beginEdit();
    value = style == kKickStyle ? getMax() : (value == getMax() ? getMin() : getMax());
    invalid();
    valueChanged();
    if (style == kKickStyle) {
        value = getMin();
        invalid();
        valueChanged();
    }
    endEdit();
    return 1;
}

} // namespace VSTGUI
