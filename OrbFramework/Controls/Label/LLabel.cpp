/*
 * A control that shows its whole text as tooltip while the text is cut off, and the base's tooltip
 * otherwise.
 */
#include "OrbFramework/Controls/Label/LLabel.h"

#include "OrbFramework/objectbase/OrbResult.h"

namespace Orb
{

LLabel::LLabel(LControl* parent, const WString& name) : LControl(parent, name) {}

int32_t LLabel::OnCreated()
{
    SetFocusable(true);
    return S_OK;
}

WString LLabel::GetToolTipText() const
{
    if (IsTextTruncated())
        return GetText();
    return LControl::GetToolTipText();
}

} // namespace Orb
