/*
 * Shows an option menu's entries as a list drawn inside a transparent modal view that covers the
 * whole frame. open creates the view and installs it through setModalView. The constructor lays
 * the list out once, keeping each entry's top in entryTops, the list's place in listRect and the
 * scroll position in scrollOffset. Mouse, wheel and keys move the highlight and scroll the list.
 * close(index) takes the view down and reports the choice to the menu's popupClosed, while removed
 * reports -1 when the view goes any other way; closed makes sure the menu hears only once.
 */
#include "gui/cgenericoptionmenu.h"

#include <algorithm>
#include <cmath>

#include "gui/cdrawcontext.h"
#include "gui/cframe.h"
#include "gui/controls/coptionmenu.h"

namespace VSTGUI {

namespace {

// Height of a separator row; other rows follow the font size.
constexpr CCoord kSeparatorHeight = 9.;

// The frame's area in the coordinates of its children.
CRect frameBounds(const CFrame* frame)
{
    // The frame's pixel size mapped back through its transform: after setZoom(2), an 800×600 frame
    // gives 0,0 to 400,300.
    CRect bounds(0, 0, frame->getWidth(), frame->getHeight());
    frame->getTransform().inverse().transform(bounds);
    return bounds;
}

// A view's rectangle in the coordinates of the frame's children.
CRect rectInFrame(const CView* view, const CFrame* frame)
{
    // Both corners go to frame pixels through the parent chain and back through the inverse
    // transform; normalize orders them.
    CPoint topLeft = view->getViewSize().getTopLeft();
    CPoint bottomRight = view->getViewSize().getBottomRight();
    if (CView* parent = view->getParentView()) {
        parent->localToFrame(topLeft);
        parent->localToFrame(bottomRight);
    }
    const auto inverse = frame->getTransform().inverse();
    inverse.transform(topLeft);
    inverse.transform(bottomRight);
    return CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y).normalize();
}

} // namespace

bool CGenericOptionMenu::open(CFrame* frame, COptionMenu* menu, const GenericOptionMenuTheme& theme)
{
    // Refused while any modal view is set, since the list has to be the modal view to receive
    // every event.
    if (!frame || !menu || frame->getModalView())
        return false;
    const auto view = owned(new CGenericOptionMenu(frame, menu, theme));
    return frame->setModalView(view);
}

CGenericOptionMenu::CGenericOptionMenu(CFrame* frame, COptionMenu* menu, const GenericOptionMenuTheme& theme)
    : CViewContainer(frameBounds(frame)), frame(frame), menu(menu), theme(theme)
{
    // Covering the whole frame lets clicks outside the list reach this view and close it; the area
    // outside listRect is never painted.
    setBackgroundColor(kTransparentCColor);
    setWantsFocus(true);
    if (!this->theme.font)
        this->theme.font = kNormalFont;

    const std::int32_t count = menu->getNbEntries();
    // The list is at least as wide as the menu, and grows to the widest title plus both insets and
    // 2 for the border.
    CCoord width = menu->getWidth();
    const auto& platformFont = this->theme.font->getPlatformFont();
    entryTops.reserve(static_cast<std::size_t>(count) + 1);
    CCoord top = 0.;
    for (std::int32_t i = 0; i < count; ++i) {
        // entryTops ends with count+1 values, the last being the content height. With a 12-point
        // font a regular row is round(18)+2 = 20 high, so item, separator, item gives 0, 20, 29,
        // 49.
        entryTops.push_back(top);
        top += entryHeight(i);
        if (platformFont)
            width = std::max(width, platformFont->getStringWidth(nullptr, menu->getEntry(i)->getTitle()) +
                                        2. * this->theme.inset.x + 2.);
    }
    entryTops.push_back(top);
    // Under the menu; above it when there is no room below; always inside,
    // and never taller than the frame (the entries scroll instead).
    const CRect bounds = getViewSize();
    // The 2 adds the one-pixel border above and below.
    const CCoord height = std::min(top + 2., bounds.getHeight());
    const CRect anchor = rectInFrame(menu, frame);
    listRect = CRect(anchor.left, anchor.bottom, anchor.left + width, anchor.bottom + height);
    if (listRect.bottom > bounds.bottom && anchor.top - height >= bounds.top)
        listRect.moveTo(anchor.left, anchor.top - height);
    if (listRect.bottom > bounds.bottom)
        listRect.moveTo(listRect.left, std::max(bounds.top, bounds.bottom - height));
    if (listRect.right > bounds.right)
        listRect.moveTo(std::max(bounds.left, bounds.right - width), listRect.top);

    // The current entry is highlighted only when selectable, and scrolled into view when in range.
    const std::int32_t current = menu->getCurrentIndex(true);
    highlighted = selectable(current) ? current : -1;
    if (current >= 0 && current < count)
        scrollIntoView(current);
}

CCoord CGenericOptionMenu::entryHeight(std::int32_t index) const
{
    // A null item counts as a regular row.
    const CMenuItem* item = menu->getEntry(index);
    if (item && item->isSeparator())
        return kSeparatorHeight;
    return std::round(theme.font->getSize() * 1.5) + 2.;
}

