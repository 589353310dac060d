/*
 * Draws a content_notice as a block centred vertically in an area: the title in the panel caption
 * font and grey, then each line in an 11-point face, each row 16 units high and horizontally
 * centred by drawString. The drawing context's state is saved and restored around it.
 */
#include "editor/preview/missing_notice.h"

#include "editor/panel_layout.h"
#include "gui/cfont.h"

namespace hv1 {

namespace {

constexpr double line_height = 16.;
constexpr double title_gap = 6.;
constexpr double text_size = 11.;

} // namespace

void draw_missing_notice(VSTGUI::CDrawContext& context, const VSTGUI::CRect& area, const content_notice& notice)
{
    const auto title_font =
        VSTGUI::makeOwned<VSTGUI::CFontDesc>("Arial", panel::caption_height, VSTGUI::kBoldFace | VSTGUI::kItalicFace);
    const auto text_font = VSTGUI::makeOwned<VSTGUI::CFontDesc>("Arial", text_size);
    // Block height is one title row, a 6-unit gap and one row per line. With 2 lines it is 16 + 6
    // + 32 = 54, so in an area 200 high the title starts 73 below area.top.
    const double height = line_height + title_gap + line_height * static_cast<double>(notice.lines.size());
    double top = area.top + (area.getHeight() - height) / 2.;

    // Colour and font changes stay inside this call.
    context.saveGlobalState();
    context.setFontColor(panel::caption_grey);
    context.setFont(title_font);
    context.drawString(notice.title.c_str(), VSTGUI::CRect(area.left, top, area.right, top + line_height));
    top += line_height + title_gap;
    context.setFont(text_font);
    for (const std::string& line : notice.lines) {
        context.drawString(line.c_str(), VSTGUI::CRect(area.left, top, area.right, top + line_height));
        top += line_height;
    }
    context.restoreGlobalState();
}

} // namespace hv1
