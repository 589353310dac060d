/*
 * Turns a text label into a single-line field the user types into, with no cursor movement or
 * selection. A left click asks the frame for focus, and takeFocus starts the edit. onKeyDown then
 * appends to or trims the text until endEditing commits or reverts it, called from Return, Escape
 * or looseFocus. The placeholder is a flag beside the label's text, and typedText reads around it.
 * editingText decides whether setShownText may put the placeholder back.
 */
#include "gui/controls/ctextedit.h"

#include <string>

#include "gui/cdrawcontext.h"
#include "gui/cframe.h"
#include "shared/utf8.h"

namespace VSTGUI {

namespace {

// Accepts only Unicode scalar values from space upwards, leaving out DEL and the surrogate range,
// so control keys are never appended as text.
bool isPrintable(std::int32_t character)
{
    return character >= 0x20 && character != 0x7F && character <= 0x10FFFF &&
           !(character >= 0xD800 && character <= 0xDFFF);
}

} // namespace

CTextEdit::CTextEdit(const CRect& size, IControlListener* listener, std::int32_t tag, UTF8StringPtr txt,
                     CBitmap* background, const std::int32_t style)
    : CTextLabel(size, txt, background, style)
{
    this->listener = listener;
    this->tag = tag;
    // Without focus wanted, the frame would never route keys or takeFocus to this view.
    setWantsFocus(true);
}

CTextEdit::CTextEdit(const CTextEdit& textEdit)
    : CTextLabel(textEdit), placeholderString(textEdit.placeholderString),
      showingPlaceholder(textEdit.showingPlaceholder)
{
}

void CTextEdit::setText(const UTF8String& txt) { setShownText(txt); }

void CTextEdit::setPlaceholderString(const UTF8String& placeholder)
{
    placeholderString = placeholder;
    // During an edit the new placeholder is not shown at once; endEditing shows it if the field
    // ends empty.
    if (placeholderString.empty())
        showingPlaceholder = false;
    else if (!editingText && (showingPlaceholder || text.empty() || text == placeholderString))
        setShownText(placeholderString);
}

void CTextEdit::setShownText(const UTF8String& txt)
{
    // While an edit runs, an empty field is what the user is typing into.
    showingPlaceholder = !placeholderString.empty() && (txt == placeholderString || (txt.empty() && !editingText));
    CTextLabel::setText(showingPlaceholder ? placeholderString : txt);
}

void CTextEdit::setTypedText(const UTF8String& txt)
{
    // Clearing the flag first makes text that equals the placeholder still count as typed.
    showingPlaceholder = false;
    CTextLabel::setText(txt);
}

void CTextEdit::draw(CDrawContext* context)
{
    CTextLabel::draw(context);
    if (!editingText || !fontID)
        return;
    // The caret after the last character typed: before a placeholder.
    CRect textRect = size;
    textRect.inset(textInset);
    context->setFont(fontID);
    // typedText is empty while the placeholder shows, so the caret then sits at the start instead
    // of after the placeholder.
    const CCoord width = context->getStringWidth(typedText().c_str());
    CCoord x = textRect.left + width;
    if (horiTxtAlign == kCenterText)
        x = textRect.left + textRect.getWidth() / 2. + width / 2.;
    else if (horiTxtAlign == kRightText)
        x = textRect.right;
    const CCoord half = fontID->getSize() / 2.;
    const CCoord middle = textRect.top + textRect.getHeight() / 2.;
    context->setDrawMode(kAliasing);
    context->setLineWidth(1.);
    context->setLineStyle(kLineSolid);
    // A fully transparent font colour would hide the caret, so black is used instead.
    context->setFrameColor(fontColor.alpha > 0 ? fontColor : kBlackCColor);
    context->drawLine(CPoint(x + 1., middle - half), CPoint(x + 1., middle + half));
    setDirty(false);
}

CMouseEventResult CTextEdit::onMouseDown(CPoint& /*where*/, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // The frame's focus change calls takeFocus, which begins the edit; a click during an edit does
    // nothing more.
    if (CFrame* frame = getFrame(); frame && !editingText)
        frame->setFocusView(this);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

std::int32_t CTextEdit::onKeyDown(VstKeyCode& keyCode)
{
    if (!editingText)
        return -1;
    switch (keyCode.virt) {
    case VKEY_RETURN:
    case VKEY_ENTER:
        endEditing(true);
        return 1;
    case VKEY_ESCAPE:
        endEditing(false);
        return 1;
    case VKEY_BACK: {
        std::string edited = typedText();
        // utf8_previous gives the start of the last code point, so a multi-byte character is
        // removed whole.
        edited.erase(hv1::utf8_previous(edited, edited.size()));
        setTypedText(edited);
        return 1;
    }
    default:
        break;
    }
    if (keyCode.virt == VKEY_SPACE && keyCode.character == 0)
        keyCode.character = ' ';
    // Returning -1 for Control or Command chords leaves shortcuts to other handlers.
    if ((keyCode.modifier & (MODIFIER_CONTROL | MODIFIER_COMMAND)) || !isPrintable(keyCode.character))
        return -1;
    // Appending to typedText means a key typed while the placeholder shows replaces it.
    const std::string edited = typedText() + hv1::utf8_of(static_cast<std::uint32_t>(keyCode.character));
    setTypedText(edited);
    return 1;
}

std::string CTextEdit::typedText() const
{
    return showingPlaceholder ? std::string() : text.getString();
}

void CTextEdit::takeFocus()
{
    if (editingText)
        return;
    // Saved so Escape can restore both the text and whether it was the placeholder.
    textBeforeEdit = text;
    placeholderBeforeEdit = showingPlaceholder;
    editingText = true;
    if (showingPlaceholder)
        setTypedText(UTF8String());
    setDirty();
    beginEdit();
}

void CTextEdit::looseFocus()
{
    if (editingText)
        endEditing(true);
}

void CTextEdit::endEditing(bool commit)
{
    if (!editingText)
        return;
    // Keeps this view alive while the focus change and listener calls below run, since either may
    // release it.
    const SharedPointer<CTextEdit> self(this);
    // Cleared before the focus change so the looseFocus it triggers returns early instead of
    // ending the edit a second time.
    editingText = false;
    if (!commit) {
        // Bypasses setShownText so the saved text and flag come back exactly as they were.
        CTextLabel::setText(textBeforeEdit);
        showingPlaceholder = placeholderBeforeEdit;
    } else if (text.empty() && !placeholderString.empty()) {
        setShownText(placeholderString);
    }
    setDirty();
    if (CFrame* frame = getFrame(); frame && frame->getFocusView() == this)
        frame->setFocusView(nullptr);
    // Only a commit reports the value, but endEdit closes the gesture in both cases.
    if (commit)
        valueChanged();
    endEdit();
}

bool CTextEdit::removed(CView* parent)
{
    // Leaving the tree ends an edit quietly: the listener may be going too.
    if (editingText) {
        // Ends the edit without valueChanged or endEdit, so no listener is called.
        editingText = false;
        editing = 0;
    }
    return CTextLabel::removed(parent);
}

} // namespace VSTGUI
