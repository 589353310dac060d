#pragma once

#include "gui/cbitmap.h"
#include "gui/cresourcedescription.h"

namespace hv1 {

// A bundle image drawn at a chosen scale factor: an image loaded with scale
// 2.0 is drawn at half its pixel size. A resource that cannot be loaded
// gives an empty (0 × 0) bitmap that keeps the default scale.
class CHVBitmap : public VSTGUI::CBitmap {
public:
    CHVBitmap(const VSTGUI::CResourceDescription& desc, double scale);
    ~CHVBitmap() noexcept override;
};

} // namespace hv1
