/*
 * Owns the one sequencer connection that every ALSA port shares. Open creates the connection, a
 * wake-up eventfd and a reader thread. The ports subscribe through CreateSubscribedPort and send
 * through Send and OutputEvent. The reader thread, in ReadLoop and ReadEvents, passes received
 * events to the router. All calls on the sequencer handle are made under mSequencerMutex, and each
 * of them holds it only briefly so that sending and reading do not block each other. The
 * destructor wakes the reader through the eventfd and joins it, and only then closes the handle.
 */
#include "Platform/Midi/AlsaSequencer_p.h"

#include "Platform/Kernel/Clock.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <new>
#include <utility>

namespace Platform::Midi
{

namespace
{

constexpr const char* kClientName = "Tavik Rededaze Editor";
constexpr unsigned int kInputCapabilities = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
constexpr unsigned int kOutputCapabilities = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
// Room for a few system-exclusive messages arriving at once.
constexpr size_t kInputBufferSize = 64 * 1024;
// Events taken per wake-up, so that a flood cannot keep the reader away from a shutdown.
constexpr int kMaxEventsPerRead = 1024;
// A full output queue is waited on this often, this long, before the send is refused.
constexpr int kOutputRetryMilliseconds = 100;
// With 100 ms per wait and 50 retries, OutputEvent makes 51 write attempts and 50 polls, so a send
// is refused after roughly five seconds of a full queue.
constexpr int kOutputRetries = 50;

// Packs the client number into the high 32 bits and the port number into the low 32 bits, so
// client 20 port 1 gives (20 << 32) | 1. FindPort splits the value back apart the same way.
uint64_t IdentityOf(int client, int port)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(client)) << 32) | static_cast<uint32_t>(port);
}

// Gives "client:port". FindPort compares this text again to tell a reused address apart from the
// device that was listed.
std::string NameOf(snd_seq_client_info_t* client, snd_seq_port_info_t* port)
{
    return std::string(snd_seq_client_info_get_name(client)) + ":" + snd_seq_port_info_get_name(port);
}

// Requires every requested bit. Ports marked NO_EXPORT, such as our own announce port, are never
// offered.
bool HasCapabilities(snd_seq_port_info_t* port, unsigned int required)
{
    const unsigned int capabilities = snd_seq_port_info_get_capability(port);
    return (capabilities & required) == required && (capabilities & SND_SEQ_PORT_CAP_NO_EXPORT) == 0;
}

// RAII owners of ALSA info records. The allocation can fail and leave info null, so callers check
// before using them.
struct ClientInfo
{
    snd_seq_client_info_t* info = nullptr;
    ClientInfo() { snd_seq_client_info_malloc(&info); }
    ~ClientInfo() { snd_seq_client_info_free(info); }
};

struct PortInfoRecord
{
    snd_seq_port_info_t* info = nullptr;
    PortInfoRecord() { snd_seq_port_info_malloc(&info); }
    ~PortInfoRecord() { snd_seq_port_info_free(info); }
};

} // namespace

// Both failure paths undo exactly what was acquired before them, so a null return never leaks the
// handle or the eventfd.
std::shared_ptr<AlsaSequencer> AlsaSequencer::Open()
{
    snd_seq_t* sequencer = nullptr;
    if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0 ||
        sequencer == nullptr)
    {
        return nullptr;
    }
    // The reader polls this eventfd alongside the sequencer; writing to it is the only way the
    // destructor ends the reader's infinite poll.
    const int wakeDescriptor = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeDescriptor < 0)
    {
        snd_seq_close(sequencer);
        return nullptr;
    }
    auto* created = new (std::nothrow) AlsaSequencer(sequencer, wakeDescriptor);
    if (created == nullptr)
    {
        snd_seq_close(sequencer);
        close(wakeDescriptor);
        return nullptr;
    }
    // Ownership passes to the shared_ptr before the thread starts. The thread captures a raw
    // pointer, which stays valid because the destructor joins it before the object is freed.
    std::shared_ptr<AlsaSequencer> opened(created);
    // Without a thread (std::system_error) the sequencer is closed again by the destructor.
    opened->mReader = std::thread([raw = opened.get()] { raw->ReadLoop(); });
    return opened;
}