CRect CGenericOptionMenu::getEntryRect(std::int32_t index) const
{
    // Out-of-range indices give an empty rectangle. A row lies inside the one-pixel border and is
    // shifted up by scrollOffset.
    if (index < 0 || static_cast<std::size_t>(index) + 1 >= entryTops.size())
        return CRect();
    const CCoord top = listRect.top + 1. - scrollOffset + entryTops[static_cast<std::size_t>(index)];
    return CRect(listRect.left + 1., top, listRect.right - 1., top + entryHeight(index));
}

CCoord CGenericOptionMenu::getMaxScrollOffset() const
{
    // Content plus border minus the list's height, never below 0: content 49 in a 30-high list
    // gives 21.
    return std::max(0., entryTops.back() + 2. - listRect.getHeight());
}

void CGenericOptionMenu::scrollTo(CCoord offset)
{
    // Clamped to 0 through the maximum; redraws only on a change.
    offset = std::clamp(offset, 0., getMaxScrollOffset());
    if (offset == scrollOffset)
        return;
    scrollOffset = offset;
    invalid();
}

void CGenericOptionMenu::scrollIntoView(std::int32_t index)
{
    const CRect entry = getEntryRect(index);
    // Scrolls by just enough to bring the row inside the border, upward or downward.
    if (entry.top < listRect.top + 1.)
        scrollTo(scrollOffset - (listRect.top + 1. - entry.top));
    else if (entry.bottom > listRect.bottom - 1.)
        scrollTo(scrollOffset + (entry.bottom - (listRect.bottom - 1.)));
}

std::int32_t CGenericOptionMenu::entryAt(const CPoint& where) const
{
    if (!listRect.pointInside(where) || entryTops.size() < 2)
        return -1;
    // The last entry whose top is at or above the point.
    const CCoord y = where.y - (listRect.top + 1. - scrollOffset);
    // Searched over the tops without the final total. With tops 0, 20, 29, 49, y 25 finds 29, so
    // index 1; y 60 finds the end of the range, index 2, whose rectangle misses the point, so -1.
    const auto after = std::upper_bound(entryTops.begin(), entryTops.end() - 1, y);
    if (after == entryTops.begin())
        return -1;
    const auto index = static_cast<std::int32_t>(after - entryTops.begin()) - 1;
    // Also rejects points on the border, beside the rows or below the last row.
    return getEntryRect(index).pointInside(where) ? index : -1;
}

bool CGenericOptionMenu::selectable(std::int32_t index) const
{
    const CMenuItem* item = menu->getEntry(index);
    // A missing item, a separator, a title or a disabled entry cannot be chosen.
    return item && !item->isSeparator() && !item->isTitle() && item->isEnabled();
}

void CGenericOptionMenu::drawRect(CDrawContext* context, const CRect& /*updateRect*/)
{
    context->setDrawMode(kAliasing);
    context->setLineStyle(kLineSolid);
    context->setLineWidth(1.);
    context->setFillColor(theme.backgroundColor);
    context->setFrameColor(theme.frameColor);
    context->drawRect(listRect, kDrawFilledAndStroked);
    context->setFont(theme.font);
    CRect oldClip;
    context->getClipRect(oldClip);
    CRect inside(listRect.left + 1., listRect.top + 1., listRect.right - 1., listRect.bottom - 1.);
    // Rows are clipped to the inside of the border and to the clip already set.
    context->setClipRect(inside.bound(oldClip));
    for (std::int32_t i = 0; i < menu->getNbEntries(); ++i) {
        const CMenuItem* item = menu->getEntry(i);
        const CRect entry = getEntryRect(i);
        // Rows wholly outside the list are skipped.
        if (entry.bottom <= listRect.top || entry.top >= listRect.bottom)
            continue;
        if (item->isSeparator()) {
            const CCoord y = std::floor(entry.top + entry.getHeight() / 2.);
            context->setDrawMode(kAliasing);
            context->setFrameColor(theme.separatorColor);
            context->drawLine(CPoint(entry.left + theme.inset.x, y), CPoint(entry.right - theme.inset.x, y));
            continue;
        }
        CColor textColor = theme.textColor;
        if (i == highlighted) {
            context->setDrawMode(kAliasing);
            context->setFillColor(theme.selectedBackgroundColor);
            context->drawRect(entry, kDrawFilled);
            textColor = theme.selectedTextColor;
        } else if (item->isTitle()) {
            textColor = theme.titleTextColor;
        } else if (!item->isEnabled()) {
            textColor = theme.disabledTextColor;
        }
        CRect textRect = entry;
        textRect.left += theme.inset.x;
        if (item->isChecked()) {
            // A small mark in the inset before the text.
            const CCoord mark = std::max(2., theme.inset.x / 2.);
            // The mark is centred in the left inset and is at least 2 pixels wide.
            CRect dot(entry.left + (theme.inset.x - mark) / 2., entry.top + (entry.getHeight() - mark) / 2., 0., 0.);
            dot.setWidth(mark).setHeight(mark);
            context->setDrawMode(kAntiAliasing | kNonIntegralMode);
            context->setFillColor(textColor);
            context->drawEllipse(dot, kDrawFilled);
        }
        context->setDrawMode(kAntiAliasing);
        context->setFontColor(textColor);
        context->drawString(item->getTitle(), textRect, kLeftText);
    }
    // Where the visible part lies in the whole list.
    if (const CCoord maxOffset = getMaxScrollOffset(); maxOffset > 0.) {
        const CCoord track = inside.getHeight();
        // The thumb takes the visible share of the track, at least 8. A track of 100 with
        // maxOffset 300 gives 25, and offset 150 puts its top 37.5 below the inside top.
        const CCoord thumb = std::max(8., track * track / (track + maxOffset));
        const CCoord top = inside.top + (track - thumb) * scrollOffset / maxOffset;
        context->setDrawMode(kAliasing);
        context->setFillColor(theme.separatorColor);
        context->drawRect(CRect(inside.right - 3., top, inside.right, top + thumb), kDrawFilled);
    }
    context->setClipRect(oldClip);
    setDirty(false);
}

