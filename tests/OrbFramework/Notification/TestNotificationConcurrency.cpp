// Several threads using one distributor, queue or pool at once, as the engine worker, the MIDI pool
// thread and the UI thread do. Built and run under ThreadSanitizer too. Every loop is bounded by a
// count; threads start together at a gate.
#include "OrbFramework/Globals/FrameworkGlobals.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/Notification/NotificationHandler.h"
#include "OrbFramework/objectbase/LHolder.h"

#include "Support/NotificationTestObjects.h"
#include "Support/BoundedWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{

using Orb::LHolder;
using Orb::LNotification;
using Orb::LNotificationCenterManager;
using Orb::LNotificationClient;
using Orb::LNotificationDistributor;
using Orb::RCPtr;
using OrbTest::CountedDistributor;
using OrbTest::CountedParameter;
using OrbTest::PoolingGuard;

constexpr int kWorkers = 4;

std::chrono::steady_clock::time_point StepDeadline()
{
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(OrbTest::kStepWaitMilliseconds);
}

// Collects the values carried by the notifications it receives and the threads it received them on.
class ValueCollector : public LNotificationClient
{
public:
    int32_t ReceiveNotification(const RCPtr<LNotificationDistributor>&,
                                const RCPtr<LNotification>& notification) override
    {
        const auto holder = Orb::DynamicCast<LHolder<int>>(notification->GetParameter());
        values.push_back(holder ? holder->Value() : -1);
        receivingThreads.push_back(std::this_thread::get_id());
        return 0;
    }
    std::vector<int> values;
    std::vector<std::thread::id> receivingThreads;
};

// kWorkers threads that start together with the calling thread at Go() (called once), run the body
// with their number and count themselves finished, also when an assertion in the body gave up early.
class WorkerGang
{
public:
    explicit WorkerGang(std::function<void(int worker)> body)
    {
        for (int w = 0; w < kWorkers; ++w)
        {
            mThreads.emplace_back(
                [this, body, w]
                {
                    mStart.arrive_and_wait();
                    body(w);
                    mFinished.fetch_add(1);
                });
        }
    }
    ~WorkerGang() { Join(); }

    void Go() { mStart.arrive_and_wait(); }
    bool AllFinished() const { return mFinished.load() == kWorkers; }
    void Join()
    {
        for (std::thread& thread : mThreads)
        {
            if (thread.joinable())
                thread.join();
        }
    }

private:
    std::latch mStart{kWorkers + 1};
    std::atomic<int> mFinished{0};
    std::vector<std::thread> mThreads;
};

RCPtr<LNotification> ValueNotification(const char16_t* name, int value)
{
    auto holder = LHolder<int>::Create();
    holder->Value() = value;
    return LNotification::Create(name, holder);
}

TEST(NotificationConcurrency, WorkersPostIntoTheApplicationCentreWhileTheUIThreadPumpsAndSubscribes)
{
    constexpr int kPostsPerWorker = 1500;
    constexpr const char16_t* kId = u"NID_TEST_WORKER_POST";
    const char16_t* churnIds[] = {u"NID_TEST_CHURN_0", u"NID_TEST_CHURN_1", u"NID_TEST_CHURN_2",
                                  u"NID_TEST_CHURN_3", u"NID_TEST_CHURN_4", u"NID_TEST_CHURN_5"};
    PoolingGuard pooling(true);
    LNotificationCenterManager::ReleaseInstance();
    const auto center = Orb::GetApplicationNotificationCenter();
    RCPtr<ValueCollector> all(new ValueCollector());
    RCPtr<ValueCollector> coalescing(new ValueCollector());
    all->Subscribe(center, kId);
    coalescing->Subscribe(center, kId, 1);

    WorkerGang workers(
        [&](int w)
        {
            // Workers look the centre up themselves, as the engine worker does.
            const auto workerCenter = Orb::GetApplicationNotificationCenter();
            for (int i = 0; i < kPostsPerWorker; ++i)
                ASSERT_EQ(workerCenter->Post(ValueNotification(kId, w * 100000 + i)), Orb::S_OK);
        });

    // The UI thread: subscribes and unsubscribes (new ids add pools while workers look pools up) and
    // pumps, until every worker is done and nothing is left.
    workers.Go();
    RCPtr<ValueCollector> churn(new ValueCollector());
    const auto manager = LNotificationCenterManager::GetInstance();
    const auto deadline = StepDeadline();
    for (int round = 0; !workers.AllFinished() || center->GetCount() > 0; ++round)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            ADD_FAILURE() << "no end of the workers' posts in time";
            break;
        }
        const char16_t* churnId = churnIds[round % std::size(churnIds)];
        churn->Subscribe(center, round % 2 == 0 ? kId : churnId, round % 3 == 0 ? 1 : 0);
        manager->ProcessAllCenters(round % 8 == 0);
        churn->UnsubscribeAll();
        std::this_thread::yield();
    }
    workers.Join();
    // Posted after every worker's last post: the latest for the coalescing client.
    center->Post(ValueNotification(kId, -2));
    EXPECT_FALSE(manager->ProcessAllCenters(false));

    ASSERT_EQ(all->values.size(), size_t(kWorkers * kPostsPerWorker + 1));
    std::vector<int> next(kWorkers, 0);
    for (size_t i = 0; i + 1 < all->values.size(); ++i)
    {
        const int worker = all->values[i] / 100000;
        ASSERT_EQ(all->values[i] % 100000, next[worker]++) << "worker " << worker;
    }
    for (std::thread::id thread : all->receivingThreads)
        ASSERT_EQ(thread, std::this_thread::get_id());
    ASSERT_FALSE(coalescing->values.empty());
    EXPECT_LE(coalescing->values.size(), all->values.size());
    EXPECT_EQ(coalescing->values.back(), -2);

    all->UnsubscribeAll();
    coalescing->UnsubscribeAll();
    LNotificationCenterManager::ReleaseInstance();
}

