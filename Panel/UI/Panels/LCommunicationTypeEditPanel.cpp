/*
 * Edits one channel setting with the channel parameter layout; every value set on the panel is
 * handed to ApplyValue.
 */
#include "Panel/UI/Panels/LCommunicationTypeEditPanel.h"

namespace Orb
{

LCommunicationTypeEditPanel::LCommunicationTypeEditPanel(LControl* parent, const WString& name)
    : LParamEditPanel(parent, name, ChannelParamLayout())
{
}

LCommunicationTypeEditPanel::~LCommunicationTypeEditPanel() = default;

// The descriptor and the local-only flag are ignored; the panel's one value goes straight to
// ApplyValue.
int32_t LCommunicationTypeEditPanel::SetParamValueLocal(const ParamDescriptor&, const Variant& value, bool)
{
    return ApplyValue(value);
}

} // namespace Orb
