// The parameter ids of the controller's program and the special ids that never reach a module: the
// program's 27 parameters count up from the root module's first id; negative ids are answered by the
// device-communication interface or by the client library.
#pragma once

#include <cstdint>

namespace ParameterIds
{

// Parameters of one program (offsets 0 to 26 from the root's first id).
inline constexpr int32_t ProgramParameterCount = 27;

// Offsets of the device's children from the device's first id.
inline constexpr int32_t CommunicationTypeOffset = 0; // and 1
inline constexpr int32_t TransportOffset = 2;
inline constexpr int32_t PadBankOffset = 3; // and 11
inline constexpr int32_t KnobBankOffset = 19;
inline constexpr int32_t CommunicationTypeCount = 2;
inline constexpr int32_t PadBankCount = 2;
inline constexpr int32_t PadsPerBank = 8;
inline constexpr int32_t KnobCount = 8;

// Connection state, a Boolean; a received true makes the tree hear NotifyConnected.
inline constexpr int32_t ConnectionState = -2;
// Connection event: writing it posts {value, connected} to the receiver.
inline constexpr int32_t ConnectionEvent = -4;
// A device parameter answered by the client library; requested after every connect.
inline constexpr int32_t DeviceParameter = -8;
inline constexpr int32_t VendorName = -9;
inline constexpr int32_t ApplicationName = -10;
// Refused on write.
inline constexpr int32_t RefusedFirst = -242;
inline constexpr int32_t RefusedLast = -240;
// Module-specific special ids: sent to the device, then offered to the module's translator.
inline constexpr int32_t SpecialFirst = -256;
inline constexpr int32_t SpecialLast = -129;

constexpr bool IsSpecial(int32_t id)
{
    return id >= SpecialFirst && id <= SpecialLast;
}

constexpr bool IsRefusedOnWrite(int32_t id)
{
    return id >= RefusedFirst && id <= RefusedLast;
}

} // namespace ParameterIds
