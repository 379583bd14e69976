/*
 * These tests check how a notification queue posts, pumps, drains and shuts down, and how it
 * recycles pooled notifications. The fixture attaches a counting distributor to a fresh queue and
 * subscribes one recording client to NID_TEST_QUEUE and NID_IDLE. Each test posts notifications,
 * calls Process and then reads the shared DeliveryLog. Client actions run inside delivery, so they
 * can reach back into the queue in the middle of a pump. SetUp must attach the distributor before
 * subscribing, and TearDown must unsubscribe the client before shutting the queue down.
 */
#include "OrbFramework/Notification/LNotificationQueue.h"

#include "OrbFramework/objectbase/LHolder.h"

#include "Support/NotificationTestObjects.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

using Orb::LHolder;
using Orb::LNotification;
using Orb::LNotificationDistributor;
using Orb::LNotificationQueue;
using Orb::RCPtr;
using OrbTest::CountedDistributor;
using OrbTest::DeliveryLog;
using OrbTest::RecordingClient;

using Strings = std::vector<std::string>;

// Returns the interned id of NID_IDLE, which the tests compare with == against delivered ids and
// notification ids to tell the idle notification apart.
const char16_t* IdleId()
{
    return Orb::InternNID(u"NID_IDLE");
}

// A queue delivering through a distributor with one plain client registered for NID_TEST_QUEUE and for
// NID_IDLE.
class NotificationQueue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A queue without a distributor refuses posts with E_FAIL (see PostFailures), so every
        // test depends on this attach. ASSERT stops the test if it fails.
        ASSERT_EQ(queue->AttachDistributor(distributor), Orb::S_OK);
        client->Subscribe(distributor, u"NID_TEST_QUEUE");
        // The client also subscribes to the idle id, so the idle notification that Process(true)
        // sends shows up in the log.
        client->Subscribe(distributor, u"NID_IDLE");
    }
    void TearDown() override
    {
        // Unsubscribing before Shutdown leaves the distributor with none of this client's
        // registrations once the queue goes.
        client->UnsubscribeAll();
        queue->Shutdown();
    }

    // The ids delivered, NID_IDLE written as "idle".
    Strings Delivered() const
    {
        Strings ids;
        for (const auto& delivery : log.Get())
            ids.push_back(delivery.id == IdleId() ? "idle" : delivery.client);
        return ids;
    }

    // All clients in a test may share this log, so its order is the global delivery order.
    DeliveryLog log;
    RCPtr<LNotificationQueue> queue{new LNotificationQueue()};
    RCPtr<LNotificationDistributor> distributor{new CountedDistributor()};
    RCPtr<RecordingClient> client{new RecordingClient("client", &log)};
};

TEST_F(NotificationQueue, PostedNotificationsAreDeliveredByTheNextProcessInOrder)
{
    std::vector<const LNotification*> posted;
    for (int i = 0; i < 3; ++i)
    {
        RCPtr<LNotification> notification = LNotification::Create(u"NID_TEST_QUEUE");
        posted.push_back(notification.Get());
        EXPECT_EQ(queue->Post(notification), Orb::S_OK);
        EXPECT_TRUE(notification->IsQueued());
    }
    EXPECT_TRUE(log.Get().empty());
    // Process returns false when nothing is left queued after the pump. Here all three
    // notifications went out, in posting order, with the distributor as sender.
    EXPECT_FALSE(queue->Process(false));
    const auto deliveries = log.Get();
    ASSERT_EQ(deliveries.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(deliveries[i].notification, posted[i]);
        EXPECT_EQ(deliveries[i].sender, distributor.Get());
    }
}

// A notification can be queued in only one place at a time. Once a pump has delivered it and
// cleared IsQueued, it may be posted again, which gives two deliveries in total.
TEST_F(NotificationQueue, PostingTheSameNotificationTwiceBeforeAPumpIsRefused)
{
    RCPtr<LNotification> notification = LNotification::Create(u"NID_TEST_QUEUE");
    EXPECT_EQ(queue->Post(notification), Orb::S_OK);
    EXPECT_EQ(queue->Post(notification), Orb::E_INVALIDARG);
    // Not into a second queue either.
    RCPtr<LNotificationQueue> other(new LNotificationQueue());
    other->AttachDistributor(distributor);
    EXPECT_EQ(other->Post(notification), Orb::E_INVALIDARG);
    queue->Process(false);
    EXPECT_FALSE(notification->IsQueued());
    EXPECT_EQ(queue->Post(notification), Orb::S_OK);
    queue->Process(false);
    EXPECT_EQ(log.Get().size(), 2u);
}

