#include "editor/controls/chv_button.h"

#include <cmath>

#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"

namespace hv1 {

using namespace VSTGUI;

CHVButton::CHVButton(const CRect& size, IControlListener* listener, std::int32_t tag, CTextButton::Style style,
                     const char* background_name)
    : CTextButton(size, listener, tag, nullptr, style)
{
    if (background_name)
        setBackground(makeOwned<CBitmap>(CResourceDescription(background_name)));
}

CHVButton::CHVButton(const CHVButton& other) = default;

CHVButton::~CHVButton() noexcept = default;

void CHVButton::draw(CDrawContext* context)
{
    bounceValue();

    if (CBitmap* back = getDrawBackground()) {
        const CPoint offset(0., pressed ? back->getHeight() / 2. : 0.);
        back->draw(context, getViewSize(), offset, 1.f);
    }

    if (CBitmap* icon = getIcon()) {
        const CCoord w = icon->getWidth();
        const CCoord h = icon->getHeight();
        const CPoint centre = getViewSize().getCenter();
        const CRect cell(std::floor(centre.x - w / 4. + 0.5), std::floor(centre.y - h / 4. + 0.5),
                         std::floor(centre.x + w / 4. + 0.5), std::floor(centre.y + h / 4. + 0.5));
        const CPoint offset(hovered ? w / 2. : 0., active ? h / 2. : 0.);
        icon->draw(context, cell, offset, 1.f);
    }

    setDirty(false);
}

CMouseEventResult CHVButton::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    // The listener may drop the last reference to this control.
    const SharedPointer<CView> self(this);
    fEntryState = value;
    beginEdit();
    // The base's tracking puts the value at the maximum while the pointer is
    // inside the button.
    const CMouseEventResult result = CTextButton::onMouseMoved(where, buttons);
    if (result == kMouseEventHandled) {
        pressed = true;
        setDirty();
    }
    return result;
}

CMouseEventResult CHVButton::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    // The listener may drop the last reference to this control.
    const SharedPointer<CView> self(this);
    if (isEditing()) {
        if (value != fEntryState) {
            valueChanged();
            if (getStyle() == kKickStyle) {
                value = getMin();
                valueChanged();
            }
            if (isDirty())
                invalid();
        }
        endEdit();
    }
    pressed = false;
    active = value > 0.5f;
    setDirty();
    return kMouseEventHandled;
}

CMouseEventResult CHVButton::onMouseCancel()
{
    // A cancelled gesture leaves the button as it was before the mouse went
    // down: released, with the icon row of the restored value.
    const SharedPointer<CView> self(this);
    setDirty();
    if (isEditing()) {
        value = fEntryState;
        if (isDirty())
            invalid();
        endEdit();
    }
    pressed = false;
    active = value > 0.5f;
    return kMouseEventHandled;
}

CMouseEventResult CHVButton::onMouseEntered(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    hovered = true;
    setDirty();
    return kMouseEventHandled;
}

CMouseEventResult CHVButton::onMouseExited(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    hovered = false;
    setDirty();
    return kMouseEventHandled;
}

void CHVButton::setValue(float v)
{
    if (v == value)
        return;
    value = v;
    active = v > 0.5f;
    setDirty();
}

} // namespace hv1
