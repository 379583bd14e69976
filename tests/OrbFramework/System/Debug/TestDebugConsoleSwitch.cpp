/*
 * Checks ParseDebugConsoleSwitch on a table of command lines, then ApplyDebugConsoleSwitch on a
 * DebugOutput. The bare switch, in upper or lower case, asks to open the console; the form with
 * ":port" and an optional ":host" asks for a UDP log target with the host upper-cased and ending
 * at a blank. A port that is one character, empty, not a number, zero, negative or above 65535
 * gives the default switch, which changes nothing. Applying a target without a host keeps the host
 * set before.
 */
#include "OrbFramework/System/Debug/DebugConsoleSwitch.h"

#include "OrbFramework/System/Debug/DebugOutput.h"
#include "OrbFramework/System/Debug/UdpLogSink.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <ostream>
#include <unistd.h>

namespace
{

using Action = Orb::DebugConsoleSwitch::Action;

struct SwitchCase
{
    // Names the generated test and is the only thing printed for the case.
    const char* name;
    const char* commandLine;
    // Compared whole with EXPECT_EQ, so DebugConsoleSwitch needs an operator==.
    Orb::DebugConsoleSwitch expected;
};

// Printing only the name keeps failure messages readable, since googletest otherwise dumps the raw
// bytes of the struct.
void PrintTo(const SwitchCase& c, std::ostream* os)
{
    *os << c.name;
}

class DebugConsoleSwitchParsing : public testing::TestWithParam<SwitchCase>
{
};

TEST_P(DebugConsoleSwitchParsing, ReadsTheSwitch)
{
    EXPECT_EQ(Orb::ParseDebugConsoleSwitch(GetParam().commandLine), GetParam().expected);
}

// The closing lambda names each test after its case; googletest needs these names unique and made
// of letters, digits and underscores. An expected value of {} is the default switch with no
// action.
INSTANTIATE_TEST_SUITE_P(
    Cases, DebugConsoleSwitchParsing,
    testing::Values(
        SwitchCase{"NoSwitch", "/opt/editor/editor file.tvk", {}}, SwitchCase{"EmptyCommandLine", "", {}},
        SwitchCase{"ConsoleAlone", "editor -DEBUG_CONSOLE", {Action::OpenConsole, "", 0}},
        SwitchCase{"ConsoleInLowerCase", "editor -debug_console other", {Action::OpenConsole, "", 0}},
        SwitchCase{"PortOnly", "editor -DEBUG_CONSOLE:5000", {Action::SetUdpTarget, "", 5000}},
        SwitchCase{"LowerCasePortAndHostGivesUpperCaseHost",
                   "editor -debug_console:9000:loghost",
                   {Action::SetUdpTarget, "LOGHOST", 9000}},
        SwitchCase{
            "HostEndsAtBlank", "editor -DEBUG_CONSOLE:5000:myhost x", {Action::SetUdpTarget, "MYHOST", 5000}},
        SwitchCase{
            "PortThenAnotherWord", "editor -DEBUG_CONSOLE:7000 song.tvk", {Action::SetUdpTarget, "", 7000}},
        SwitchCase{"PortWithEmptyHost", "editor -DEBUG_CONSOLE:7000:", {Action::SetUdpTarget, "", 7000}},
        SwitchCase{
            "PortWithEmptyHostThenWord", "editor -DEBUG_CONSOLE:7000: x", {Action::SetUdpTarget, "", 7000}},
        SwitchCase{"OneCharacterPortChangesNothing", "editor -DEBUG_CONSOLE:5", {}},
        SwitchCase{"EmptyPortChangesNothing", "editor -DEBUG_CONSOLE: x", {}},
        SwitchCase{"EmptyPortBeforeHostChangesNothing", "editor -DEBUG_CONSOLE::host", {}},
        // A ":" in a later argument does not make that argument the host.
        SwitchCase{"ColonInLaterArgumentIsNotTheHost",
                   "editor -DEBUG_CONSOLE:7000 -other:thing",
                   {Action::SetUdpTarget, "", 7000}},
        // atoi rules: digits up to the first non-digit.
        SwitchCase{"PortStopsAtNonDigit", "editor -DEBUG_CONSOLE:70ab", {Action::SetUdpTarget, "", 70}},
        SwitchCase{"PortThatIsNoNumberChangesNothing", "editor -DEBUG_CONSOLE:ab", {}},
        SwitchCase{"PortZeroChangesNothing", "editor -DEBUG_CONSOLE:00", {}},
        SwitchCase{"NegativePortChangesNothing", "editor -DEBUG_CONSOLE:-5000", {}},
        SwitchCase{"PortAboveRangeChangesNothing", "editor -DEBUG_CONSOLE:65536", {}},
        // Cut to 16 bits this would be port 4464.
        SwitchCase{"PortThatCutWouldWrapChangesNothing", "editor -DEBUG_CONSOLE:70000", {}},
        SwitchCase{"HugePortChangesNothing", "editor -DEBUG_CONSOLE:99999999999999999999999", {}},
        SwitchCase{"HighestPort", "editor -DEBUG_CONSOLE:65535", {Action::SetUdpTarget, "", 65535}},
        // A later port form wins over the bare switch in front of it.
        SwitchCase{"BareSwitchThenPortForm",
                   "editor -DEBUG_CONSOLE -DEBUG_CONSOLE:6000",
                   {Action::SetUdpTarget, "", 6000}},
        // Non-ASCII bytes of a UTF-8 host are kept as they are.
        SwitchCase{"Utf8HostKeepsItsBytes",
                   "editor -debug_console:6000:h\xC3\xa9te",
                   {Action::SetUdpTarget, "H\xC3\xa9TE", 6000}}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST(DebugConsoleSwitch, ApplyingSetsTheUdpTargetOrOpensTheConsole)
{
    int console[2];
    // Only a descriptor for DebugOutput to open the console on; nothing is read from it.
    ASSERT_EQ(pipe2(console, O_CLOEXEC), 0);
    // Nothing is sent here; the sink would not ask a name server if it were.
    Orb::UdpLogSink sink([](const char*) { return std::optional<uint32_t>(); }, [] { return std::string(); });
    Orb::DebugOutput::Destinations destinations;
    destinations.datagrams = &sink;
    destinations.consoleDescriptor = console[1];
    Orb::DebugOutput output(destinations);

    // A one-character port is rejected, so the port stays -1 and no console opens.
    Orb::ApplyDebugConsoleSwitch(Orb::ParseDebugConsoleSwitch("x -DEBUG_CONSOLE:5"), output);
    EXPECT_EQ(output.GetLogPort(), -1);
    EXPECT_EQ(output.GetConsole(), nullptr);

    // The host given in lower case is stored upper-cased.
    Orb::ApplyDebugConsoleSwitch(Orb::ParseDebugConsoleSwitch("x -debug_console:9000:loghost"), output);
    EXPECT_EQ(output.GetLogPort(), 9000);
    EXPECT_EQ(output.GetLogHost(), "LOGHOST");

    // Without a host the one given before stays.
    Orb::ApplyDebugConsoleSwitch(Orb::ParseDebugConsoleSwitch("x -DEBUG_CONSOLE:9100"), output);
    EXPECT_EQ(output.GetLogPort(), 9100);
    EXPECT_EQ(output.GetLogHost(), "LOGHOST");

    // The bare switch opens the console on the pipe's write end.
    Orb::ApplyDebugConsoleSwitch(Orb::ParseDebugConsoleSwitch("x -debug_console"), output);
    EXPECT_NE(output.GetConsole(), nullptr);
    close(console[0]);
    close(console[1]);
}

} // namespace
