#pragma once

#include "gui/cviewcontainer.h"

namespace VSTGUI {

// A container that places its children itself: layoutViews runs when it is
// attached, resized, and when it gets or loses a child while attached.
class CAutoLayoutContainerView : public CViewContainer {
public:
    explicit CAutoLayoutContainerView(const CRect& size);
    CAutoLayoutContainerView(const CAutoLayoutContainerView&) = default;

    bool attached(CView* parent) override;
    void setViewSize(const CRect& rect, bool invalid = true) override;
    bool addView(CView* pView) override;
    bool addView(CView* pView, CView* pBefore) override;
    bool removeView(CView* pView, bool withForget = true) override;

    virtual void layoutViews() = 0;
};

} // namespace VSTGUI
