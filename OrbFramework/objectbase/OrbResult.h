// Result codes: signed 32-bit values in the HRESULT style. 0 and above is success, below 0 failure.
#pragma once

#include <cstdint>

namespace Orb
{

inline constexpr int32_t S_OK = 0;
// Success, but nothing had to be done (unlocking a string that is not locked, unsubscribing a client
// that was not subscribed).
inline constexpr int32_t S_FALSE = 1;

inline constexpr int32_t E_FAIL = static_cast<int32_t>(0x80004005u);
inline constexpr int32_t E_INVALIDARG = static_cast<int32_t>(0x80070057u);
inline constexpr int32_t E_OUTOFMEMORY = static_cast<int32_t>(0x8007000Eu);
inline constexpr int32_t E_NOTIMPL = static_cast<int32_t>(0x80004001u);

// The six framework codes. The start routine accepts them from the application's initialisation and
// then ends start-up quietly; no framework operation returns them.
inline constexpr int32_t ORB_E_FRAMEWORK_A000 = static_cast<int32_t>(0x8000A000u);
inline constexpr int32_t ORB_E_FRAMEWORK_A001 = static_cast<int32_t>(0x8000A001u);
inline constexpr int32_t ORB_E_FRAMEWORK_A002 = static_cast<int32_t>(0x8000A002u);
inline constexpr int32_t ORB_E_FRAMEWORK_A003 = static_cast<int32_t>(0x8000A003u);
inline constexpr int32_t ORB_E_FRAMEWORK_A010 = static_cast<int32_t>(0x8000A010u);
inline constexpr int32_t ORB_E_FRAMEWORK_A020 = static_cast<int32_t>(0x8000A020u);

constexpr bool Succeeded(int32_t result)
{
    return result >= 0;
}

constexpr bool Failed(int32_t result)
{
    return result < 0;
}

constexpr bool IsFrameworkResult(int32_t result)
{
    return result == ORB_E_FRAMEWORK_A000 || result == ORB_E_FRAMEWORK_A001 ||
           result == ORB_E_FRAMEWORK_A002 || result == ORB_E_FRAMEWORK_A003 ||
           result == ORB_E_FRAMEWORK_A010 || result == ORB_E_FRAMEWORK_A020;
}

} // namespace Orb
