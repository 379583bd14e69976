// Clients, distributors and parameters for the notification tests: they record what reaches them and
// report their destruction.
#pragma once

#include "OrbFramework/Notification/LNotificationCenter.h"
#include "OrbFramework/Notification/LNotificationClient.h"
#include "OrbFramework/Notification/LNotificationDistributor.h"
#include "OrbFramework/Notification/LNotificationQueue.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace OrbTest
{

// One delivery as a recording client saw it.
struct Delivery
{
    std::string client;
    const Orb::LNotificationDistributor* sender;
    const char16_t* id;
    const Orb::LNotification* notification;
};

// A shared log of deliveries, in the order they happened (any thread).
class DeliveryLog
{
public:
    void Add(Delivery delivery)
    {
        std::lock_guard lock(mLock);
        mDeliveries.push_back(std::move(delivery));
    }
    std::vector<Delivery> Get() const
    {
        std::lock_guard lock(mLock);
        return mDeliveries;
    }
    // The client names in delivery order.
    std::vector<std::string> Clients() const
    {
        std::vector<std::string> names;
        for (const Delivery& delivery : Get())
            names.push_back(delivery.client);
        return names;
    }
    void Clear()
    {
        std::lock_guard lock(mLock);
        mDeliveries.clear();
    }

private:
    mutable std::mutex mLock;
    std::vector<Delivery> mDeliveries;
};

// A client that logs every notification and then runs an optional action (which may subscribe,
// unsubscribe, post or distribute).
class RecordingClient : public Orb::LNotificationClient
{
public:
    using Action = std::function<void(RecordingClient&, const Orb::RCPtr<Orb::LNotificationDistributor>&,
                                      const Orb::RCPtr<Orb::LNotification>&)>;

    RecordingClient(std::string name, DeliveryLog* log, std::atomic<int>* destroyed = nullptr)
        : mName(std::move(name)), mLog(log), mDestroyed(destroyed)
    {
    }
    ~RecordingClient() override
    {
        if (mDestroyed != nullptr)
            ++*mDestroyed;
    }

    int32_t ReceiveNotification(const Orb::RCPtr<Orb::LNotificationDistributor>& sender,
                                const Orb::RCPtr<Orb::LNotification>& notification) override
    {
        ++mReceived;
        if (mLog != nullptr)
            mLog->Add({mName, sender.Get(), notification->GetId(), notification.Get()});
        if (mAction)
            mAction(*this, sender, notification);
        return 0;
    }

    void SetAction(Action action) { mAction = std::move(action); }
    int GetReceived() const { return mReceived.load(); }
    const std::string& GetName() const { return mName; }

private:
    std::string mName;
    DeliveryLog* mLog;
    std::atomic<int>* mDestroyed;
    std::atomic<int> mReceived{0};
    Action mAction;
};

// A plain distributor that reports its destruction.
class CountedDistributor : public Orb::LNotificationDistributor
{
public:
    explicit CountedDistributor(std::atomic<int>* destroyed = nullptr) : mDestroyed(destroyed) {}
    ~CountedDistributor() override
    {
        if (mDestroyed != nullptr)
            ++*mDestroyed;
    }

private:
    std::atomic<int>* mDestroyed;
};

// A distributor of the kind controls and windows are: when only registrations hold it, it asks its
// clients to leave.
class DetachingDistributor : public CountedDistributor
{
public:
    using CountedDistributor::CountedDistributor;
    int32_t ReleaseInternalReferences() override
    {
        DetachAllClients();
        return Orb::LRefCountedObject::ReleaseInternalReferences();
    }
};

// A parameter object that reports its destruction.
class CountedParameter : public virtual Orb::LRefCountedObject
{
public:
    explicit CountedParameter(std::atomic<int>* destroyed, int value = 0)
        : mDestroyed(destroyed), mValue(value)
    {
    }
    ~CountedParameter() override
    {
        if (mDestroyed != nullptr)
            ++*mDestroyed;
    }
    int GetValue() const { return mValue; }

private:
    std::atomic<int>* mDestroyed;
    int mValue;
};

// A queue that reports its destruction.
class CountedQueue : public Orb::LNotificationQueue
{
public:
    explicit CountedQueue(std::atomic<int>* destroyed) : mDestroyed(destroyed) {}
    ~CountedQueue() override { ++*mDestroyed; }

private:
    std::atomic<int>* mDestroyed;
};

// A centre that reports its destruction.
class CountedCenter : public Orb::LNotificationCenter
{
public:
    CountedCenter(const Orb::WString& name, std::atomic<int>* destroyed)
        : LNotificationCenter(name), mDestroyed(destroyed)
    {
    }
    ~CountedCenter() override { ++*mDestroyed; }

private:
    std::atomic<int>* mDestroyed;
};

// Keeps notification pooling off around a test and leaves the pool empty, whatever the test did.
class PoolingGuard
{
public:
    explicit PoolingGuard(bool enabled) { Orb::LNotification::SetPoolingEnabled(enabled); }
    ~PoolingGuard() { Orb::LNotification::SetPoolingEnabled(false); }
};

} // namespace OrbTest
