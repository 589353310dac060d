#pragma once

#include <cstdint>

#include "gui/controls/icontrollistener.h"
#include "gui/cview.h"

namespace VSTGUI {

// A view with a float value in [min, max] and a tag, reporting changes and
// gestures to its listener.
class CControl : public CView {
public:
    CControl(const CRect& size, IControlListener* listener = nullptr, std::int32_t tag = -1,
             CBitmap* pBackground = nullptr);
    CControl(const CControl& c);
    ~CControl() noexcept override;

    // Clamps into [min, max].
    virtual void setValue(float val);
    virtual float getValue() const { return value; }
    // Clamps into [0, 1] and maps onto [min, max].
    virtual void setValueNormalized(float val);
    // 0 when the range is empty.
    virtual float getValueNormalized() const;

    virtual void setMin(float val);
    virtual float getMin() const { return vmin; }
    virtual void setMax(float val);
    virtual float getMax() const { return vmax; }
    float getRange() const { return getMax() - getMin(); }

    virtual void setOldValue(float val) { oldValue = val; }
    virtual float getOldValue() const { return oldValue; }
    virtual void setDefaultValue(float val) { defaultValue = val; }
    virtual float getDefaultValue() const { return defaultValue; }

    virtual void setTag(std::int32_t val);
    virtual std::int32_t getTag() const { return tag; }
    virtual void setListener(IControlListener* l) { listener = l; }
    IControlListener* getListener() const { return listener; }

    // Gestures nest; the listener hears only the outermost begin and end.
    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const { return editing > 0; }
    std::int32_t getEditing() const { return editing; }

    // Tells the listener about the current value.
    virtual void valueChanged();
    // Clamps the stored value into [min, max].
    virtual void bounceValue();
    // A left click with exactly kDefaultValueModifier held resets the value
    // to the default (as one reported gesture, when it differs) and is
    // taken: true. Any other click: false.
    virtual bool checkDefaultValue(CButtonState button);

    virtual void setWheelInc(float val) { wheelInc = val; }
    virtual float getWheelInc() const { return wheelInc; }

    void setBackOffset(const CPoint& offset) { backOffset = offset; }
    const CPoint& getBackOffset() const { return backOffset; }

    // A control is dirty while its value differs from the one last drawn.
    bool isDirty() const override;
    void setDirty(bool val = true) override;

    // The modifiers that select fine adjustment and the default value.
    static std::int32_t kZoomModifier;
    static std::int32_t kDefaultValueModifier;

protected:
    // While the mouse drags the value: when it moved, tell the listener and
    // redraw.
    void valueChangedWhenMoved();
    // After a change made in one step (wheel, key): when the value moved,
    // redraw and report it as a gesture of its own.
    void oneStepEditWhenMoved();

    IControlListener* listener;
    std::int32_t tag;
    float oldValue = 1.f;
    float defaultValue = 0.5f;
    float value = 0.f;
    float vmin = 0.f;
    float vmax = 1.f;
    float wheelInc = 0.1f;
    std::int32_t editing = 0;
    CPoint backOffset;
};

} // namespace VSTGUI
