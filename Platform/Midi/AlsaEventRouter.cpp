/*
 * Maps local port numbers to routes under one mutex. Dispatch and Interrupt copy the shared route
 * pointers while holding the lock, then decode and deliver after releasing it. This means delivery
 * code never runs with the mutex held, and a route removed meanwhile stays alive until the copy is
 * dropped. DeviceGone works the same way: it collects the matching deliveries first, then notifies
 * them.
 */
#include "Platform/Midi/AlsaEventRouter.h"

#include <utility>
#include <vector>

namespace Platform::Midi
{

AlsaEventRouter::AlsaEventRouter(int announcePort) : mAnnouncePort(announcePort) {}

void AlsaEventRouter::AddInput(int localPort, std::shared_ptr<InputDelivery> delivery, snd_seq_addr_t device)
{
    auto route = std::make_shared<InputRoute>();
    route->delivery = std::move(delivery);
    route->device = device;
    std::lock_guard lock(mMutex);
    // A second Add for the same local port replaces the earlier route.
    mInputs[localPort] = std::move(route);
}

void AlsaEventRouter::AddOutput(int localPort, std::shared_ptr<OutputDelivery> delivery,
                                snd_seq_addr_t device)
{
    auto route = std::make_shared<OutputRoute>();
    route->delivery = std::move(delivery);
    route->device = device;
    std::lock_guard lock(mMutex);
    mOutputs[localPort] = std::move(route);
}

void AlsaEventRouter::RemoveInput(int localPort)
{
    // Declared before the lock, so it is destroyed after the lock is released. The route's
    // delivery and decoder are therefore freed without the mutex held.
    std::shared_ptr<InputRoute> removed; // let go of outside the lock
    std::lock_guard lock(mMutex);
    if (const auto found = mInputs.find(localPort); found != mInputs.end())
    {
        removed = std::move(found->second);
        mInputs.erase(found);
    }
}

void AlsaEventRouter::RemoveOutput(int localPort)
{
    std::shared_ptr<OutputRoute> removed;
    std::lock_guard lock(mMutex);
    if (const auto found = mOutputs.find(localPort); found != mOutputs.end())
    {
        removed = std::move(found->second);
        mOutputs.erase(found);
    }
}

void AlsaEventRouter::Dispatch(const snd_seq_event_t& event)
{
    // Announcements are handled here and never reach the input routes, even when the announce port
    // number also has an input route.
    if (mAnnouncePort >= 0 && event.dest.port == mAnnouncePort)
    {
        if (event.type == SND_SEQ_EVENT_PORT_EXIT)
        {
            DeviceGone(event.data.addr.client, event.data.addr.port);
        }
        else if (event.type == SND_SEQ_EVENT_CLIENT_EXIT)
        {
            // A client that exits ends every one of its ports, which port -1 stands for.
            DeviceGone(event.data.addr.client, -1);
        }
        return;
    }
    std::shared_ptr<InputRoute> route;
    {
        std::lock_guard lock(mMutex);
        const auto found = mInputs.find(event.dest.port);
        if (found == mInputs.end())
        {
            return;
        }
        // Copying the pointer keeps the route valid even if RemoveInput runs on another thread
        // before delivery.
        route = found->second;
    }
    // Another program may be connected to our port too; only the device we opened counts.
    if (event.source.client != route->device.client || event.source.port != route->device.port)
    {
        return;
    }
    // Each route has its own decoder, and only the single reader thread calls Dispatch, so the
    // decoder is used without the lock.
    const std::vector<uint8_t> bytes = route->decoder.Decode(event);
    if (!bytes.empty())
    {
        route->delivery->ReceiveBytes(bytes);
    }
}

void AlsaEventRouter::Interrupt()
{
    // A snapshot, so ReceiveInterruption runs outside the lock.
    std::vector<std::shared_ptr<InputRoute>> routes;
    {
        std::lock_guard lock(mMutex);
        for (const auto& entry : mInputs)
        {
            routes.push_back(entry.second);
        }
    }
    for (const auto& route : routes)
    {
        route->delivery->ReceiveInterruption();
    }
}

void AlsaEventRouter::DeviceGone(int client, int port)
{
    // For client 20: DeviceGone(20, -1) matches devices 20:0 and 20:1, while DeviceGone(20, 1)
    // matches only 20:1.
    const auto matches = [&](const snd_seq_addr_t& device)
    { return device.client == client && (port < 0 || device.port == port); };
    std::vector<std::shared_ptr<InputDelivery>> inputs;
    std::vector<std::shared_ptr<OutputDelivery>> outputs;
    {
        std::lock_guard lock(mMutex);
        for (const auto& entry : mInputs)
        {
            if (matches(entry.second->device))
            {
                inputs.push_back(entry.second->delivery);
            }
        }
        for (const auto& entry : mOutputs)
        {
            if (matches(entry.second->device))
            {
                outputs.push_back(entry.second->delivery);
            }
        }
    }
    for (const auto& input : inputs)
    {
        input->ReceiveDisconnected();
    }
    for (const auto& output : outputs)
    {
        output->PostDisconnected();
    }
}

} // namespace Platform::Midi