// The MIDI manager's handler: added and removed by the UI thread around each request while the pool
// thread distributes captured data.
class CaptureOwner : public LNotificationClient
{
public:
    using Table = Orb::LNotificationHandler<CaptureOwner>;

    CaptureOwner() : table(Table::Create(this)) {}
    int32_t ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                const RCPtr<LNotification>& notification) override
    {
        return table->HandleNotification(sender, notification);
    }
    int32_t Unsubscribe(const RCPtr<LNotificationDistributor>& distributor, const char16_t* name) override
    {
        table->RemoveHandler(distributor, name);
        return LNotificationClient::Unsubscribe(distributor, name);
    }
    int32_t OnCaptured(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
    {
        handled.fetch_add(1);
        return 1;
    }

    RCPtr<Table> table;
    std::atomic<int> handled{0};
};

TEST(NotificationConcurrency, DistributionOnAWorkerWhileTheUIThreadAddsAndRemovesHandlers)
{
    constexpr int kDistributions = 6000;
    constexpr const char16_t* kId = u"NID_TEST_CAPTURED";
    RCPtr<LNotificationDistributor> midi(new CountedDistributor());
    RCPtr<OrbTest::RecordingClient> permanent(new OrbTest::RecordingClient("permanent", nullptr));
    permanent->Subscribe(midi, kId);
    RCPtr<CaptureOwner> owner(new CaptureOwner());

    // The worker starts distributing once the UI thread's first handler is in, so the two always
    // overlap however the threads are scheduled.
    std::latch firstHandlerAdded(1);
    std::atomic<bool> done{false};
    std::thread pool(
        [&]
        {
            firstHandlerAdded.wait();
            for (int i = 0; i < kDistributions; ++i)
                midi->Distribute(LNotification::Create(kId));
            done.store(true);
        });
    int requests = 0;
    const auto deadline = StepDeadline();
    do
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            ADD_FAILURE() << "no end of the distributions in time";
            break;
        }
        EXPECT_EQ(owner->table->AddHandler(&CaptureOwner::OnCaptured, midi, kId), Orb::S_OK);
        std::this_thread::yield();
        if (requests == 0)
        {
            firstHandlerAdded.count_down();
            // The first handler stays until a distribution has reached it (or the worker has ended
            // without reaching it, which the check after the join reports).
            EXPECT_TRUE(OrbTest::WaitedUntil([&] { return owner->handled.load() > 0 || done.load(); },
                                             "distribution reaching the first handler"));
        }
        owner->Unsubscribe(midi, kId);
        ++requests;
    } while (!done.load());
    pool.join();

    EXPECT_EQ(permanent->GetReceived(), kDistributions);
    EXPECT_LE(owner->handled.load(), kDistributions);
    EXPECT_GT(owner->handled.load(), 0) << "no distribution reached a handler that the UI thread added";
    EXPECT_EQ(owner->table->GetEntryCount(), 0u);
    EXPECT_EQ(owner->GetSubscriptionCount(), 0);
    permanent->UnsubscribeAll();
    EXPECT_EQ(midi->GetRegistrationCount(), 0);
}

