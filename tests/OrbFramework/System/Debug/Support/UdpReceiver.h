// A UDP socket bound to a loopback address and a free port, for reading what the debug log sends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace OrbTest
{

class UdpReceiver
{
public:
    // Binds to the loopback address (127.x.y.z) on a port the system picks.
    explicit UdpReceiver(const char* loopbackAddress = "127.0.0.1");
    ~UdpReceiver();

    UdpReceiver(const UdpReceiver&) = delete;
    UdpReceiver& operator=(const UdpReceiver&) = delete;

    bool IsBound() const { return mSocket >= 0; }
    int32_t GetPort() const { return mPort; }

    // The next datagram, waiting for it at most a few seconds; none when nothing came.
    std::optional<std::string> Receive();

private:
    int mSocket = -1;
    int32_t mPort = 0;
};

} // namespace OrbTest
