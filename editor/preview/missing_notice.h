#pragma once

// The notice a preview shows in place of a picture it could not make, drawn
// in the panel's caption style.

#include "editor/preview/chv_scroll_view_content_view.h"
#include "gui/cdrawcontext.h"
#include "gui/crect.h"

namespace hv1 {

// Draws the title and the lines under it, each centred, the block in the
// middle of area.
void draw_missing_notice(VSTGUI::CDrawContext& context, const VSTGUI::CRect& area, const content_notice& notice);

} // namespace hv1
