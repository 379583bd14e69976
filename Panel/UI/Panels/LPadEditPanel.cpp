/*
 * Edits one pad with the pad layout; every value set is handed to ApplyValue.
 */
#include "Panel/UI/Panels/LPadEditPanel.h"

namespace Orb
{

LPadEditPanel::LPadEditPanel(LControl* parent, const WString& name)
    : LParamEditPanel(parent, name, PadParamLayout())
{
}

LPadEditPanel::~LPadEditPanel() = default;

// Descriptor and flag are unused here.
int32_t LPadEditPanel::SetParamValueLocal(const ParamDescriptor&, const Variant& value, bool)
{
    return ApplyValue(value);
}

} // namespace Orb
