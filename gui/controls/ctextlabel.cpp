/*
 * Shows a fixed UTF-8 string in place of the display's value, with the background drawn beneath
 * it.
 */
#include "gui/controls/ctextlabel.h"

namespace VSTGUI {

CTextLabel::CTextLabel(const CRect& size, UTF8StringPtr txt, CBitmap* background, const std::int32_t style)
    : CParamDisplay(size, background, style), text(txt)
{
}

CTextLabel::CTextLabel(const CTextLabel& textLabel) : CParamDisplay(textLabel), text(textLabel.text) {}

void CTextLabel::setText(const UTF8String& txt)
{
    // Setting equal text causes no redraw.
    if (text == txt)
        return;
    text = txt;
    setDirty();
}

void CTextLabel::draw(CDrawContext* context)
{
    // kNoDrawStyle draws nothing at all; kNoTextStyle keeps the background but skips the text.
    if (style & kNoDrawStyle)
        return;
    drawBack(context);
    if (!(style & kNoTextStyle))
        drawPlatformText(context, text);
    setDirty(false);
}

} // namespace VSTGUI
