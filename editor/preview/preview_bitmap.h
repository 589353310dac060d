#pragma once

#include <cstdint>

#include "gui/cbitmap.h"
#include "gui/platform/iplatformbitmap.h"
#include "shared/image.h"

namespace hv1 {

// Locked 8-bit destination pixels: four bytes each, in the platform
// bitmap's byte order, bytes_per_row apart.
struct display_pixels {
    std::uint8_t* address;
    std::uint32_t bytes_per_row;
    VSTGUI::IPlatformBitmapPixelAccess::PixelFormat order;
};

// Writes picture into dst upright (a flipped picture's rows are turned
// round here), one parallel task per row, alpha 255. The colour bytes
// follow the picture's format: 8-bit lanes as they are, 16-bit lanes times
// 1/256 (format 1) or 255/32768 (formats 2 and 5), float lanes times 255;
// products are truncated toward zero and only their low eight bits are
// kept, so values outside the nominal range wrap instead of clamping. dst
// must hold picture.width × picture.height pixels. A format above 6 writes
// nothing.
void fill_display_pixels(const image& picture, const display_pixels& dst);

// A new bitmap of picture's size in pixels (scale factor 1), filled by
// fill_display_pixels; an empty picture gives an empty bitmap. Null when the
// platform cannot make the bitmap or hand out its pixels: there is then no
// picture to show.
VSTGUI::SharedPointer<VSTGUI::CBitmap> make_display_bitmap(const image& picture);

} // namespace hv1