CMouseEventResult CGenericOptionMenu::onMouseDown(CPoint& where, const CButtonState& /*buttons*/)
{
    // A click outside the list closes it without a choice and asks for no further moves or
    // release.
    if (!listRect.pointInside(where)) {
        close(-1);
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    const std::int32_t index = entryAt(where);
    // Only selectable rows take the highlight; otherwise the previous one stays.
    if (index != highlighted && selectable(index)) {
        highlighted = index;
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CGenericOptionMenu::onMouseMoved(CPoint& where, const CButtonState& /*buttons*/)
{
    const std::int32_t index = entryAt(where);
    if (selectable(index) && index != highlighted) {
        highlighted = index;
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CGenericOptionMenu::onMouseUp(CPoint& where, const CButtonState& /*buttons*/)
{
    // Releasing over a selectable row chooses it; anywhere else the list stays open.
    const std::int32_t index = entryAt(where);
    if (selectable(index))
        close(index);
    return kMouseEventHandled;
}

bool CGenericOptionMenu::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                                 const CButtonState& buttons)
{
    // Horizontal wheel events are consumed and ignored.
    if (axis != kMouseWheelAxisY)
        return true;
    // Each unit scrolls three regular rows: with a 12-point font, distance 1 moves the offset 60
    // pixels towards the top.
    const float steps = (buttons & kMouseWheelInverted) ? -distance : distance;
    // Turning the wheel up shows the entries above.
    scrollTo(scrollOffset - steps * 3. * (std::round(theme.font->getSize() * 1.5) + 2.));
    // The entry now under the pointer.
    const std::int32_t index = entryAt(where);
    if (selectable(index) && index != highlighted) {
        highlighted = index;
        invalid();
    }
    return true;
}

std::int32_t CGenericOptionMenu::onKeyDown(VstKeyCode& keyCode)
{
    const std::int32_t count = menu->getNbEntries();
    switch (keyCode.virt) {
    case VKEY_ESCAPE:
        close(-1);
        return 1;
    case VKEY_RETURN:
    case VKEY_ENTER:
        // Without a selectable highlight the key is consumed and the list stays open.
        if (selectable(highlighted))
            close(highlighted);
        return 1;
    case VKEY_UP:
    case VKEY_DOWN: {
        const std::int32_t step = keyCode.virt == VKEY_UP ? -1 : 1;
        // With no highlight, down starts before the first row and up after the last. Unselectable
        // rows are skipped and the walk stops at either end without wrapping: with rows 0 to 4,
        // row 3 a separator and row 2 highlighted, down lands on 4, and a further down changes
        // nothing.
        std::int32_t index = highlighted < 0 ? (step > 0 ? -1 : count) : highlighted;
        for (std::int32_t tries = 0; tries < count; ++tries) {
            index += step;
            if (index < 0 || index >= count)
                break;
            if (selectable(index)) {
                highlighted = index;
                scrollIntoView(index);
                invalid();
                break;
            }
        }
        return 1;
    }
    default:
        // The open list takes every key.
        return 1;
    }
}

void CGenericOptionMenu::close(std::int32_t index)
{
    if (closed)
        return;
    // Setting closed before the view is removed keeps removed() from also reporting -1.
    closed = true;
    // self and owner keep the view and the menu referenced while the view is removed; popupClosed
    // is called last.
    const SharedPointer<CGenericOptionMenu> self(this);
    const SharedPointer<COptionMenu> owner = menu;
    if (frame->getModalView() == this)
        frame->setModalView(nullptr);
    owner->popupClosed(index);
}

bool CGenericOptionMenu::removed(CView* parent)
{
    // Taken away with the frame (or by anyone else): closed without a choice.
    if (!closed) {
        // The same flag as in close(), so the menu is told only once.
        closed = true;
        menu->popupClosed(-1);
    }
    return CViewContainer::removed(parent);
}

} // namespace VSTGUI
