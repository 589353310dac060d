/*
 * Implements the value, range, tag and gesture logic shared by the controls. Values are clamped
 * when set, and normalized values map linearly onto [min, max]. Gestures are counted, so the
 * editor and the listener hear only the outermost begin and end. Dirtiness compares the value with
 * oldValue, which holds the value last drawn.
 */
#include "gui/controls/ccontrol.h"

#include "gui/cframe.h"

namespace VSTGUI {

std::int32_t CControl::kZoomModifier = kShift;
std::int32_t CControl::kDefaultValueModifier = kControl;

CControl::CControl(const CRect& size, IControlListener* listener, std::int32_t tag, CBitmap* pBackground)
    : CView(size), listener(listener), tag(tag)
{
    setWantsFocus(true);
    if (pBackground)
        setBackground(pBackground);
}

CControl::CControl(const CControl& c)
    : CView(c)
    , listener(c.listener)
    , tag(c.tag)
    , oldValue(c.oldValue)
    , defaultValue(c.defaultValue)
    , value(c.value)
    , vmin(c.vmin)
    , vmax(c.vmax)
    , wheelInc(c.wheelInc)
    , backOffset(c.backOffset)
{
}

CControl::~CControl() noexcept = default;

void CControl::setValue(float val)
{
    if (val < getMin())
        val = getMin();
    else if (val > getMax())
        val = getMax();
    if (val != value)
        value = val;
}

void CControl::setValueNormalized(float val)
{
    if (val > 1.f)
        val = 1.f;
    else if (val < 0.f)
        val = 0.f;
    // Example: with min 20, max 100 and val 0.25, the value becomes 20 + 80 * 0.25 = 40; setValue
    // then clamps it again.
    setValue(getRange() * val + getMin());
}

float CControl::getValueNormalized() const
{
    const float range = getRange();
    // An empty range would divide by zero, so 0 is returned instead.
    if (range == 0.f)
        return 0.f;
    return (value - getMin()) / range;
}

void CControl::setMin(float val) { vmin = val; }

void CControl::setMax(float val) { vmax = val; }

void CControl::setTag(std::int32_t val)
{
    if (val == tag)
        return;
    if (listener)
        listener->controlTagWillChange(this);
    tag = val;
    if (listener)
        listener->controlTagDidChange(this);
}

void CControl::beginEdit()
{
    // Holding a reference keeps the control alive while the editor and listener run.
    const SharedPointer<CControl> self(this);
    // Only the first of nested begins reaches the editor and the listener, with the editor told
    // first.
    if (++editing != 1)
        return;
    if (CFrame* frame = getFrame())
        if (auto* editor = frame->getEditor())
            editor->beginEdit(tag);
    if (listener)
        listener->controlBeginEdit(this);
}

void CControl::endEdit()
{
    const SharedPointer<CControl> self(this);
    // Only the outermost end notifies, the listener first and the editor second, which is the
    // reverse of beginEdit; an end with no open gesture changes nothing.
    if (editing == 1) {
        if (listener)
            listener->controlEndEdit(this);
        if (CFrame* frame = getFrame())
            if (auto* editor = frame->getEditor())
                editor->endEdit(tag);
    }
    if (editing > 0)
        --editing;
}

void CControl::valueChanged()
{
    const SharedPointer<CControl> self(this);
    if (listener)
        listener->valueChanged(this);
}

void CControl::bounceValue()
{
    if (value > getMax())
        value = getMax();
    else if (value < getMin())
        value = getMin();
}

bool CControl::checkDefaultValue(CButtonState button)
{
    // The modifiers must equal kDefaultValueModifier exactly, so a click with extra modifiers
    // counts as an ordinary click.
    if (!button.isLeftButton() || button.getModifierState() != kDefaultValueModifier)
        return false;
    const float defValue = getDefaultValue();
    if (defValue != getValue()) {
        beginEdit();
        setValue(defValue);
        valueChanged();
        endEdit();
    }
    return true;
}

void CControl::valueChangedWhenMoved()
{
    if (isDirty()) {
        valueChanged();
        invalid();
    }
}

void CControl::oneStepEditWhenMoved()
{
    if (isDirty()) {
        invalid();
        beginEdit();
        valueChanged();
        endEdit();
    }
}

bool CControl::isDirty() const { return oldValue != value || CView::isDirty(); }

void CControl::setDirty(bool val)
{
    // The value last drawn; any other value marks the control dirty.
    if (val)
        oldValue = value != -1.f ? -1.f : 0.f;
    else
        oldValue = value;
    CView::setDirty(val);
}

} // namespace VSTGUI
