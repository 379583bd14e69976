/*
 * Opens a UDP socket on a loopback address and binds it to port 0 so the system chooses a free
 * port, which getsockname then reads back for GetPort. Receive waits with poll for at most
 * kReceiveLimitMilliseconds and returns one datagram. When the socket cannot be made or bound,
 * mSocket stays -1, so IsBound is false and every Receive returns nothing.
 */
#include "OrbFramework/System/Debug/Support/UdpReceiver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace OrbTest
{

namespace
{

// Loopback delivery is immediate; the bound only keeps a broken test from hanging.
constexpr int kReceiveLimitMilliseconds = 10000;

} // namespace

UdpReceiver::UdpReceiver(const char* loopbackAddress)
{
    mSocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (mSocket < 0)
    {
        return;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 asks the kernel for any free port, so parallel test runs do not collide.
    address.sin_port = 0;
    inet_pton(AF_INET, loopbackAddress, &address.sin_addr);
    socklen_t length = sizeof(address);
    // The chosen port is only known after bind, through getsockname; if either call fails the
    // socket is closed and marked -1 rather than left half set up.
    if (bind(mSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        close(mSocket);
        mSocket = -1;
        return;
    }
    mPort = ntohs(address.sin_port);
}

UdpReceiver::~UdpReceiver()
{
    if (mSocket >= 0)
    {
        close(mSocket);
    }
}

std::optional<std::string> UdpReceiver::Receive()
{
    if (mSocket < 0)
    {
        return std::nullopt;
    }
    pollfd waiting{mSocket, POLLIN, 0};
    // A return of 0 is the timeout and -1 an error; both give no datagram.
    if (poll(&waiting, 1, kReceiveLimitMilliseconds) != 1)
    {
        return std::nullopt;
    }
    // 65536 bytes holds the largest UDP payload, so no datagram is cut; resize then trims it to
    // the received length.
    std::string datagram(65536, '\0');
    const ssize_t length = recv(mSocket, datagram.data(), datagram.size(), 0);
    if (length < 0)
    {
        return std::nullopt;
    }
    datagram.resize(static_cast<size_t>(length));
    return datagram;
}

} // namespace OrbTest
