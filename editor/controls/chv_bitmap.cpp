/*
 * Loads a bundle image, then sets the platform bitmap's scale factor when loading produced one.
 */
#include "editor/controls/chv_bitmap.h"

namespace hv1 {

CHVBitmap::CHVBitmap(const VSTGUI::CResourceDescription& desc, double scale) : VSTGUI::CBitmap(desc)
{
    if (const auto& platform_bitmap = getPlatformBitmap())
        platform_bitmap->setScaleFactor(scale);
}

CHVBitmap::~CHVBitmap() noexcept = default;

} // namespace hv1