AlsaSequencer::AlsaSequencer(snd_seq_t* sequencer, int wakeDescriptor)
    : mSequencer(sequencer), mWakeDescriptor(wakeDescriptor)
{
    snd_seq_set_client_name(mSequencer, kClientName);
    // Received events wait in this buffer until ReadEvents drains them; kMaxEventsPerRead bounds
    // how many it takes per wake-up.
    snd_seq_set_input_buffer_size(mSequencer, kInputBufferSize);
    mClientId = snd_seq_client_id(mSequencer);
    // Without the announce port unplugging goes unnoticed, but everything else still works.
    mAnnouncePort = snd_seq_create_simple_port(mSequencer, "Announcements",
                                               SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                               SND_SEQ_PORT_TYPE_APPLICATION);
    // A port that was created but could not subscribe to the system announcements is deleted, and
    // -1 is stored so the router sees no announce port.
    if (mAnnouncePort >= 0 && snd_seq_connect_from(mSequencer, mAnnouncePort, SND_SEQ_CLIENT_SYSTEM,
                                                   SND_SEQ_PORT_SYSTEM_ANNOUNCE) < 0)
    {
        snd_seq_delete_simple_port(mSequencer, mAnnouncePort);
        mAnnouncePort = -1;
    }
    // The router is built last because it needs the final announce port number, which may be -1.
    mRouter = std::make_unique<AlsaEventRouter>(mAnnouncePort);
}

AlsaSequencer::~AlsaSequencer()
{
    // Every port holds a reference to us, so none is open any more.
    const uint64_t one = 1;
    // Makes the last descriptor in ReadLoop readable, which ReadLoop checks before anything else
    // and then returns.
    if (write(mWakeDescriptor, &one, sizeof one) < 0)
    {
        // The counter cannot overflow from a single write; nothing else can go wrong here.
    }
    if (mReader.joinable())
    {
        mReader.join();
    }
    // Closing only after the join means the reader never uses a closed handle.
    snd_seq_close(mSequencer);
    close(mWakeDescriptor);
}

std::vector<PortInfo> AlsaSequencer::ListInputPorts()
{
    return ListPorts(kInputCapabilities);
}

std::vector<PortInfo> AlsaSequencer::ListOutputPorts()
{
    return ListPorts(kOutputCapabilities);
}

// Walks every client and each of its ports in the order the sequencer reports them. A failed
// record allocation gives an empty list, not an error.
std::vector<PortInfo> AlsaSequencer::ListPorts(unsigned int requiredCapabilities)
{
    std::vector<PortInfo> ports;
    ClientInfo client;
    PortInfoRecord port;
    if (client.info == nullptr || port.info == nullptr)
    {
        return ports;
    }
    std::lock_guard lock(mSequencerMutex);
    // -1 starts the query before the first client; each query_next call then moves to the next
    // one.
    snd_seq_client_info_set_client(client.info, -1);
    while (snd_seq_query_next_client(mSequencer, client.info) >= 0)
    {
        const int clientId = snd_seq_client_info_get_client(client.info);
        // The system client and our own client are skipped, so a listing never contains the timer,
        // the announcer or our own ports.
        if (clientId == SND_SEQ_CLIENT_SYSTEM || clientId == mClientId)
        {
            continue;
        }
        snd_seq_port_info_set_client(port.info, clientId);
        snd_seq_port_info_set_port(port.info, -1);
        while (snd_seq_query_next_port(mSequencer, port.info) >= 0)
        {
            if (HasCapabilities(port.info, requiredCapabilities))
            {
                ports.push_back({NameOf(client.info, port.info),
                                 IdentityOf(clientId, snd_seq_port_info_get_port(port.info))});
            }
        }
    }
    return ports;
}

// Reverses IdentityOf and then checks that the port still exists at that address with the required
// capabilities and the same name.
bool AlsaSequencer::FindPort(const PortInfo& port, unsigned int requiredCapabilities, snd_seq_addr_t& address)
{
    const auto clientId = static_cast<int>(port.identity >> 32);
    const auto portId = static_cast<int>(port.identity & 0xFFFFFFFFu);
    // snd_seq_addr_t holds each number in an unsigned char, so identities above 255 cannot name a
    // real port and are rejected before the cast at the end.
    if (clientId == SND_SEQ_CLIENT_SYSTEM || clientId == mClientId || clientId > 0xFF || portId > 0xFF)
    {
        return false;
    }
    ClientInfo client;
    PortInfoRecord info;
    if (client.info == nullptr || info.info == nullptr)
    {
        return false;
    }
    std::lock_guard lock(mSequencerMutex);
    if (snd_seq_get_any_client_info(mSequencer, clientId, client.info) < 0 ||
        snd_seq_get_any_port_info(mSequencer, clientId, portId, info.info) < 0)
    {
        return false;
    }
    // A device unplugged and another plugged in may reuse the numbers; the name tells them apart.
    if (!HasCapabilities(info.info, requiredCapabilities) || NameOf(client.info, info.info) != port.name)
    {
        return false;
    }
    address.client = static_cast<unsigned char>(clientId);
    address.port = static_cast<unsigned char>(portId);
    return true;
}

