#pragma once

#include "gui/controls/ctextlabel.h"

namespace VSTGUI {

// A label the user can type into: a left click takes the keyboard focus;
// Return (or Enter) or losing the focus ends the edit and reports the new
// text through valueChanged; Escape ends it and restores the old text.
class CTextEdit : public CTextLabel {
public:
    CTextEdit(const CRect& size, IControlListener* listener, std::int32_t tag, UTF8StringPtr txt = nullptr,
              CBitmap* background = nullptr, const std::int32_t style = 0);
    CTextEdit(const CTextEdit& textEdit);
    CLASS_METHODS(CTextEdit, CTextLabel)

    void setText(const UTF8String& txt) override;
    bool isEditingText() const { return editingText; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    std::int32_t onKeyDown(VstKeyCode& keyCode) override;
    void takeFocus() override;
    void looseFocus() override;
    bool removed(CView* parent) override;

private:
    void endEditing(bool commit);

    UTF8String textBeforeEdit;
    bool editingText = false;
};

} // namespace VSTGUI
