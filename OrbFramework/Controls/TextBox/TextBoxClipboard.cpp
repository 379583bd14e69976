// The text box's side of the clipboard: text items in, text items out.
#include "OrbFramework/Controls/TextBox/LTextBox.h"

namespace Orb
{

namespace
{
// Stands in for the system clipboard service until it is in place.
WString& PendingClipboardText()
{
    static WString* text = new WString();
    return *text;
}
} // namespace

bool LTextBox::ReadClipboardText(WString& text) const
{
    text = PendingClipboardText();
    return !text.IsEmpty();
}

void LTextBox::WriteClipboardText(const WString& text) const
{
    PendingClipboardText() = text;
}

} // namespace Orb
