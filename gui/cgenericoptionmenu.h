#pragma once

#include <cstdint>
#include <vector>

#include "gui/ccolor.h"
#include "gui/cfont.h"
#include "gui/cviewcontainer.h"

namespace VSTGUI {

// Colours, font and spacing of the drop-down menus this layer draws.
struct GenericOptionMenuTheme {
    SharedPointer<CFontDesc> font{kNormalFont};
    CColor backgroundColor{kBlackCColor};
    CColor frameColor{kGreyCColor};
    CColor textColor{kWhiteCColor};
    CColor selectedTextColor{kBlackCColor};
    CColor selectedBackgroundColor{kWhiteCColor};
    CColor disabledTextColor{kGreyCColor};
    CColor titleTextColor{kGreyCColor};
    CColor separatorColor{kGreyCColor};
    // Space around the entries, and beside each entry's text.
    CPoint inset{5., 5.};
    // Kept for the platform; our menus open and close at once.
    std::uint32_t menuAnimationTime{240};
};

// The open drop-down of a COptionMenu: a modal view covering the frame,
// with the list under (or, without room, above) the menu. A click on an
// enabled entry chooses it; a click elsewhere, Escape, or losing the frame
// closes the list without a choice; the arrow keys and Return work too.
// A list taller than the frame is cut to the frame's height and scrolls:
// the wheel moves it by three entries a notch, the arrow keys keep the
// highlighted entry in view, and it opens with the current entry in view.
class CGenericOptionMenu : public CViewContainer {
public:
    // Shows the list for menu in frame (both kept alive while it is open).
    // False when frame already has a modal view.
    static bool open(CFrame* frame, COptionMenu* menu, const GenericOptionMenuTheme& theme);

    CGenericOptionMenu(const CGenericOptionMenu&) = delete;
    CLASS_METHODS_NOCOPY(CGenericOptionMenu, CViewContainer)

    // The entry under the pointer or chosen by the keys; -1 for none.
    std::int32_t getHighlightedIndex() const { return highlighted; }
    // The list's rectangle in frame coordinates.
    const CRect& getListRect() const { return listRect; }
    // Each entry's rectangle (frame coordinates, moved by the scrolling),
    // separators counted; entries scrolled out lie outside the list.
    CRect getEntryRect(std::int32_t index) const;
    // How far the entries are scrolled up, and how far they can be.
    CCoord getScrollOffset() const { return scrollOffset; }
    CCoord getMaxScrollOffset() const;
    // Closes the list; index -1: without a choice.
    void close(std::int32_t index);

    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    std::int32_t onKeyDown(VstKeyCode& keyCode) override;
    bool removed(CView* parent) override;

private:
    CGenericOptionMenu(CFrame* frame, COptionMenu* menu, const GenericOptionMenuTheme& theme);

    std::int32_t entryAt(const CPoint& where) const;
    bool selectable(std::int32_t index) const;
    CCoord entryHeight(std::int32_t index) const;
    void scrollTo(CCoord offset);
    // Scrolls as little as needed to show the whole entry.
    void scrollIntoView(std::int32_t index);

    CFrame* frame;
    SharedPointer<COptionMenu> menu;
    GenericOptionMenuTheme theme;
    CRect listRect;
    // Each entry's top below the first entry's, and the end of the last.
    std::vector<CCoord> entryTops;
    CCoord scrollOffset = 0.;
    std::int32_t highlighted = -1;
    bool closed = false;
};

} // namespace VSTGUI