TEST_F(NotificationQueue, PostFailures)
{
    // A null notification and an empty id with no parameter are both rejected as invalid
    // arguments. A queue with no distributor fails instead, keeps nothing and sends no idle.
    EXPECT_EQ(queue->Post(RCPtr<LNotification>()), Orb::E_INVALIDARG);
    EXPECT_EQ(queue->Post(u"", nullptr), Orb::E_INVALIDARG);
    RCPtr<LNotificationQueue> detached(new LNotificationQueue());
    RCPtr<LNotification> notification = LNotification::Create(u"NID_TEST_QUEUE");
    EXPECT_EQ(detached->Post(notification), Orb::E_FAIL);
    EXPECT_FALSE(notification->IsQueued());
    EXPECT_EQ(detached->GetCount(), 0);
    EXPECT_FALSE(detached->Process(true));
}

TEST_F(NotificationQueue, AttachDistributorOnlyOnce)
{
    EXPECT_EQ(queue->AttachDistributor(distributor), Orb::E_FAIL);
    RCPtr<LNotificationQueue> other(new LNotificationQueue());
    // Attaching nullptr reports success but does not count as attached, because a real distributor
    // can still be attached right after.
    EXPECT_EQ(other->AttachDistributor(nullptr), Orb::S_OK);
    EXPECT_EQ(other->AttachDistributor(distributor), Orb::S_OK);
}

TEST_F(NotificationQueue, ProcessOnAnEmptyQueue)
{
    EXPECT_FALSE(queue->Process(false));
    EXPECT_TRUE(Delivered().empty());
    // The idle notification goes out only when Process is called with true, even on an empty
    // queue.
    EXPECT_FALSE(queue->Process(true));
    EXPECT_EQ(Delivered(), (Strings{"idle"}));
    // The same idle notification every time.
    queue->Process(true);
    const auto deliveries = log.Get();
    ASSERT_EQ(deliveries.size(), 2u);
    // Both idle deliveries carry the same notification object.
    EXPECT_EQ(deliveries[0].notification, deliveries[1].notification);
}

TEST_F(NotificationQueue, IdleComesAfterTheQueuedNotifications)
{
    queue->Post(u"NID_TEST_QUEUE", nullptr);
    queue->Process(true);
    EXPECT_EQ(Delivered(), (Strings{"client", "idle"}));
}

TEST_F(NotificationQueue, NotificationPostedByAHandlerWaitsForTheNextProcess)
{
    int posts = 0;
    client->SetAction(
        [&](RecordingClient&, const auto&, const RCPtr<LNotification>& notification)
        {
            // posts++ == 0 makes only the first real delivery post again, so the handler cannot
            // refill the queue without end.
            if (notification->GetId() != IdleId() && posts++ == 0)
                queue->Post(u"NID_TEST_QUEUE", nullptr);
        });
    queue->Post(u"NID_TEST_QUEUE", nullptr);
    // true: a notification posted during the pump is left for the next one, so only one delivery
    // has happened so far.
    EXPECT_TRUE(queue->Process(false));
    EXPECT_EQ(log.Get().size(), 1u);
    EXPECT_FALSE(queue->Process(false));
    EXPECT_EQ(log.Get().size(), 2u);
}

TEST_F(NotificationQueue, AClientJoiningOrLeavingDuringAPumpCountsFromTheNextNotification)
{
    // Three notifications of one id in one pump: the client's first delivery subscribes "late", its
    // second makes "late" leave again.
    RCPtr<RecordingClient> late(new RecordingClient("late", &log));
    int deliveries = 0;
    client->SetAction(
        [&](RecordingClient&, const auto&, const RCPtr<LNotification>&)
        {
            ++deliveries;
            // Trace: the first delivery subscribes "late". For the second notification "late" is
            // called before "client", and client's second action then unsubscribes it. The third
            // notification reaches only "client", which gives client, late, client, client.
            if (deliveries == 1)
                late->Subscribe(distributor, u"NID_TEST_QUEUE");
            else if (deliveries == 2)
                late->UnsubscribeAll();
        });
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(queue->Post(u"NID_TEST_QUEUE", nullptr), Orb::S_OK);
    EXPECT_FALSE(queue->Process(false));
    // Registered last, "late" is called first, for the second notification only.
    EXPECT_EQ(Delivered(), (Strings{"client", "late", "client", "client"}));
}

