/*
 * Reruns the subclass's layoutViews after every base-class change that can move children, but only
 * once the base call succeeds and, for children added or removed, only while the container is
 * attached.
 */
#include "gui/cautolayoutcontainerview.h"

namespace VSTGUI {

CAutoLayoutContainerView::CAutoLayoutContainerView(const CRect& size) : CViewContainer(size) {}

bool CAutoLayoutContainerView::attached(CView* parent)
{
    // Layout waits until the container is attached, so adding children before that does no layout
    // work.
    if (!CViewContainer::attached(parent))
        return false;
    layoutViews();
    return true;
}

void CAutoLayoutContainerView::setViewSize(const CRect& rect, bool invalid)
{
    CViewContainer::setViewSize(rect, invalid);
    layoutViews();
}

bool CAutoLayoutContainerView::addView(CView* pView)
{
    if (!CViewContainer::addView(pView))
        return false;
    if (isAttached())
        layoutViews();
    return true;
}

bool CAutoLayoutContainerView::addView(CView* pView, CView* pBefore)
{
    if (!CViewContainer::addView(pView, pBefore))
        return false;
    if (isAttached())
        layoutViews();
    return true;
}

bool CAutoLayoutContainerView::removeView(CView* pView, bool withForget)
{
    if (!CViewContainer::removeView(pView, withForget))
        return false;
    if (isAttached())
        layoutViews();
    return true;
}

} // namespace VSTGUI