// A receiving port is writable and is connected from the device; a sending port is readable and is
// connected to it.
int AlsaSequencer::CreateSubscribedPort(snd_seq_addr_t device, bool receiving)
{
    std::lock_guard lock(mSequencerMutex);
    const unsigned int capabilities = receiving ? SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE
                                                : SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
    const int localPort =
        snd_seq_create_simple_port(mSequencer, receiving ? "Input" : "Output", capabilities,
                                   SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (localPort < 0)
    {
        return -1;
    }
    const int connected = receiving ? snd_seq_connect_from(mSequencer, localPort, device.client, device.port)
                                    : snd_seq_connect_to(mSequencer, localPort, device.client, device.port);
    // A port whose subscription failed is deleted so it does not linger without a connection.
    if (connected < 0)
    {
        snd_seq_delete_simple_port(mSequencer, localPort);
        return -1;
    }
    return localPort;
}

Result AlsaSequencer::OpenInputPort(const PortInfo& port, InputHandler& handler,
                                    std::unique_ptr<InputPort>& opened)
{
    opened.reset();
    snd_seq_addr_t device{};
    if (!FindPort(port, kInputCapabilities, device))
    {
        return Result::NoSuchPort;
    }
    // The delivery and its thread exist before the port is subscribed, because once subscribed the
    // reader may dispatch an event at any moment.
    const auto delivery = InputDelivery::Create(handler, [] { return Platform::GetTickCount64(); });
    const int localPort = CreateSubscribedPort(device, true);
    if (localPort < 0)
    {
        // Ends the delivery thread that would otherwise wait forever, since no port will own the
        // delivery.
        delivery->Close();
        return Result::Refused;
    }
    try
    {
        mRouter->AddInput(localPort, delivery, device);
        opened = std::make_unique<AlsaInputPort>(shared_from_this(), delivery, localPort, device);
    }
    catch (...)
    {
        // If registering with the router or building the port throws, the delivery is closed and
        // the local port is unsubscribed and deleted before the exception goes on.
        delivery->Close();
        CloseInputPort(localPort, device);
        throw;
    }
    return Result::Ok;
}

Result AlsaSequencer::OpenOutputPort(const PortInfo& port, OutputHandler& handler,
                                     std::unique_ptr<OutputPort>& opened)
{
    opened.reset();
    snd_seq_addr_t device{};
    if (!FindPort(port, kOutputCapabilities, device))
    {
        return Result::NoSuchPort;
    }
    const auto delivery = OutputDelivery::Create(handler);
    const int localPort = CreateSubscribedPort(device, false);
    if (localPort < 0)
    {
        delivery->Close();
        return Result::Refused;
    }
    try
    {
        mRouter->AddOutput(localPort, delivery, device);
        opened = std::make_unique<AlsaOutputPort>(shared_from_this(), delivery, localPort, device);
    }
    catch (...)
    {
        delivery->Close();
        CloseOutputPort(localPort, device);
        throw;
    }
    return Result::Ok;
}

void AlsaSequencer::CloseInputPort(int localPort, snd_seq_addr_t device)
{
    mRouter->RemoveInput(localPort);
    std::lock_guard lock(mSequencerMutex);
    // Both fail harmlessly when the device is already gone.
    snd_seq_disconnect_from(mSequencer, localPort, device.client, device.port);
    snd_seq_delete_simple_port(mSequencer, localPort);
}

void AlsaSequencer::CloseOutputPort(int localPort, snd_seq_addr_t device)
{
    mRouter->RemoveOutput(localPort);
    std::lock_guard lock(mSequencerMutex);
    snd_seq_disconnect_to(mSequencer, localPort, device.client, device.port);
    snd_seq_delete_simple_port(mSequencer, localPort);
}

// Encode may produce several events for one message. Each event goes out through OutputEvent, and
// the first one refused turns the whole send into Refused.
Result AlsaSequencer::Send(int localPort, AlsaEventEncoder& encoder, std::span<const uint8_t> bytes)
{
    const bool sent = encoder.Encode(bytes,
                                     [&](snd_seq_event_t& event)
                                     {
                                         // Marks the event as coming from our port and sent to all
                                         // of its subscribers at once, bypassing any queue, so it
                                         // reaches the one subscribed device.
                                         snd_seq_ev_set_source(&event, localPort);
                                         snd_seq_ev_set_subs(&event);
                                         snd_seq_ev_set_direct(&event);
                                         return OutputEvent(event) == Result::Ok;
                                     });
    return sent ? Result::Ok : Result::Refused;
}

// Retries only on -EAGAIN, which the non-blocking handle returns while the output pool is full.
// Any other error, or running out of retries, refuses the event.
Result AlsaSequencer::OutputEvent(snd_seq_event_t& event)
{
    for (int attempt = 0;; ++attempt)
    {
        std::vector<pollfd> descriptors;
        {
            std::lock_guard lock(mSequencerMutex);
            const int written = snd_seq_event_output_direct(mSequencer, &event);
            if (written >= 0)
            {
                return Result::Ok;
            }
            if (written != -EAGAIN || attempt >= kOutputRetries)
            {
                return Result::Refused;
            }
            const int count = snd_seq_poll_descriptors_count(mSequencer, POLLOUT);
            // A negative count is treated as zero. poll then only sleeps for the timeout before
            // the next attempt.
            descriptors.resize(count > 0 ? static_cast<size_t>(count) : 0);
            snd_seq_poll_descriptors(mSequencer, descriptors.data(),
                                     static_cast<unsigned int>(descriptors.size()), POLLOUT);
        }
        // The sequencer's output pool is full: wait for room without holding the lock, so the reader
        // can go on draining input meanwhile.
        poll(descriptors.data(), descriptors.size(), kOutputRetryMilliseconds);
    }
}

// The descriptor list is built once. The wake eventfd is appended last so that back() always
// refers to it.
void AlsaSequencer::ReadLoop()
{
    std::vector<pollfd> descriptors;
    {
        std::lock_guard lock(mSequencerMutex);
        const int count = snd_seq_poll_descriptors_count(mSequencer, POLLIN);
        descriptors.resize(count > 0 ? static_cast<size_t>(count) : 0);
        snd_seq_poll_descriptors(mSequencer, descriptors.data(),
                                 static_cast<unsigned int>(descriptors.size()), POLLIN);
    }
    descriptors.push_back({mWakeDescriptor, POLLIN, 0});
    for (;;)
    {
        // An infinite timeout is used because only sequencer input or the destructor's wake-up
        // should end the wait. Interrupted signals retry, and any other poll failure ends the
        // thread.
        if (poll(descriptors.data(), descriptors.size(), -1) < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return;
        }
        // Shutdown is checked before input, so pending events are dropped rather than dispatched
        // while the object is being destroyed.
        if ((descriptors.back().revents & POLLIN) != 0)
        {
            return;
        }
        // Every descriptor except the last belongs to the sequencer.
        for (size_t index = 0; index + 1 < descriptors.size(); ++index)
        {
            if ((descriptors[index].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
            {
                // The sequencer itself went away; the ports stay open but hear nothing more.
                return;
            }
        }
        // A false result means a real input error, which ends the reader just like a hang-up.
        if (!ReadEvents())
        {
            return;
        }
    }
}

bool AlsaSequencer::ReadEvents()
{
    // Events are copied out under the lock and handed on after it, so that sending (which takes
    // the lock too) never waits for the ports' parsing.
    struct ReceivedEvent
    {
        snd_seq_event_t event{};
        std::vector<uint8_t> data;
    };
    std::vector<ReceivedEvent> received;
    bool overrun = false;
    bool failed = false;
    {
        std::lock_guard lock(mSequencerMutex);
        // Each call, including those reporting an overrun, counts toward the limit of 1024, so the
        // loop always comes back to poll and can notice the wake-up.
        for (int taken = 0; taken < kMaxEventsPerRead; ++taken)
        {
            snd_seq_event_t* event = nullptr;
            const int result = snd_seq_event_input(mSequencer, &event);
            // -ENOSPC reports that the input buffer overran and events were lost. Reading
            // continues, and the router is told once after the lock is released.
            if (result == -ENOSPC)
            {
                overrun = true;
                continue;
            }
            if (result == -EAGAIN)
            {
                break;
            }
            if (result < 0)
            {
                // An interrupted read just ends this batch; only other errors end the reader.
                failed = result != -EINTR;
                break;
            }
            if (event == nullptr)
            {
                continue;
            }
            ReceivedEvent copy;
            copy.event = *event;
            // The ext pointer refers into the sequencer's own input buffer, which later reads
            // reuse, so the bytes are copied while the lock is held.
            if (snd_seq_ev_is_variable(event) && event->data.ext.ptr != nullptr && event->data.ext.len > 0)
            {
                const auto* data = static_cast<const uint8_t*>(event->data.ext.ptr);
                copy.data.assign(data, data + event->data.ext.len);
            }
            received.push_back(std::move(copy));
        }
    }
    if (overrun)
    {
        mRouter->Interrupt();
    }
    for (ReceivedEvent& copy : received)
    {
        // The pointers are redirected to each event's own copy only after received has stopped
        // growing, so moving elements can no longer leave them pointing at stale storage.
        if (snd_seq_ev_is_variable(&copy.event))
        {
            copy.event.data.ext.ptr = copy.data.empty() ? nullptr : copy.data.data();
            copy.event.data.ext.len = static_cast<unsigned int>(copy.data.size());
        }
        mRouter->Dispatch(copy.event);
    }
    return !failed;
}

} // namespace Platform::Midi
