/*
 * Sends debug log text to a log host as UDP datagrams. The first Send resolves the destination
 * through the resolver and local-name functions (the system ones by default, others given by
 * tests), opens the socket and sends three launch datagrams. Every later Send reuses that socket,
 * address and port, one datagram per text. The destructor closes the socket if one was opened.
 */
#include "OrbFramework/System/Debug/UdpLogSink.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace Orb
{

namespace
{

// The longest computer name the sink asks the system for, as the log protocol has always read it.
constexpr size_t kComputerNameBytes = 64;

} // namespace

UdpLogSink::UdpLogSink() : UdpLogSink(&UdpLogSink::ResolveHostName, &UdpLogSink::GetLocalComputerName) {}

UdpLogSink::UdpLogSink(HostResolver resolver, LocalNameSource localName)
    : mResolver(std::move(resolver)), mLocalName(std::move(localName))
{
}

UdpLogSink::~UdpLogSink()
{
    if (mSocket >= 0)
    {
        close(mSocket);
    }
}

std::optional<uint32_t> UdpLogSink::ResolveHostName(const char* name)
{
    // No name means no address, so MakeSocket goes on to the local computer's name.
    if (name == nullptr || *name == '\0')
    {
        return std::nullopt;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr)
    {
        return std::nullopt;
    }
    std::optional<uint32_t> address;
    // The first IPv4 entry large enough for a sockaddr_in wins; its s_addr is already in network
    // byte order, as HostResolver promises.
    for (addrinfo* entry = found; entry != nullptr; entry = entry->ai_next)
    {
        if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in))
        {
            address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
            break;
        }
    }
    freeaddrinfo(found);
    return address;
}

std::string UdpLogSink::GetLocalComputerName()
{
    // One byte more than gethostname is given stays zero, so a cut-off name still ends in a
    // terminator.
    char name[kComputerNameBytes + 1] = {};
    if (gethostname(name, kComputerNameBytes) != 0)
    {
        return {};
    }
    return name;
}

void UdpLogSink::MakeSocket(const char* host, int32_t port)
{
    std::optional<uint32_t> address;
    if (host != nullptr && mResolver)
    {
        address = mResolver(host);
    }
    if (!address && mLocalName && mResolver)
    {
        const std::string localName = mLocalName();
        if (!localName.empty())
        {
            address = mResolver(localName.c_str());
        }
    }
    in_addr destination{};
    if (address)
    {
        destination.s_addr = *address;
    }
    else
    {
        inet_pton(AF_INET, "127.0.0.1", &destination);
    }
    char dotted[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &destination, dotted, sizeof(dotted));
    mAddressText = dotted;
    mAddress = destination.s_addr;
    mPort = htons(static_cast<uint16_t>(port));

    // On failure mSocket stays negative, so the next Send calls MakeSocket again and resolves
    // anew.
    mSocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (mSocket < 0)
    {
        return;
    }
    // The launch message is three separate datagrams: the start text, the dotted address, then the
    // end marker.
    SendDatagram(kLaunchText);
    SendDatagram(mAddressText);
    SendDatagram(kLaunchEnd);
}

void UdpLogSink::SendDatagram(std::string_view bytes)
{
    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_addr.s_addr = mAddress;
    destination.sin_port = mPort;
    // The log must never hold the program up: a full socket buffer drops the datagram.
    (void)sendto(mSocket, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                 reinterpret_cast<const sockaddr*>(&destination), sizeof(destination));
}

void UdpLogSink::Send(const char* host, int32_t port, std::string_view text)
{
    // Only the call that makes the socket uses host and port; later calls ignore them.
    if (mSocket < 0)
    {
        MakeSocket(host, port);
        if (mSocket < 0)
        {
            return;
        }
    }
    if (!text.empty())
    {
        SendDatagram(text);
    }
}

} // namespace Orb
