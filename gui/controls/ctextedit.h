#pragma once

#include <string>

#include "gui/controls/ctextlabel.h"

namespace VSTGUI {

// A label the user can type into: a left click takes the keyboard focus;
// Return (or Enter) or losing the focus ends the edit and reports the new
// text through valueChanged; Escape ends it and restores the old text.
//
// A placeholder is what the field shows while nothing was typed; it is never
// typed into. A field that holds it when an edit begins starts that edit
// empty, a key typed while the field holds it (set during the edit)
// replaces it, and an edit that ends with the field empty shows it again.
class CTextEdit : public CTextLabel {
public:
    CTextEdit(const CRect& size, IControlListener* listener, std::int32_t tag, UTF8StringPtr txt = nullptr,
              CBitmap* background = nullptr, const std::int32_t style = 0);
    CTextEdit(const CTextEdit& textEdit);
    CLASS_METHODS(CTextEdit, CTextLabel)

    void setText(const UTF8String& txt) override;
    bool isEditingText() const { return editingText; }

    // Empty for none.
    void setPlaceholderString(const UTF8String& placeholder) { placeholderString = placeholder; }
    const UTF8String& getPlaceholderString() const { return placeholderString; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    std::int32_t onKeyDown(VstKeyCode& keyCode) override;
    void takeFocus() override;
    void looseFocus() override;
    bool removed(CView* parent) override;

private:
    void endEditing(bool commit);
    // The text typing continues from: empty while the field holds its placeholder.
    std::string typedText() const;

    UTF8String textBeforeEdit;
    UTF8String placeholderString;
    bool editingText = false;
};

} // namespace VSTGUI