TEST(NotificationConcurrency, ClientsReleasedOnWorkersWhileTheUIThreadDistributes)
{
    constexpr int kClientsPerWorker = 400;
    constexpr const char16_t* kId = u"NID_TEST_SHORT_LIVED";
    std::atomic<int> destroyed{0};
    RCPtr<LNotificationDistributor> distributor(new CountedDistributor());
    WorkerGang workers(
        [&](int)
        {
            for (int i = 0; i < kClientsPerWorker; ++i)
            {
                RCPtr<OrbTest::RecordingClient> client(
                    new OrbTest::RecordingClient("short", nullptr, &destroyed));
                client->Subscribe(distributor, kId);
                client->Subscribe(distributor, u"NID_TEST_SHORT_LIVED_OTHER");
                // The last outside reference: the client leaves the distributor and is destroyed.
                client = nullptr;
            }
        });
    workers.Go();
    int distributions = 0;
    while (!workers.AllFinished())
    {
        distributor->Distribute(LNotification::Create(kId));
        ++distributions;
    }
    workers.Join();
    EXPECT_EQ(destroyed.load(), kWorkers * kClientsPerWorker);
    EXPECT_EQ(distributor->GetRegistrationCount(), 0);
    EXPECT_EQ(distributor->GetReferenceCount(), 1);
    EXPECT_GT(distributions, 0);
}

// The distributor's lock, named past its access control through an explicit instantiation (which the
// language exempts from access checks): the one way to ask, without timing, whether another thread could
// get in at a given moment.
template <class Tag, typename Tag::Type Member> struct PrivateMember
{
    friend typename Tag::Type Get(Tag) { return Member; }
};
struct DistributorLock
{
    using Type = std::mutex LNotificationDistributor::*;
    friend Type Get(DistributorLock);
};
template struct PrivateMember<DistributorLock, &LNotificationDistributor::mLock>;

// A distributor that runs a race just before the next reference on it is taken on the armed thread.
class RacedDistributor : public CountedDistributor
{
public:
    using CountedDistributor::CountedDistributor;
    void ArmOnThisThread(std::function<void()> race)
    {
        mRace = std::move(race);
        mArmedThread = std::this_thread::get_id();
    }
    int32_t AddRef() const override
    {
        if (mRace && std::this_thread::get_id() == mArmedThread)
        {
            // Taken out first: when the race frees this distributor, the base call below is what faults.
            const std::function<void()> race = std::exchange(mRace, nullptr);
            race();
        }
        return CountedDistributor::AddRef();
    }

private:
    mutable std::function<void()> mRace;
    std::thread::id mArmedThread;
};

struct SelfReferenceCase
{
    const char* name;
    std::function<void(LNotificationDistributor&)> walk;
};
void PrintTo(const SelfReferenceCase& selfReferenceCase, std::ostream* out)
{
    *out << selfReferenceCase.name;
}

class DistributorSelfReference : public testing::TestWithParam<SelfReferenceCase>
{
};

