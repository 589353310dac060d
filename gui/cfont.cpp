/*
 * Holds a font's name, size and style, plus a platform font built from them on demand through the
 * platform factory. The platform font is dropped whenever a property changes, so the next
 * getPlatformFont call builds one that matches. Also defines the shared process-wide fonts as
 * static descriptions reached through constant pointers.
 */
#include "gui/cfont.h"

#include "gui/platform/iplatformfactory.h"

namespace VSTGUI {

namespace {

// The shared fonts live for the whole process; nobody releases them.
CFontDesc gSystemFont("Arial", 12);
CFontDesc gNormalFontVeryBig("Arial", 18);
CFontDesc gNormalFontBig("Arial", 14);
CFontDesc gNormalFont("Arial", 12);
CFontDesc gNormalFontSmall("Arial", 11);
CFontDesc gNormalFontSmaller("Arial", 10);
CFontDesc gNormalFontVerySmall("Arial", 9);
CFontDesc gSymbolFont("Symbol", 12);

} // namespace

const CFontRef kSystemFont = &gSystemFont;
const CFontRef kNormalFontVeryBig = &gNormalFontVeryBig;
const CFontRef kNormalFontBig = &gNormalFontBig;
const CFontRef kNormalFont = &gNormalFont;
const CFontRef kNormalFontSmall = &gNormalFontSmall;
const CFontRef kNormalFontSmaller = &gNormalFontSmaller;
const CFontRef kNormalFontVerySmall = &gNormalFontVerySmall;
const CFontRef kSymbolFont = &gSymbolFont;

CFontDesc::CFontDesc(const UTF8String& name, const CCoord& size, const std::int32_t style)
    : name(name), size(size), style(style)
{
}

// The cached platform font is not copied; the copy builds its own on first use.
CFontDesc::CFontDesc(const CFontDesc& font) : CBaseObject(font), name(font.name), size(font.size), style(font.style)
{
}

CFontDesc& CFontDesc::operator=(const CFontDesc& font)
{
    name = font.name;
    size = font.size;
    style = font.style;
    // The cached font was made for the old properties, so it is dropped.
    freePlatformFont();
    return *this;
}

CFontDesc::~CFontDesc() noexcept = default;

void CFontDesc::setName(const UTF8String& newName)
{
    // Setting the same value keeps the cached platform font.
    if (name == newName)
        return;
    name = newName;
    freePlatformFont();
}

void CFontDesc::setSize(CCoord newSize)
{
    if (size == newSize)
        return;
    size = newSize;
    freePlatformFont();
}

void CFontDesc::setStyle(std::int32_t newStyle)
{
    if (style == newStyle)
        return;
    style = newStyle;
    freePlatformFont();
}

const PlatformFontPtr& CFontDesc::getPlatformFont() const
{
    // When the factory returns null, nothing is cached and the next call asks again.
    if (!platformFont)
        platformFont = getPlatformFactory().createFont(name, size, style);
    return platformFont;
}

void CFontDesc::freePlatformFont() { platformFont = nullptr; }

bool CFontDesc::operator==(const CFontDesc& other) const
{
    // The cached platform font plays no part in equality.
    return name == other.name && size == other.size && style == other.style;
}

} // namespace VSTGUI
