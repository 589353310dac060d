#pragma once

#include <cstdint>

#include "gui/cbaseobject.h"
#include "gui/cstring.h"
#include "gui/platform/iplatformfont.h"

namespace VSTGUI {

// Font style bits.
enum CTxtFace : std::int32_t {
    kNormalFace = 0,
    kBoldFace = 1 << 1,
    kItalicFace = 1 << 2,
    kUnderlineFace = 1 << 3,
    kStrikethroughFace = 1 << 4,
};

// A font by name, size (points) and style; the platform font is resolved on
// first use and kept until a property changes (getPlatformFont throws
// std::bad_alloc when it cannot be made for lack of memory, and is asked
// again next time).
class CFontDesc : public CBaseObject {
public:
    CFontDesc(const UTF8String& name = "", const CCoord& size = 0, const std::int32_t style = 0);
    CFontDesc(const CFontDesc& font);
    CFontDesc& operator=(const CFontDesc& font);
    ~CFontDesc() noexcept override;

    const UTF8String& getName() const { return name; }
    const CCoord& getSize() const { return size; }
    const std::int32_t& getStyle() const { return style; }
    virtual void setName(const UTF8String& newName);
    virtual void setSize(CCoord newSize);
    virtual void setStyle(std::int32_t newStyle);

    const PlatformFontPtr& getPlatformFont() const;
    void freePlatformFont();

    bool operator==(const CFontDesc& other) const;
    bool operator!=(const CFontDesc& other) const { return !(*this == other); }

private:
    UTF8String name;
    CCoord size;
    std::int32_t style;
    mutable PlatformFontPtr platformFont;
};

// The shared fonts; never released.
extern const CFontRef kSystemFont;
extern const CFontRef kNormalFontVeryBig;
extern const CFontRef kNormalFontBig;
extern const CFontRef kNormalFont;
extern const CFontRef kNormalFontSmall;
extern const CFontRef kNormalFontSmaller;
extern const CFontRef kNormalFontVerySmall;
extern const CFontRef kSymbolFont;

} // namespace VSTGUI
