/*
 * Builds the transport module as a leaf of the parameter tree. Create constructs it and then calls
 * CreateChildren, which adds nothing. SetFirstParamID lets the base class number it and then
 * checks that it landed at the transport offset from the top. The module holds a single parameter:
 * local reads and defaults accept only its own first id and throw for any other. Public
 * SetParamValue and GetParamValue hand the call to the forwarding helpers instead of touching the
 * value here.
 */
#include "DeviceControl/GeneratedCode/Engine/Src/Transport.h"

#include "OrbFramework/objectbase/Exception.h"

Orb::RCPtr<LTransport> LTransport::Create()
{
    Orb::RCPtr<LTransport> module(new LTransport());
    module->CreateChildren();
    return module;
}

LTransport::LTransport()
{
    SetSpecialParamTranslator(std::make_unique<LSpecialParamTranslator>(*this));
}

LTransport::~LTransport() = default;

void LTransport::SetFirstParamID(LParameterizedModule* parent, int32_t firstParamId, int32_t index)
{
    // The base numbering must run first, because GetOffsetFromTop reads the position it has just
    // set; checking before it would test the old numbering.
    ITransport::SetFirstParamID(parent, firstParamId, index);
    const int64_t offset = GetOffsetFromTop();
    if (!(offset == ParameterIds::TransportOffset))
        ORB_THROW_LOGIC_ERROR("Invalid FirstParamID");
}

int32_t LTransport::SetParamValueLocal(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value,
                                       bool localOnly)
{
    return SetLeafParamValueLocal(descriptor, value, localOnly);
}

Orb::Variant LTransport::GetParamValueLocal(const Orb::ParamDescriptor& descriptor) const
{
    // The only id this module answers for is its own first id; any other id is a logic error and
    // throws rather than returning an empty value.
    if (descriptor.id != GetFirstParamID())
        ORB_THROW_LOGIC_ERROR();
    return ITransport::GetParamValueLocal(descriptor);
}

int32_t LTransport::SetParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value)
{
    return ForwardSetParamValue(descriptor, value);
}

Orb::Variant LTransport::GetParamValue(const Orb::ParamDescriptor& descriptor) const
{
    return ForwardGetParamValue(descriptor);
}

Orb::Variant LTransport::GetParamValueDefault(int32_t parameterId) const
{
    if (parameterId != GetFirstParamID())
        ORB_THROW_LOGIC_ERROR();
    // The default is this fixed six-byte value, rebuilt into a new variant on every call, so
    // callers never share one instance.
    const uint8_t bytes[] = {0x00, 0x00, 0x00, 0x02, 0x00, 0x78};
    Orb::Variant value;
    value.SetBytes(bytes, sizeof(bytes));
    return value;
}

void LTransport::CreateChildren() {}
