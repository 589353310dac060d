#pragma once

#include <cstdint>

#include "gui/cbaseobject.h"
#include "gui/cpoint.h"
#include "gui/cvstguitimer.h"

namespace VSTGUI {

// Shows the tooltip attribute of the view under the mouse through the
// platform frame, once the mouse has rested over it for the delay. A
// click, or leaving the view, hides it.
class CTooltipSupport : public CBaseObject {
public:
    CTooltipSupport(CFrame* frame, std::uint32_t delay = 1000);
    ~CTooltipSupport() noexcept override;

    void onMouseEntered(CView* view);
    void onMouseExited(CView* view);
    void onMouseMoved(const CPoint& where);
    void onMouseDown(const CPoint& where);
    // Hides a shown tip and forgets the view.
    void hideTooltip();

    bool isVisible() const { return state == kShowing; }
    CView* getCurrentView() const { return currentView; }
    std::uint32_t getDelay() const { return delay; }

    CMessageResult notify(CBaseObject* sender, IdStringPtr msg) override;

private:
    enum State { kHidden, kWaiting, kShowing };

    bool showTooltip();

    CFrame* frame;
    SharedPointer<CVSTGUITimer> timer;
    SharedPointer<CView> currentView;
    std::uint32_t delay;
    State state = kHidden;
};

} // namespace VSTGUI
