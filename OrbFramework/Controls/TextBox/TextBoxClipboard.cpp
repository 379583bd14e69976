// The text box's side of the clipboard service: its copies go out as text items, and only a text item
// is pasted (anything else on the clipboard counts as nothing to paste).
#include "OrbFramework/Controls/TextBox/LTextBox.h"

#include "OrbFramework/System/ClipBoard/LClipboard.h"
#include "OrbFramework/objectbase/LWrapperStringable.h"

namespace Orb
{

bool LTextBox::ReadClipboardText(WString& text) const
{
    LClipboard* clipboard = GetClipboard();
    if (clipboard == nullptr)
        return false;
    const RCPtr<LRefCountedObject> item = clipboard->GetContent();
    const auto* wrapped = dynamic_cast<const LWrapperStringable<WString>*>(item.Get());
    if (wrapped == nullptr)
        return false;
    text = wrapped->GetValue();
    return true;
}

void LTextBox::WriteClipboardText(const WString& text) const
{
    if (LClipboard* clipboard = GetClipboard())
        clipboard->SetContent(RCPtr<LRefCountedObject>(LWrapperStringable<WString>::Create(text).Get()));
}

} // namespace Orb
