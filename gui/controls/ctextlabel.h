#pragma once

#include "gui/controls/cparamdisplay.h"
#include "gui/cstring.h"

namespace VSTGUI {

// A display that shows a text instead of its value.
class CTextLabel : public CParamDisplay {
public:
    CTextLabel(const CRect& size, UTF8StringPtr txt = nullptr, CBitmap* background = nullptr,
               const std::int32_t style = 0);
    CTextLabel(const CTextLabel& textLabel);
    CLASS_METHODS(CTextLabel, CParamDisplay)

    virtual void setText(const UTF8String& txt);
    virtual const UTF8String& getText() const { return text; }

    void draw(CDrawContext* context) override;

protected:
    UTF8String text;
};

} // namespace VSTGUI
