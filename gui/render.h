#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/cbitmap.h"
#include "gui/cview.h"

namespace hv1::gui {

// Draws view and everything in it into a new bitmap of the view's size at
// scale pixels per point, on a transparent background; a CFrame is drawn
// with its zoom. Null for an empty view or when no offscreen image can be
// made; std::bad_alloc when memory runs out while drawing (the picture would
// be incomplete). Needs no display.
VSTGUI::SharedPointer<VSTGUI::CBitmap> render_view(VSTGUI::CView* view, double scale = 1.);

// bitmap's first platform bitmap as the bytes of a PNG file; empty when
// there is none or it cannot be encoded, std::bad_alloc when memory runs out.
std::vector<std::uint8_t> encode_png(VSTGUI::CBitmap* bitmap);

// Writes bitmap's first platform bitmap as a PNG file; false on failure.
bool write_png(VSTGUI::CBitmap* bitmap, const std::string& path);

// render_view, then write_png.
bool render_to_png(VSTGUI::CView* view, const std::string& path, double scale = 1.);

} // namespace hv1::gui
