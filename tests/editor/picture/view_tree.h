#pragma once

// Finding the editor's views in its frame, and where they lie in it.

#include <functional>

#include "gui/cframe.h"
#include "gui/cviewcontainer.h"

namespace hv1::test {

// The first view of the tree under container, depth first in drawing
// order, that is a T and passes match; null when none is.
template <typename T>
T* find_view(const VSTGUI::CViewContainer& container, const std::function<bool(const T&)>& match = {})
{
    for (std::uint32_t i = 0; i < container.getNbViews(); ++i) {
        VSTGUI::CView* view = container.getView(i);
        if (auto* found = dynamic_cast<T*>(view); found != nullptr && (!match || match(*found)))
            return found;
        if (const auto* inner = dynamic_cast<const VSTGUI::CViewContainer*>(view))
            if (T* found = find_view<T>(*inner, match))
                return found;
    }
    return nullptr;
}

// The view's rectangle in frame coordinates.
inline VSTGUI::CRect rect_in_frame(const VSTGUI::CView& view)
{
    VSTGUI::CPoint top_left = view.getViewSize().getTopLeft();
    VSTGUI::CPoint bottom_right = view.getViewSize().getBottomRight();
    view.localToFrame(top_left);
    view.localToFrame(bottom_right);
    return VSTGUI::CRect(top_left, bottom_right - top_left);
}

} // namespace hv1::test