// A distributor held by its registrations alone walks them while another thread drops the last one the
// moment the distributor's lock is free. The walk's own reference must already be taken by then, or the
// racing release frees the distributor under the walk.
TEST_P(DistributorSelfReference, IsTakenBeforeARacingLastReleaseCanGetIn)
{
    constexpr const char16_t* kId = u"NID_TEST_LAST_RELEASE";
    std::atomic<int> destroyed{0};
    RCPtr<RacedDistributor> owner(new RacedDistributor(&destroyed));
    RCPtr<OrbTest::RecordingClient> client(new OrbTest::RecordingClient("last", nullptr));
    ASSERT_NE(client->Subscribe(owner, kId), nullptr);
    RacedDistributor* distributor = owner.Get();
    owner.Reset();

    bool racerGotIn = false;
    distributor->ArmOnThisThread(
        [&]
        {
            std::thread racer(
                [&]
                {
                    std::mutex& lock = distributor->*Get(DistributorLock{});
                    if (!lock.try_lock())
                        return;
                    lock.unlock();
                    racerGotIn = true;
                    client->Unsubscribe(RCPtr<LNotificationDistributor>(distributor), kId);
                });
            racer.join();
        });
    GetParam().walk(*distributor);
    EXPECT_FALSE(racerGotIn) << "the last registration could go before the walk held the distributor";

    if (destroyed.load() == 0)
        client->Unsubscribe(RCPtr<LNotificationDistributor>(distributor), kId);
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_EQ(client->GetSubscriptionCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    NotificationConcurrency, DistributorSelfReference,
    testing::Values(SelfReferenceCase{"Distribute",
                                      [](LNotificationDistributor& distributor) {
                                          EXPECT_EQ(distributor.Distribute(
                                                        LNotification::Create(u"NID_TEST_LAST_RELEASE")),
                                                    Orb::S_OK);
                                      }},
                    SelfReferenceCase{"DetachAllClients", [](LNotificationDistributor& distributor)
                                      { EXPECT_EQ(distributor.DetachAllClients(), Orb::S_OK); }}),
    [](const testing::TestParamInfo<SelfReferenceCase>& info) { return std::string(info.param.name); });

TEST(NotificationConcurrency, InterningAndPooledNotificationsOnSeveralThreads)
{
    constexpr int kRounds = 3000;
    constexpr int kNames = 40;
    PoolingGuard pooling(true);
    std::atomic<int> parametersDestroyed{0};
    std::vector<std::vector<const char16_t*>> ids(kWorkers, std::vector<const char16_t*>(kNames));
    WorkerGang workers(
        [&](int w)
        {
            for (int i = 0; i < kRounds; ++i)
            {
                const int n = (i + w * 7) % kNames;
                const std::u16string name = u"NID_TEST_THREADS_" + std::u16string(1, char16_t(u'A' + n));
                ids[w][n] = Orb::InternNID(name.c_str());
                RCPtr<LNotification> notification = LNotification::Create(
                    name.c_str(), RCPtr<CountedParameter>(new CountedParameter(&parametersDestroyed)));
                ASSERT_EQ(notification->GetId(), ids[w][n]);
                ASSERT_EQ(Orb::GetNIDName(ids[w][n]).GetLength(), name.size());
            }
        });
    workers.Go();
    workers.Join();
    for (int n = 0; n < kNames; ++n)
    {
        for (int w = 1; w < kWorkers; ++w)
            EXPECT_EQ(ids[w][n], ids[0][n]) << n;
    }
    EXPECT_EQ(parametersDestroyed.load(), kWorkers * kRounds);
    // Each thread held one notification at a time: the pool never needed more.
    EXPECT_LE(LNotification::GetPooledCount(), uint32_t(kWorkers) + 64);
}

// Recycling a notification and taking one from the pool never wait for the interning of names: the
// pool has its own lock. Another thread holds the id-table lock throughout.
TEST(NotificationConcurrency, ThePoolOfFreeNotificationsDoesNotWaitForTheIdTable)
{
    PoolingGuard pooling(true);
    const char16_t* id = Orb::InternNID(u"NID_TEST_POOL_APART");
    RCPtr<LNotification> notification = LNotification::Create(id);
    std::promise<void> held;
    std::promise<void> letGo;
    std::thread holder(
        [&, released = letGo.get_future()]
        {
            Orb::MutexLock lock(Orb::GetNIDTableLock());
            held.set_value();
            released.wait_for(std::chrono::seconds(10));
        });
    if (held.get_future().wait_for(std::chrono::seconds(5)) != std::future_status::ready)
    {
        letGo.set_value();
        holder.join();
        FAIL() << "the other thread never took the id-table lock";
    }
    auto recycled = std::async(std::launch::async,
                               [&]
                               {
                                   const uint32_t before = LNotification::GetPooledCount();
                                   notification = nullptr;
                                   return LNotification::GetPooledCount() - before;
                               });
    const bool done = recycled.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    letGo.set_value();
    holder.join();
    EXPECT_TRUE(done) << "recycling a notification waited for the id-table lock";
    EXPECT_EQ(recycled.get(), 1u) << "the released notification went back to the pool";
}

TEST(NotificationConcurrency, PostingReceiverUsedByWorkersWhileTheQueueIsPumpedAndShutDown)
{
    constexpr int kPostsPerWorker = 1000;
    constexpr const char16_t* kId = u"NID_TEST_HOT_KEY";
    RCPtr<Orb::LNotificationQueue> queue(new Orb::LNotificationQueue());
    RCPtr<LNotificationDistributor> distributor(new CountedDistributor());
    queue->AttachDistributor(distributor);
    RCPtr<OrbTest::RecordingClient> client(new OrbTest::RecordingClient("client", nullptr));
    client->Subscribe(distributor, kId);
    const auto receiver = queue->GetPostingReceiver();

    WorkerGang workers(
        [&](int)
        {
            const RCPtr<LNotification> key = LNotification::Create(kId);
            for (int i = 0; i < kPostsPerWorker; ++i)
                receiver->ReceiveNotification(nullptr, key);
        });
    workers.Go();
    // Pump while the workers are at it, then shut the queue down under them.
    while (client->GetReceived() < kPostsPerWorker && !workers.AllFinished())
        queue->Process(false);
    queue->Shutdown();
    const int receivedAtShutdown = client->GetReceived();
    workers.Join();
    EXPECT_EQ(queue->GetCount(), 0);
    EXPECT_FALSE(queue->Process(false));
    EXPECT_EQ(client->GetReceived(), receivedAtShutdown);
    EXPECT_LE(receivedAtShutdown, kWorkers * kPostsPerWorker);
    client->UnsubscribeAll();
}

} // namespace
