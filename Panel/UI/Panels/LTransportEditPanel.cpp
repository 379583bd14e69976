/*
 * Shows an incoming value through the shared transport layout with ApplyValue, whatever descriptor
 * or local flag comes with it.
 */
#include "Panel/UI/Panels/LTransportEditPanel.h"

namespace Orb
{

LTransportEditPanel::LTransportEditPanel(LControl* parent, const WString& name)
    : LParamEditPanel(parent, name, TransportParamLayout())
{
}

LTransportEditPanel::~LTransportEditPanel() = default;

int32_t LTransportEditPanel::SetParamValueLocal(const ParamDescriptor&, const Variant& value, bool)
{
    return ApplyValue(value);
}

} // namespace Orb
