#include "OrbFramework/System/Debug/DebugConsoleSwitch.h"

#include "OrbFramework/System/Debug/DebugOutput.h"

namespace Orb
{

namespace
{

constexpr std::string_view kSwitch = "-DEBUG_CONSOLE";
constexpr std::string_view kSwitchWithPort = "-DEBUG_CONSOLE:";
constexpr int64_t kHighestPort = 65535;

// Byte-wise, and only for ASCII letters: bytes of multi-byte UTF-8 characters stay as they are,
// whatever the process locale says.
std::string ToUpperAscii(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
    {
        if (c >= 'a' && c <= 'z')
        {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

// The C runtime's atoi rules (leading blanks, a sign, digits up to the first non-digit), but without
// its undefined overflow: a value beyond the port range is held just above it.
int64_t ParsePortNumber(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
    {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        value = value * 10 + (text[i] - '0');
        if (value > kHighestPort)
        {
            value = kHighestPort + 1;
        }
    }
    return negative ? -value : value;
}

} // namespace

DebugConsoleSwitch ParseDebugConsoleSwitch(std::string_view commandLine)
{
    DebugConsoleSwitch result;
    const std::string upper = ToUpperAscii(commandLine);
    if (upper.find(kSwitch) == std::string::npos)
    {
        return result;
    }
    const size_t switchWithPort = upper.find(kSwitchWithPort);
    if (switchWithPort == std::string::npos)
    {
        result.action = DebugConsoleSwitch::Action::OpenConsole;
        return result;
    }

    // The port text ends at its own ":" or at the blank that ends the argument; a ":" in a later
    // argument of the command line does not belong to it.
    const size_t portStart = switchWithPort + kSwitchWithPort.size();
    size_t portEnd = upper.find_first_of(": ", portStart);
    if (portEnd == std::string::npos)
    {
        portEnd = upper.size();
    }
    if (portEnd - portStart < 2)
    {
        return result;
    }
    const int64_t port = ParsePortNumber(std::string_view(upper).substr(portStart, portEnd - portStart));
    // A port beyond 16 bits is refused, not cut to 16 bits: cut, it sent the log to some other port.
    if (port < 1 || port > kHighestPort)
    {
        return result;
    }

    result.action = DebugConsoleSwitch::Action::SetUdpTarget;
    result.port = static_cast<int32_t>(port);
    if (portEnd < upper.size() && upper[portEnd] == ':')
    {
        const size_t hostStart = portEnd + 1;
        size_t hostEnd = upper.find(' ', hostStart);
        if (hostEnd == std::string::npos)
        {
            hostEnd = upper.size();
        }
        result.host = upper.substr(hostStart, hostEnd - hostStart);
    }
    return result;
}

void ApplyDebugConsoleSwitch(const DebugConsoleSwitch& debugSwitch, DebugOutput& output)
{
    switch (debugSwitch.action)
    {
    case DebugConsoleSwitch::Action::None:
        break;
    case DebugConsoleSwitch::Action::OpenConsole:
        output.OpenConsole();
        break;
    case DebugConsoleSwitch::Action::SetUdpTarget:
        output.SetUdpTarget(debugSwitch.host.empty() ? nullptr : debugSwitch.host.c_str(), debugSwitch.port);
        break;
    }
}

} // namespace Orb
