/*
 * A checked list-box item that also shows a hot-key text in its child named "hotKeyLabel", which
 * it looks up by name on each call.
 */
#include "OrbFramework/Controls/MenuItem/LMenuListBoxItem.h"

namespace Orb
{

LMenuListBoxItem::LMenuListBoxItem(LControl* parent, const WString& name) : LCheckedListBoxItem(parent, name)
{
}

RCPtr<LControl> LMenuListBoxItem::GetHotKeyLabel()
{
    return FindChildByName(u"hotKeyLabel");
}

int32_t LMenuListBoxItem::SetHotKeyText(const WString& text)
{
    // Without that child the text is dropped and the call still answers S_OK, while
    // SetHotKeyTextPart answers E_FAIL.
    if (const RCPtr<LControl> label = GetHotKeyLabel())
        label->SetText(text);
    return S_OK;
}

int32_t LMenuListBoxItem::SetHotKeyTextPart(const RCPtr<LVisualPart>& part)
{
    const RCPtr<LControl> label = GetHotKeyLabel();
    return label ? label->SetLookTextPart(part, -1) : E_FAIL;
}

} // namespace Orb
