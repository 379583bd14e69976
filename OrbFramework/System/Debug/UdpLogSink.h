// The UDP sink of the debug log. The first send of the process announces the application to the log
// host with three datagrams; after that every piece of log text is one datagram of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Orb
{

class UdpLogSink
{
public:
    // Looks a host name up: its first IPv4 address in network byte order, none when it has none.
    using HostResolver = std::function<std::optional<uint32_t>(const char* name)>;
    // The local computer's name; empty when the system cannot tell.
    using LocalNameSource = std::function<std::string()>;

    // Resolves names through the system's resolver.
    UdpLogSink();
    UdpLogSink(HostResolver resolver, LocalNameSource localName);
    ~UdpLogSink();

    UdpLogSink(const UdpLogSink&) = delete;
    UdpLogSink& operator=(const UdpLogSink&) = delete;

    // Sends the text (without any terminator) to the log host. The first call makes the socket and
    // fixes the destination for the life of the sink: the host, else the local computer's address,
    // else 127.0.0.1, at the port; it then sends the three launch datagrams. An empty text sends
    // nothing more. Failures are silent: a socket that could not be made is tried again next time, send
    // errors are dropped, and a full socket buffer never blocks the caller.
    void Send(const char* host, int32_t port, std::string_view text);

    bool HasSocket() const { return mSocket >= 0; }
    // Dotted form of the destination address, as the launch datagrams carry it; empty before the first
    // send.
    const std::string& GetAddressText() const { return mAddressText; }

    static std::optional<uint32_t> ResolveHostName(const char* name);
    static std::string GetLocalComputerName();

    static constexpr std::string_view kLaunchText = "*** APPLICATION Launched on ";
    static constexpr std::string_view kLaunchEnd = "***\n";

private:
    void MakeSocket(const char* host, int32_t port);
    void SendDatagram(std::string_view bytes);

    HostResolver mResolver;
    LocalNameSource mLocalName;
    int mSocket = -1;
    uint32_t mAddress = 0; // network byte order
    uint16_t mPort = 0;    // network byte order
    std::string mAddressText;
};

} // namespace Orb
