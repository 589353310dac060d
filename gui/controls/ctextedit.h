#pragma once

#include <string>

#include "gui/controls/ctextlabel.h"

namespace VSTGUI {

// A label the user can type into: a left click takes the keyboard focus;
// Return (or Enter) or losing the focus ends the edit and reports the new
// text through valueChanged; Escape ends it and restores the old text.
//
// A placeholder is what the field shows while nothing was typed: a state of
// the field, not its text, although getText then reads the placeholder. It
// is never typed into: a field that shows it when an edit begins starts that
// edit empty, a key typed while it shows (set during the edit) replaces it,
// and an edit that ends with the field empty shows it again. Text the user
// typed stays typed text, even when it reads like the placeholder. Setting
// the text to the placeholder or to nothing shows the placeholder.
class CTextEdit : public CTextLabel {
public:
    CTextEdit(const CRect& size, IControlListener* listener, std::int32_t tag, UTF8StringPtr txt = nullptr,
              CBitmap* background = nullptr, const std::int32_t style = 0);
    CTextEdit(const CTextEdit& textEdit);
    CLASS_METHODS(CTextEdit, CTextLabel)

    void setText(const UTF8String& txt) override;
    bool isEditingText() const { return editingText; }

    // Empty for none. A field that holds nothing or this text shows it.
    void setPlaceholderString(const UTF8String& placeholder);
    const UTF8String& getPlaceholderString() const { return placeholderString; }
    bool isShowingPlaceholder() const { return showingPlaceholder; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    std::int32_t onKeyDown(VstKeyCode& keyCode) override;
    void takeFocus() override;
    void looseFocus() override;
    bool removed(CView* parent) override;

private:
    void endEditing(bool commit);
    // The text typing continues from: empty while the placeholder shows.
    std::string typedText() const;
    // Shows the placeholder when the field has one and txt is the
    // placeholder itself, or nothing outside an edit; otherwise txt as
    // typed text.
    void setShownText(const UTF8String& txt);
    void setTypedText(const UTF8String& txt);

    UTF8String textBeforeEdit;
    bool placeholderBeforeEdit = false;
    UTF8String placeholderString;
    bool showingPlaceholder = false;
    bool editingText = false;
};

} // namespace VSTGUI