TEST_F(NotificationQueue, NestedProcessDeliversOnlyTheIdleNotification)
{
    bool nested = false;
    bool nestedResult = false;
    client->SetAction(
        [&](RecordingClient&, const auto&, const RCPtr<LNotification>& notification)
        {
            if (notification->GetId() != IdleId() && !nested)
            {
                nested = true;
                // This nested pump delivers only the idle notification. It returns true because
                // the second posted notification is still queued behind the outer pump.
                nestedResult = queue->Process(true);
            }
        });
    queue->Post(u"NID_TEST_QUEUE", nullptr);
    queue->Post(u"NID_TEST_QUEUE", nullptr);
    queue->Process(false);
    EXPECT_EQ(Delivered(), (Strings{"client", "idle", "client"}));
    // The second notification was still queued while the nested call ran.
    EXPECT_TRUE(nestedResult);
}

// A handler that drains the queue being pumped and posts again: the pump has nothing left of what it
// counted, and the new notification waits for the next pump like any other posted meanwhile.
TEST_F(NotificationQueue, PostAfterADrainByAHandlerWaitsForTheNextProcess)
{
    RCPtr<LNotification> first = LNotification::Create(u"NID_TEST_QUEUE");
    RCPtr<LNotification> dropped = LNotification::Create(u"NID_TEST_QUEUE");
    RCPtr<LNotification> later = LNotification::Create(u"NID_TEST_QUEUE");
    client->SetAction(
        [&](RecordingClient&, const auto&, const RCPtr<LNotification>& notification)
        {
            if (notification == first)
            {
                // The drain drops "dropped" before it is delivered, so the outer pump has nothing
                // left to hand out after "first".
                queue->Drain();
                queue->Post(later);
            }
        });
    queue->Post(first);
    queue->Post(dropped);
    // true because "later" was posted during the pump. It is delivered by the second Process,
    // which then returns false.
    EXPECT_TRUE(queue->Process(false));
    auto deliveries = log.Get();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].notification, first.Get());
    EXPECT_FALSE(dropped->IsQueued());
    EXPECT_FALSE(queue->Process(false));
    deliveries = log.Get();
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[1].notification, later.Get());
}

// While a pump distributes, what it has yet to reach is still queued for every observer: counted, marked,
// and dropped by a Drain (after which it may be posted again).
TEST_F(NotificationQueue, TheRestOfAPumpIsStillQueuedForItsHandlers)
{
    RCPtr<LNotification> first = LNotification::Create(u"NID_TEST_QUEUE");
    RCPtr<LNotification> second = LNotification::Create(u"NID_TEST_QUEUE");
    RCPtr<LNotification> third = LNotification::Create(u"NID_TEST_QUEUE");
    int32_t countSeen = -1;
    bool secondQueued = false;
    int32_t countAfterDrain = -1;
    int32_t repost = 0;
    client->SetAction(
        [&](RecordingClient&, const auto&, const RCPtr<LNotification>& notification)
        {
            if (notification != first)
                return;
            // While "first" is being delivered, "second" and "third" still count as queued (2).
            // The drain removes both, and "third" is accepted again at once.
            countSeen = queue->GetCount();
            secondQueued = second->IsQueued();
            queue->Drain();
            countAfterDrain = queue->GetCount();
            repost = queue->Post(third);
        });
    queue->Post(first);
    queue->Post(second);
    queue->Post(third);
    EXPECT_TRUE(queue->Process(false));
    EXPECT_EQ(countSeen, 2);
    EXPECT_TRUE(secondQueued);
    EXPECT_EQ(countAfterDrain, 0);
    EXPECT_EQ(repost, Orb::S_OK) << "a dropped notification may be posted again at once";
    EXPECT_FALSE(second->IsQueued());
    EXPECT_TRUE(third->IsQueued());
    // With the action cleared, the next pump just delivers the reposted "third" after "first".
    client->SetAction(nullptr);
    EXPECT_FALSE(queue->Process(false));
    const auto deliveries = log.Get();
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0].notification, first.Get());
    EXPECT_EQ(deliveries[1].notification, third.Get());
}

