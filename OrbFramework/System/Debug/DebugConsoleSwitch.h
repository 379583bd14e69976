// The "-DEBUG_CONSOLE" switch of the command line: show the debug log on the process's terminal, or
// send it as UDP datagrams to a port and host. Reading the switch is kept apart from acting on it so
// that the start routine applies what this returns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Orb
{

class DebugOutput;

struct DebugConsoleSwitch
{
    enum class Action
    {
        None,
        OpenConsole,
        SetUdpTarget,
    };

    Action action = Action::None;
    // Upper-cased like the rest of the command line; empty when no host was given, so that the debug
    // output keeps its own default host.
    std::string host;
    int32_t port = 0;

    bool operator==(const DebugConsoleSwitch&) const = default;
};

// Reads the switch from the whole command line (UTF-8), matching it in any letter case:
// "-DEBUG_CONSOLE" alone opens the console; "-DEBUG_CONSOLE:port[:host]" with a port text of at least
// two characters selects the UDP sink. The port text ends at the first ":" or blank after it; a port
// that is not a number from 1 to 65535 leaves everything as it is.
DebugConsoleSwitch ParseDebugConsoleSwitch(std::string_view commandLine);

// Carries out what the switch asked for on the given debug output.
void ApplyDebugConsoleSwitch(const DebugConsoleSwitch& debugSwitch, DebugOutput& output);

} // namespace Orb
