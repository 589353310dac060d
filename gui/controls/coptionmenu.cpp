/*
 * Implements the option menu control and its entries. Each CMenuItem keeps a title, a tag and a
 * bit set of flags. COptionMenu holds its entries in a list of shared pointers and uses its
 * control value as the current index, with separators counted. Adding and removing entries keeps
 * currentIndex on the same entry and refreshes the value range to 0..count-1. A left click, Return
 * or Space calls popup, which hands the menu to CGenericOptionMenu; when that drop-down closes it
 * calls popupClosed, which stores the result and reports an existing entry as one edit gesture.
 */
#include "gui/controls/coptionmenu.h"

#include "gui/cframe.h"
#include "gui/cgenericoptionmenu.h"

namespace VSTGUI {

CMenuItem::CMenuItem(const UTF8String& title, std::int32_t flags, std::int32_t tag) : title(title), flags(flags), tag(tag)
{
}

// Clearing a bit uses the complement mask so the other flags keep their values; enabled is stored
// inverted, as the kDisabled bit.
void CMenuItem::setEnabled(bool state) { flags = state ? (flags & ~kDisabled) : (flags | kDisabled); }
void CMenuItem::setChecked(bool state) { flags = state ? (flags | kChecked) : (flags & ~kChecked); }
void CMenuItem::setIsTitle(bool state) { flags = state ? (flags | kTitle) : (flags & ~kTitle); }
void CMenuItem::setIsSeparator(bool state) { flags = state ? (flags | kSeparator) : (flags & ~kSeparator); }

COptionMenu::COptionMenu(const CRect& size, IControlListener* listener, std::int32_t tag, CBitmap* background,
                         CBitmap* bgWhenClick, const std::int32_t style)
    : CParamDisplay(size, background, style), bgWhenClick(bgWhenClick)
{
    // listener and tag are assigned here because the CParamDisplay constructor passes nullptr and
    // -1 to CControl.
    this->listener = listener;
    this->tag = tag;
    // A plain CParamDisplay turns focus off; the menu takes focus so onKeyDown can open it.
    setWantsFocus(true);
    updateRange();
}

// An empty rectangle, no listener and tag -1.
COptionMenu::COptionMenu() : COptionMenu(CRect(0, 0, 0, 0), nullptr, -1) {}

COptionMenu::COptionMenu(const COptionMenu& menu)
    : CParamDisplay(menu), bgWhenClick(menu.bgWhenClick), currentIndex(menu.currentIndex), lastResult(menu.lastResult)
{
    // Each entry is copied into a new CMenuItem, so the copy and the original do not share
    // entries; inPopup is not copied and starts false.
    for (const auto& item : menu.menuItems)
        menuItems.push_back(makeOwned<CMenuItem>(*item));
}

void COptionMenu::updateRange()
{
    vmin = 0.f;
    // Three entries give 0..2; an empty list gives 0..0 rather than a negative maximum.
    vmax = menuItems.empty() ? 0.f : static_cast<float>(menuItems.size() - 1);
}

CMenuItem* COptionMenu::addEntry(CMenuItem* item, std::int32_t index)
{
    if (!item)
        return nullptr;
    // The false argument adopts the caller's reference instead of adding one, so from here on the
    // menu holds the item.
    SharedPointer<CMenuItem> held(item, false);
    // A negative index, or one at or past the end, appends; appending never moves the current
    // entry.
    if (index < 0 || index >= static_cast<std::int32_t>(menuItems.size())) {
        menuItems.push_back(held);
    } else {
        menuItems.insert(menuItems.begin() + index, held);
        // Inserting at or before the current entry shifts it right, so currentIndex follows it:
        // current 2, insert at 1, current becomes 3.
        if (currentIndex >= index)
            ++currentIndex;
    }
    updateRange();
    return item;
}

CMenuItem* COptionMenu::addEntry(const UTF8String& title, std::int32_t index, std::int32_t itemFlags)
{
    // A title of exactly "-" makes a separator, and itemFlags is ignored.
    if (title == "-")
        return addSeparator(index);
    return addEntry(new CMenuItem(title, itemFlags), index);
}

CMenuItem* COptionMenu::addSeparator(std::int32_t index)
{
    return addEntry(new CMenuItem("", CMenuItem::kSeparator), index);
}

bool COptionMenu::removeEntry(std::int32_t index)
{
    if (index < 0 || index >= static_cast<std::int32_t>(menuItems.size()))
        return false;
    menuItems.erase(menuItems.begin() + index);
    // Removing the current entry leaves no current entry (-1); removing one before it shifts it
    // left: current 3, remove 1, current becomes 2.
    if (currentIndex == index)
        currentIndex = -1;
    else if (currentIndex > index)
        --currentIndex;
    updateRange();
    setDirty();
    return true;
}

bool COptionMenu::removeAllEntry()
{
    menuItems.clear();
    currentIndex = -1;
    // value goes back to 0 while currentIndex is -1, so getCurrent returns null until a new entry
    // is chosen.
    value = 0.f;
    updateRange();
    setDirty();
    return true;
}

CMenuItem* COptionMenu::getEntry(std::int32_t index) const
{
    if (index < 0 || index >= static_cast<std::int32_t>(menuItems.size()))
        return nullptr;
    return menuItems[static_cast<std::size_t>(index)];
}

std::int32_t COptionMenu::getNbEntries() const { return static_cast<std::int32_t>(menuItems.size()); }

bool COptionMenu::setCurrent(std::int32_t index, bool countSeparator)
{
    // Without separators counted, index is turned into a list position: for A, separator, B, index
    // 1 skips the separator and lands on position 2. A negative index, or one past the last
    // non-separator, leaves -1, which getEntry rejects.
    if (!countSeparator) {
        // The index among the entries that are no separators.
        std::int32_t remaining = index;
        index = -1;
        for (std::size_t i = 0; i < menuItems.size() && remaining >= 0; ++i) {
            if (menuItems[i]->isSeparator())
                continue;
            if (remaining-- == 0)
                index = static_cast<std::int32_t>(i);
        }
    }
    const CMenuItem* item = getEntry(index);
    // A separator can never become current through this call.
    if (!item || item->isSeparator())
        return false;
    // setValue stores both currentIndex and value.
    setValue(static_cast<float>(index));
    return true;
}

std::int32_t COptionMenu::getCurrentIndex(bool countSeparator) const
{
    // -1 is returned unchanged in both modes.
    if (currentIndex < 0 || countSeparator)
        return currentIndex;
    // Counts the non-separators before the current position: for A, separator, B with current 2
    // this gives 1.
    std::int32_t index = 0;
    for (std::int32_t i = 0; i < currentIndex && i < static_cast<std::int32_t>(menuItems.size()); ++i)
        if (!menuItems[static_cast<std::size_t>(i)]->isSeparator())
            ++index;
    return index;
}

CMenuItem* COptionMenu::getCurrent() const { return getEntry(currentIndex); }

bool COptionMenu::popup()
{
    CFrame* frame = getFrame();
    if (!frame || !frame->getPlatformFrame() || inPopup || menuItems.empty())
        return false;
    const GenericOptionMenuTheme* configured = frame->getPlatformFrame()->getGenericOptionMenuTheme();
    // Without a theme from the platform frame, a default-constructed theme is used.
    const GenericOptionMenuTheme theme = configured ? *configured : GenericOptionMenuTheme();
    // inPopup is set before open, so a second click while the drop-down is up returns false and
    // draw uses the clicked background; lastResult stays -1 until popupClosed stores the choice.
    inPopup = true;
    lastResult = -1;
    setDirty();
    // When open fails, the flag is undone and the control is redrawn without the clicked
    // background.
    if (!CGenericOptionMenu::open(frame, this, theme)) {
        inPopup = false;
        setDirty();
        return false;
    }
    return true;
}

void COptionMenu::popupClosed(std::int32_t index)
{
    // The extra reference keeps the menu alive while listeners react to valueChanged below.
    const SharedPointer<COptionMenu> self(this);
    inPopup = false;
    lastResult = index;
    invalid();
    // An index of -1 or past the end only records the result; any other index is reported between
    // beginEdit and endEdit.
    if (index < 0 || !getEntry(index))
        return;
    beginEdit();
    setValue(static_cast<float>(index));
    valueChanged();
    endEdit();
}

void COptionMenu::setValue(float val)
{
    const auto index = static_cast<std::int32_t>(val);
    // The comparison rejects negative values and NaN, and an index equal to the entry count; a
    // fraction is truncated, so 1.7 selects entry 1.
    if (!(val >= 0.f) || index >= static_cast<std::int32_t>(menuItems.size()))
        return;
    currentIndex = index;
    value = static_cast<float>(index);
    setDirty();
}

void COptionMenu::draw(CDrawContext* context)
{
    // The clicked background replaces the normal one only while the drop-down is open.
    drawBack(context, inPopup && bgWhenClick ? bgWhenClick.get() : nullptr);
    // Shows the current entry's title instead of a number; nothing is shown when there is no
    // current entry or it is a separator.
    if (!(style & kNoTextStyle))
        if (const CMenuItem* item = getCurrent(); item && !item->isSeparator())
            drawPlatformText(context, item->getTitle());
    setDirty(false);
}

CMouseEventResult COptionMenu::onMouseDown(CPoint& /*where*/, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    popup();
    // The drop-down takes over from here, so no move or up events are requested.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

std::int32_t COptionMenu::onKeyDown(VstKeyCode& keyCode)
{
    // Only an unmodified Return or Space opens the menu; 1 marks the key as used and -1 passes it
    // on.
    if (keyCode.modifier == 0 && (keyCode.virt == VKEY_RETURN || keyCode.virt == VKEY_SPACE)) {
        popup();
        return 1;
    }
    return -1;
}

} // namespace VSTGUI
