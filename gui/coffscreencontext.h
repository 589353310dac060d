#pragma once

#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"

namespace VSTGUI {

// A draw context whose surface is a bitmap.
class COffscreenContext : public CDrawContext {
public:
    // Through the platform factory; null for an empty size or when it cannot
    // be made.
    static SharedPointer<COffscreenContext> create(const CPoint& size, double scaleFactor = 1.);
    // Through the frame's platform frame (the platform factory without one).
    static SharedPointer<COffscreenContext> create(CFrame* frame, CCoord width, CCoord height,
                                                   double scaleFactor = 1.);

    // The image drawn into (its platform bitmap is the surface); null for
    // a context on a window's surface.
    CBitmap* getBitmap() const { return bitmap; }
    CCoord getWidth() const { return bitmap ? bitmap->getWidth() : 0.; }
    CCoord getHeight() const { return bitmap ? bitmap->getHeight() : 0.; }

protected:
    // Draws into bitmap, whose size in points is the surface.
    COffscreenContext(CBitmap* bitmap, double scaleFactor);
    // Draws onto a surface that is no bitmap (a window's).
    COffscreenContext(const CRect& surfaceRect, double scaleFactor);

    SharedPointer<CBitmap> bitmap;
};

} // namespace VSTGUI
