#pragma once

#include "gui/cbaseobject.h"
#include "gui/cpoint.h"

namespace VSTGUI {

// A font resolved by the platform, with its metrics (points) and its painter.
class IPlatformFont : public ReferenceCounted {
public:
    virtual double getAscent() const = 0;
    virtual double getDescent() const = 0;
    virtual double getLeading() const = 0;
    virtual double getCapHeight() const = 0;

    // Draws with the context's font colour, transform, clip and global
    // alpha; point is the left end of the baseline.
    virtual void drawString(CDrawContext* context, UTF8StringPtr string, const CPoint& point,
                            bool antialias = true) const = 0;
    // The advance width of the string; context may be null.
    virtual CCoord getStringWidth(CDrawContext* context, UTF8StringPtr string, bool antialias = true) const = 0;
};

using PlatformFontPtr = SharedPointer<IPlatformFont>;

} // namespace VSTGUI
