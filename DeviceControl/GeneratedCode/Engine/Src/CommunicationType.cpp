/*
 * Builds the leaf that owns one communication-type id. Creation installs the translator, and
 * numbering accepts only the two communication-type offsets from the top. Writes take the shared
 * leaf path, and reads and writes travel up through the parent. The default is a fresh two-byte
 * value built on each call.
 */
#include "DeviceControl/GeneratedCode/Engine/Src/CommunicationType.h"

#include "OrbFramework/objectbase/Exception.h"

Orb::RCPtr<LCommunicationType> LCommunicationType::Create()
{
    Orb::RCPtr<LCommunicationType> module(new LCommunicationType());
    // CreateChildren runs after construction, once the object is complete, so an override in a
    // derived class is the one called; a leaf's does nothing.
    module->CreateChildren();
    return module;
}

LCommunicationType::LCommunicationType()
{
    SetSpecialParamTranslator(std::make_unique<LSpecialParamTranslator>(*this));
}

LCommunicationType::~LCommunicationType() = default;

void LCommunicationType::SetFirstParamID(LParameterizedModule* parent, int32_t firstParamId, int32_t index)
{
    ICommunicationType::SetFirstParamID(parent, firstParamId, index);
    const int64_t offset = GetOffsetFromTop();
    // With offsets 0 and 1 as the device lists them, 1 passes and 2 throws; the stored parent, id
    // and index stay set after the throw.
    if (!(offset == ParameterIds::CommunicationTypeOffset ||
          offset == ParameterIds::CommunicationTypeOffset + 1))
        ORB_THROW_LOGIC_ERROR("Invalid FirstParamID");
}

int32_t LCommunicationType::SetParamValueLocal(const Orb::ParamDescriptor& descriptor,
                                               const Orb::Variant& value, bool localOnly)
{
    return SetLeafParamValueLocal(descriptor, value, localOnly);
}

Orb::Variant LCommunicationType::GetParamValueLocal(const Orb::ParamDescriptor& descriptor) const
{
    if (descriptor.id != GetFirstParamID())
        ORB_THROW_LOGIC_ERROR();
    return ICommunicationType::GetParamValueLocal(descriptor);
}

int32_t LCommunicationType::SetParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value)
{
    return ForwardSetParamValue(descriptor, value);
}

Orb::Variant LCommunicationType::GetParamValue(const Orb::ParamDescriptor& descriptor) const
{
    return ForwardGetParamValue(descriptor);
}

Orb::Variant LCommunicationType::GetParamValueDefault(int32_t parameterId) const
{
    if (parameterId != GetFirstParamID())
        ORB_THROW_LOGIC_ERROR();
    const uint8_t bytes[] = {0x00, 0x02};
    Orb::Variant value;
    value.SetBytes(bytes, sizeof(bytes));
    return value;
}

void LCommunicationType::CreateChildren() {}
