#pragma once

#include <cstdint>
#include <vector>

#include "gui/cbaseobject.h"
#include "gui/controls/cparamdisplay.h"
#include "gui/cstring.h"

namespace VSTGUI {

// One entry of an option menu.
class CMenuItem : public CBaseObject {
public:
    enum Flags : std::int32_t {
        kNoFlags = 0,
        kDisabled = 1 << 0,
        kTitle = 1 << 1,
        kChecked = 1 << 2,
        kSeparator = 1 << 3,
    };

    CMenuItem(const UTF8String& title, std::int32_t flags = kNoFlags, std::int32_t tag = -1);

    virtual void setTitle(const UTF8String& newTitle) { title = newTitle; }
    const UTF8String& getTitle() const { return title; }
    virtual void setEnabled(bool state = true);
    bool isEnabled() const { return !(flags & kDisabled); }
    virtual void setChecked(bool state = true);
    bool isChecked() const { return flags & kChecked; }
    virtual void setIsTitle(bool state = true);
    bool isTitle() const { return flags & kTitle; }
    virtual void setIsSeparator(bool state = true);
    bool isSeparator() const { return flags & kSeparator; }
    virtual void setTag(std::int32_t newTag) { tag = newTag; }
    std::int32_t getTag() const { return tag; }

private:
    UTF8String title;
    std::int32_t flags;
    std::int32_t tag;
};

using CMenuItemList = std::vector<SharedPointer<CMenuItem>>;

// A control showing one entry of a list; a left click opens the list as a
// drop-down drawn by this layer (CGenericOptionMenu, with the platform
// frame's generic menu theme) and choosing an entry makes it current and
// reports it as one gesture. The value is the current index, separators
// counted.
class COptionMenu : public CParamDisplay {
public:
    COptionMenu(const CRect& size, IControlListener* listener, std::int32_t tag, CBitmap* background = nullptr,
                CBitmap* bgWhenClick = nullptr, const std::int32_t style = 0);
    COptionMenu();
    COptionMenu(const COptionMenu& menu);
    CLASS_METHODS(COptionMenu, CParamDisplay)

    // Takes over the caller's reference to item; index -1 appends.
    virtual CMenuItem* addEntry(CMenuItem* item, std::int32_t index = -1);
    virtual CMenuItem* addEntry(const UTF8String& title, std::int32_t index = -1,
                                std::int32_t itemFlags = CMenuItem::kNoFlags);
    virtual CMenuItem* addSeparator(std::int32_t index = -1);
    virtual bool removeEntry(std::int32_t index);
    virtual bool removeAllEntry();
    // Separators counted.
    virtual CMenuItem* getEntry(std::int32_t index) const;
    // Separators counted.
    virtual std::int32_t getNbEntries() const;
    // False for an index past the end, or one naming a separator.
    virtual bool setCurrent(std::int32_t index, bool countSeparator = true);
    // -1 when there is no current entry.
    virtual std::int32_t getCurrentIndex(bool countSeparator = false) const;
    virtual CMenuItem* getCurrent() const;
    CMenuItemList* getItems() { return &menuItems; }
    const CMenuItemList* getItems() const { return &menuItems; }
    // The index chosen in the last drop-down (separators counted), -1 when
    // it was closed without a choice.
    std::int32_t getLastResult() const { return lastResult; }

    void setBackgroundWhenClicked(CBitmap* bitmap) { bgWhenClick = bitmap; }
    CBitmap* getBackgroundWhenClicked() const { return bgWhenClick; }

    // Opens the drop-down in the frame; false when the menu is not in an
    // open frame, has no entries or is open already.
    bool popup();
    bool isPopupOpen() const { return inPopup; }
    // Called by the drop-down when it closes; index -1: no choice.
    void popupClosed(std::int32_t index);

    // Indices outside the list are ignored.
    void setValue(float val) override;
    void setMin(float) override {}
    void setMax(float) override {}
    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    std::int32_t onKeyDown(VstKeyCode& keyCode) override;

private:
    void updateRange();

    CMenuItemList menuItems;
    SharedPointer<CBitmap> bgWhenClick;
    std::int32_t currentIndex = -1;
    std::int32_t lastResult = -1;
    bool inPopup = false;
};

} // namespace VSTGUI