// A handler that shuts the queue down ends the pump: nothing is attached any more, so neither the rest
// nor the idle notification goes out.
TEST_F(NotificationQueue, HandlerThatShutsTheQueueDownEndsThePumpWithoutIdle)
{
    client->SetAction(
        [&](RecordingClient&, const auto&, const RCPtr<LNotification>& notification)
        {
            // Shutdown from inside a handler ends the pump. The second notification is never
            // delivered, no idle follows, and Process reports false.
            if (notification->GetId() != IdleId())
                queue->Shutdown();
        });
    queue->Post(u"NID_TEST_QUEUE", nullptr);
    queue->Post(u"NID_TEST_QUEUE", nullptr);
    EXPECT_FALSE(queue->Process(true));
    EXPECT_EQ(Delivered(), (Strings{"client"}));
}

TEST_F(NotificationQueue, CoalescingClientGetsOnlyTheLastPostedOfAnId)
{
    DeliveryLog coalescingLog;
    RCPtr<RecordingClient> coalescing(new RecordingClient("coalescing", &coalescingLog));
    // Flag 1 subscribes the client as coalescing. Of three posts of one id in one pump it receives
    // only the last, posted[2].
    coalescing->Subscribe(distributor, u"NID_TEST_QUEUE", 1);
    coalescing->Subscribe(distributor, u"NID_IDLE", 1);
    std::vector<RCPtr<LNotification>> posted;
    for (int i = 0; i < 3; ++i)
    {
        posted.push_back(LNotification::Create(u"NID_TEST_QUEUE"));
        queue->Post(posted.back());
    }
    queue->Process(true);
    const auto coalesced = coalescingLog.Get();
    ASSERT_EQ(coalesced.size(), 1u);
    EXPECT_EQ(coalesced[0].notification, posted[2].Get());
    // The plain client got all three in posting order, and the idle notification.
    const auto plain = log.Get();
    ASSERT_EQ(plain.size(), 4u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(plain[i].notification, posted[i].Get());
    // Delivered once: distributing that notification again does not reach it.
    distributor->Distribute(posted[2]);
    EXPECT_EQ(coalescingLog.Get().size(), 1u);
    coalescing->UnsubscribeAll();
}

// Subscribing again replaces the flags: the posts that follow coalesce, or stop coalescing, accordingly.
TEST_F(NotificationQueue, ChangedFlagsDecideWhetherLaterPostsCoalesce)
{
    // The first round subscribes with flag 1 (coalescing) and the second resubscribes the same
    // client with 0. Subscribing again replaces the flags rather than adding a second
    // registration.
    for (const int32_t flags : {1, 0})
    {
        SCOPED_TRACE(flags);
        // The log is cleared per round so each round's checks see only its own deliveries.
        log.Clear();
        client->Subscribe(distributor, u"NID_TEST_QUEUE", flags);
        std::vector<RCPtr<LNotification>> posted;
        for (int i = 0; i < 3; ++i)
        {
            posted.push_back(LNotification::Create(u"NID_TEST_QUEUE"));
            queue->Post(posted.back());
        }
        queue->Process(false);
        const auto deliveries = log.Get();
        if (flags == 1)
        {
            ASSERT_EQ(deliveries.size(), 1u);
            EXPECT_EQ(deliveries[0].notification, posted[2].Get());
        }
        else
        {
            ASSERT_EQ(deliveries.size(), 3u);
            for (size_t i = 0; i < 3; ++i)
                EXPECT_EQ(deliveries[i].notification, posted[i].Get());
        }
    }
}

TEST_F(NotificationQueue, ThreeHundredPostsGrowTheRingAndComeOutInOrder)
{
    std::vector<const LNotification*> posted;
    for (int i = 0; i < 300; ++i)
    {
        RCPtr<LNotification> notification = LNotification::Create(u"NID_TEST_QUEUE");
        posted.push_back(notification.Get());
        ASSERT_EQ(queue->Post(notification), Orb::S_OK);
    }
    // All 300 posts are counted before the pump, and each one comes out in posting order.
    EXPECT_EQ(queue->GetCount(), 300);
    EXPECT_FALSE(queue->Process(false));
    const auto deliveries = log.Get();
    ASSERT_EQ(deliveries.size(), 300u);
    for (size_t i = 0; i < 300; ++i)
        ASSERT_EQ(deliveries[i].notification, posted[i]) << i;
}

TEST_F(NotificationQueue, DrainDropsWithoutDelivering)
{
    std::atomic<int> destroyed{0};
    RCPtr<LNotification> notification = LNotification::Create(
        u"NID_TEST_QUEUE", RCPtr<OrbTest::CountedParameter>(new OrbTest::CountedParameter(&destroyed)));
    queue->Post(notification);
    queue->Post(u"NID_TEST_QUEUE", nullptr);
    // Drain drops both notifications without delivering either one. After it the count is 0 and
    // IsQueued is false.
    EXPECT_FALSE(queue->Drain());
    EXPECT_EQ(queue->GetCount(), 0);
    EXPECT_FALSE(notification->IsQueued());
    queue->Process(false);
    EXPECT_TRUE(log.Get().empty());
    // The queue kept no reference after the drain, so releasing the test's own reference destroys
    // the parameter exactly once.
    notification = nullptr;
    EXPECT_EQ(destroyed, 1);
}

TEST_F(NotificationQueue, ExceptionOfAHandlerLeavesTheQueueUsable)
{
    client->SetAction(
        [](RecordingClient&, const auto&, const RCPtr<LNotification>& notification)
        {
            if (notification->GetId() != IdleId())
                throw std::runtime_error("handler");
        });
    RCPtr<LNotification> notification = LNotification::Create(u"NID_TEST_QUEUE");
    queue->Post(notification);
    queue->Post(u"NID_TEST_QUEUE", nullptr);
    // The handler's exception propagates out of Process. The notification it was handling is no
    // longer marked queued.
    EXPECT_THROW(queue->Process(false), std::runtime_error);
    EXPECT_FALSE(notification->IsQueued());
    client->SetAction(nullptr);
    // The rest is delivered by the next pump, which is not taken for a nested one.
    EXPECT_FALSE(queue->Process(false));
    // The throwing delivery still counts in the log, and the next pump delivers the remaining
    // notification, which makes two entries.
    EXPECT_EQ(log.Get().size(), 2u);
}

TEST_F(NotificationQueue, PostingReceiverPostsACopy)
{
    RCPtr<LNotificationQueue::LPostingReceiver> receiver = queue->GetPostingReceiver();
    ASSERT_TRUE(receiver);
    auto parameter = LHolder<int>::Create();
    parameter->Value() = 5;
    RCPtr<LNotification> original = LNotification::Create(u"NID_TEST_QUEUE", parameter);
    // The receiver posts a copy rather than the original: the original is never marked queued, and
    // the delivered object differs but has the same id.
    receiver->ReceiveNotification(nullptr, original);
    EXPECT_FALSE(original->IsQueued());
    EXPECT_EQ(queue->GetCount(), 1);
    queue->Process(false);
    const auto deliveries = log.Get();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_NE(deliveries[0].notification, original.Get());
    EXPECT_EQ(deliveries[0].id, original->GetId());
    // The receiver was never subscribed to the distributor, so unsubscribing it fails.
    EXPECT_EQ(receiver->Unsubscribe(distributor, u"NID_TEST_QUEUE"), Orb::E_FAIL);
}

TEST_F(NotificationQueue, AfterShutdownNothingIsQueued)
{
    RCPtr<LNotificationQueue::LPostingReceiver> receiver = queue->GetPostingReceiver();
    queue->Post(u"NID_TEST_QUEUE", nullptr);
    queue->Shutdown();
    EXPECT_TRUE(queue->IsShutDown());
    EXPECT_EQ(queue->GetCount(), 0);
    // After shutdown there is no posting receiver to hand out, and both Post and AttachDistributor
    // fail.
    EXPECT_FALSE(queue->GetPostingReceiver());
    EXPECT_EQ(queue->Post(u"NID_TEST_QUEUE", nullptr), Orb::E_FAIL);
    EXPECT_EQ(queue->AttachDistributor(distributor), Orb::E_FAIL);
    // A receiver obtained before shutdown drops what it receives, so the count stays 0.
    receiver->ReceiveNotification(nullptr, LNotification::Create(u"NID_TEST_QUEUE"));
    EXPECT_EQ(queue->GetCount(), 0);
    EXPECT_FALSE(queue->Process(true));
    EXPECT_TRUE(log.Get().empty());
    // Its reference back to the queue is gone.
    EXPECT_EQ(queue->GetInternalReferenceCount(), 0);
    EXPECT_EQ(queue->GetReferenceCount(), 1);
}

TEST(NotificationQueueLifetime, QueueReleasedByItsOwnerIsDestroyedAlthoughItsReceiverLivesOn)
{
    std::atomic<int> destroyed{0};
    RCPtr<LNotificationQueue> queue(new OrbTest::CountedQueue(&destroyed));
    RCPtr<LNotificationDistributor> distributor(new CountedDistributor());
    queue->AttachDistributor(distributor);
    RCPtr<LNotificationQueue::LPostingReceiver> receiver = queue->GetPostingReceiver();
    queue->Post(u"NID_TEST_QUEUE", nullptr);
    queue = nullptr;
    // Releasing the owner destroys the queue even though a notification is queued and its receiver
    // is still held.
    EXPECT_EQ(destroyed, 1);
    // The receiver drops what it gets from now on.
    EXPECT_EQ(receiver->ReceiveNotification(nullptr, LNotification::Create(u"NID_TEST_QUEUE")), Orb::S_OK);
    EXPECT_EQ(distributor->GetReferenceCount(), 1);
}

TEST(NotificationQueueLifetime, NotificationHeldByAQueueIsNotPutBack)
{
    OrbTest::PoolingGuard pooling(true);
    RCPtr<LNotificationQueue> queue(new LNotificationQueue());
    RCPtr<LNotificationDistributor> distributor(new CountedDistributor());
    queue->AttachDistributor(distributor);
    const uint32_t pooledBefore = LNotification::GetPooledCount();
    RCPtr<LNotification> notification = LNotification::Create(u"NID_TEST_QUEUE");
    const uint32_t pooledAfterCreate = LNotification::GetPooledCount();
    queue->Post(notification);
    notification = nullptr;
    // While queued, the notification is held by the queue, so dropping the test's reference does
    // not return it to the pool.
    EXPECT_EQ(LNotification::GetPooledCount(), pooledAfterCreate);
    queue->Process(false);
    // The pump's release is the last one, so the notification goes back to the pool and the pooled
    // count grows by one.
    EXPECT_EQ(LNotification::GetPooledCount(), pooledAfterCreate + 1);
    // Create may take an instance from the pool, so the count after creating never exceeds the
    // count before.
    EXPECT_LE(pooledAfterCreate, pooledBefore);
    queue->Shutdown();
}

TEST(NotificationQueueLifetime, APumpPutsBackWhatOnlyItHeldWithoutItsParameter)
{
    OrbTest::PoolingGuard pooling(true);
    RCPtr<LNotificationQueue> queue(new LNotificationQueue());
    RCPtr<LNotificationDistributor> distributor(new CountedDistributor());
    queue->AttachDistributor(distributor);
    std::atomic<int> destroyed{0};
    RCPtr<LNotification> kept = LNotification::Create(
        u"NID_TEST_QUEUE", RCPtr<OrbTest::CountedParameter>(new OrbTest::CountedParameter(&destroyed, 1)));
    ASSERT_EQ(queue->Post(kept), Orb::S_OK);
    ASSERT_EQ(queue->Post(u"NID_TEST_QUEUE",
                          RCPtr<OrbTest::CountedParameter>(new OrbTest::CountedParameter(&destroyed, 2))),
              Orb::S_OK);
    const uint32_t pooledAfterPosts = LNotification::GetPooledCount();
    queue->Process(false);
    // The one only the queue held is back in the pool and its parameter is gone; the one still held
    // elsewhere keeps its parameter until its own last release.
    EXPECT_EQ(LNotification::GetPooledCount(), pooledAfterPosts + 1);
    // Only the parameter of the notification that the queue alone held is gone, and its
    // notification is back in the pool. "kept" keeps its parameter until the test releases it,
    // which adds the second pooled notification and the second destruction.
    EXPECT_EQ(destroyed, 1);
    ASSERT_TRUE(kept->GetParameter());
    kept = nullptr;
    EXPECT_EQ(LNotification::GetPooledCount(), pooledAfterPosts + 2);
    EXPECT_EQ(destroyed, 2);
    queue->Shutdown();
}

} // namespace
