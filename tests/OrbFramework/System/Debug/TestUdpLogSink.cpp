/*
 * Tests that a UDP log sink announces the launch with three datagrams before its first text, then
 * sends each text as one datagram, and that its first send fixes the destination. FakeNames builds
 * sinks whose resolver answers only from its own map and records every name asked. The fallback
 * cases can therefore check the order tried: the given host, then the local computer's name, then
 * loopback. Every destination is a loopback address where a UdpReceiver listens.
 */
#include "OrbFramework/System/Debug/UdpLogSink.h"

#include "OrbFramework/System/Debug/Support/UdpReceiver.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using OrbTest::UdpReceiver;

// Converts a dotted IPv4 address into what inet_pton writes to s_addr, in network byte order,
// which is the value the fake resolver hands back.
uint32_t Address(const char* dotted)
{
    in_addr address{};
    inet_pton(AF_INET, dotted, &address);
    return address.s_addr;
}

// A resolver that knows only the names it is given, so that no test ever asks a name server.
class FakeNames
{
public:
    // known holds the names the resolver answers, localName is what the sink gets as the local
    // computer's name, and asked lists each name looked up, in order.
    std::map<std::string, uint32_t> known;
    std::string localName;
    std::vector<std::string> asked;

    // The lambdas capture this, so the FakeNames must outlive the sink it makes. In the test,
    // names is declared before the sink and is therefore destroyed after it.
    Orb::UdpLogSink MakeSink()
    {
        return Orb::UdpLogSink(
            [this](const char* name) -> std::optional<uint32_t>
            {
                // Every lookup is recorded, found or not, so the tests can tell which names were
                // tried.
                asked.emplace_back(name);
                const auto found = known.find(name);
                return found == known.end() ? std::nullopt : std::optional<uint32_t>(found->second);
            },
            [this] { return localName; });
    }
};

// address is the destination as text, carried by the middle announcement datagram.
void ExpectLaunchDatagrams(UdpReceiver& receiver, const std::string& address)
{
    EXPECT_EQ(receiver.Receive(), std::string("*** APPLICATION Launched on "));
    EXPECT_EQ(receiver.Receive(), address);
    EXPECT_EQ(receiver.Receive(), std::string("***\n"));
}

TEST(UdpLogSink, FirstSendAnnouncesTheApplicationThenSendsTheTextWithoutTerminator)
{
    UdpReceiver receiver;
    ASSERT_TRUE(receiver.IsBound());
    Orb::UdpLogSink sink;

    // The receiver gets exactly the characters given, with no terminating zero.
    sink.Send("127.0.0.1", receiver.GetPort(), "first text");
    sink.Send("127.0.0.1", receiver.GetPort(), "second");

    ExpectLaunchDatagrams(receiver, "127.0.0.1");
    EXPECT_EQ(receiver.Receive(), std::string("first text"));
    // The launch datagrams come once: the next datagram is the second text.
    EXPECT_EQ(receiver.Receive(), std::string("second"));
    EXPECT_TRUE(sink.HasSocket());
    // The resolved destination is kept in dotted form.
    EXPECT_EQ(sink.GetAddressText(), "127.0.0.1");
}

TEST(UdpLogSink, SystemResolverFindsLocalhost)
{
    UdpReceiver receiver;
    ASSERT_TRUE(receiver.IsBound());
    Orb::UdpLogSink sink;

    // This test alone uses the system resolver, which must map localhost to 127.0.0.1.
    sink.Send("localhost", receiver.GetPort(), "via name");

    ExpectLaunchDatagrams(receiver, "127.0.0.1");
    EXPECT_EQ(receiver.Receive(), std::string("via name"));
}

TEST(UdpLogSink, EmptyTextMakesTheSocketAndAnnouncesButSendsNoText)
{
    UdpReceiver receiver;
    ASSERT_TRUE(receiver.IsBound());
    Orb::UdpLogSink sink;

    // Empty text still creates the socket and sends the announcement, but no datagram for itself,
    // so "after" is the next one.
    sink.Send("127.0.0.1", receiver.GetPort(), "");
    EXPECT_TRUE(sink.HasSocket());
    sink.Send("127.0.0.1", receiver.GetPort(), "after");

    ExpectLaunchDatagrams(receiver, "127.0.0.1");
    EXPECT_EQ(receiver.Receive(), std::string("after"));
}

TEST(UdpLogSink, DestinationIsFixedByTheFirstSend)
{
    UdpReceiver first;
    UdpReceiver second;
    ASSERT_TRUE(first.IsBound());
    ASSERT_TRUE(second.IsBound());
    Orb::UdpLogSink sink;

    sink.Send("127.0.0.1", first.GetPort(), "one");
    // The second port is ignored: the destination chosen by the first send stays, so "two" also
    // reaches the first receiver.
    sink.Send("127.0.0.1", second.GetPort(), "two");

    ExpectLaunchDatagrams(first, "127.0.0.1");
    EXPECT_EQ(first.Receive(), std::string("one"));
    EXPECT_EQ(first.Receive(), std::string("two"));
}

struct HostFallbackCase
{
    const char* name;
    const char* host; // null: no host given
    std::map<std::string, uint32_t> known;
    std::string localName;
    const char* expectedAddress;
    std::vector<std::string> expectedLookups;
};

void PrintTo(const HostFallbackCase& c, std::ostream* os)
{
    *os << c.name;
}

class UdpLogSinkHostFallback : public testing::TestWithParam<HostFallbackCase>
{
};

TEST_P(UdpLogSinkHostFallback, SendsToTheFirstAddressThatResolves)
{
    const HostFallbackCase& c = GetParam();
    // Binding the receiver to the expected loopback address means the datagrams arrive only if the
    // sink chose that address.
    UdpReceiver receiver(c.expectedAddress);
    ASSERT_TRUE(receiver.IsBound());
    FakeNames names;
    names.known = c.known;
    names.localName = c.localName;
    Orb::UdpLogSink sink = names.MakeSink();

    sink.Send(c.host, receiver.GetPort(), "text");

    ExpectLaunchDatagrams(receiver, c.expectedAddress);
    EXPECT_EQ(receiver.Receive(), std::string("text"));
    EXPECT_EQ(sink.GetAddressText(), c.expectedAddress);
    EXPECT_EQ(names.asked, c.expectedLookups);
}

// Only loopback addresses: the local computer's name is made to resolve to 127.0.0.2.
INSTANTIATE_TEST_SUITE_P(
    Cases, UdpLogSinkHostFallback,
    testing::Values(
        HostFallbackCase{
            "HostResolves", "LOGHOST", {{"LOGHOST", Address("127.0.0.3")}}, "box", "127.0.0.3", {"LOGHOST"}},
        HostFallbackCase{"UnknownHostFallsBackToLocalName",
                         "NOWHERE",
                         {{"box", Address("127.0.0.2")}},
                         "box",
                         "127.0.0.2",
                         {"NOWHERE", "box"}},
        HostFallbackCase{
            "NoHostUsesLocalName", nullptr, {{"box", Address("127.0.0.2")}}, "box", "127.0.0.2", {"box"}},
        HostFallbackCase{
            "NothingResolvesGivesLoopback", "NOWHERE", {}, "box", "127.0.0.1", {"NOWHERE", "box"}},
        HostFallbackCase{"NoLocalNameGivesLoopback", nullptr, {}, "", "127.0.0.1", {}}),
    [](const testing::TestParamInfo<HostFallbackCase>& info) { return std::string(info.param.name); });

} // namespace
