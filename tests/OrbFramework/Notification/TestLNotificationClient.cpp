/*
 * Tests the client side of subscriptions. Each registration adds one internal reference to the
 * client and lists the distributor, and each removal takes these away again; the tests also check
 * the results of Subscribe, Unsubscribe, UnsubscribeAll and ReleaseInternalReferences. The fixture
 * provides two counted distributors and one recording client, and its TearDown unsubscribes
 * everything so no registration outlives a test. A subclass that subscribes from its constructor
 * checks that a client with no smart pointer yet survives Subscribe and is destroyed once by its
 * last holder.
 */
#include "OrbFramework/Notification/LNotificationClient.h"

#include "Support/NotificationTestObjects.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{

using Orb::LNotificationClient;
using Orb::LNotificationDistributor;
using Orb::RCPtr;
using OrbTest::CountedDistributor;
using OrbTest::RecordingClient;

// What a client that subscribes from its own constructor saw there.
struct ConstructorProbe
{
    // The client's destructor increments this.
    std::atomic<int> destroyed{0};
    // Stays -1 until the constructor has run; after that it is the destroyed count read just after
    // Subscribe.
    int destroyedDuringSubscribe = -1;
    // The id that Subscribe returned inside the constructor.
    const char16_t* id = nullptr;
};

// Subscribes before any smart pointer holds it, as controls that register in their constructors do.
class SubscribingFromConstructorClient : public RecordingClient
{
public:
    SubscribingFromConstructorClient(const RCPtr<LNotificationDistributor>& distributor,
                                     ConstructorProbe& probe)
        : RecordingClient("constructor", nullptr, &probe.destroyed)
    {
        // At this point no smart pointer holds the client; the test below requires that this call
        // does not destroy it.
        probe.id = Subscribe(distributor, u"NID_TEST_FROM_CONSTRUCTOR");
        // Read through the probe only: a client that took itself apart must not be touched again.
        probe.destroyedDuringSubscribe = probe.destroyed.load();
    }
};

class NotificationClient : public ::testing::Test
{
protected:
    // Removes every registration so the client and both distributors are released along with the
    // fixture.
    void TearDown() override { client->UnsubscribeAll(); }

    RCPtr<LNotificationDistributor> first{new CountedDistributor()};
    RCPtr<LNotificationDistributor> second{new CountedDistributor()};
    RCPtr<RecordingClient> client{new RecordingClient("client", nullptr)};
};

TEST_F(NotificationClient, SubscribeReturnsTheIdAndCountsTheRegistration)
{
    // A null distributor, an empty id or a null id makes Subscribe return nullptr and register
    // nothing on either side.
    EXPECT_EQ(client->Subscribe(nullptr, u"NID_TEST_SUBSCRIBE"), nullptr);
    EXPECT_EQ(client->Subscribe(first, u""), nullptr);
    EXPECT_EQ(client->Subscribe(first, nullptr), nullptr);
    EXPECT_EQ(client->GetSubscriptionCount(), 0);
    EXPECT_EQ(first->GetRegistrationCount(), 0);

    EXPECT_EQ(client->Subscribe(first, u"NID_TEST_SUBSCRIBE"), Orb::InternNID(u"NID_TEST_SUBSCRIBE"));
    EXPECT_EQ(client->GetSubscriptionCount(), 1);
    // One internal reference for the one registration, so 2 in total with the fixture's pointer.
    EXPECT_EQ(client->GetInternalReferenceCount(), 1);
    EXPECT_EQ(client->GetReferenceCount(), 2);
    // Subscribing again for the same id replaces the flags and counts nothing new.
    EXPECT_NE(client->Subscribe(first, u"NID_TEST_SUBSCRIBE", 1), nullptr);
    EXPECT_EQ(client->GetSubscriptionCount(), 1);
    EXPECT_EQ(client->GetDistributorCount(), 1u);
    int32_t flags = 0;
    // A flags value of 1 shows that the second Subscribe replaced the registration's flags.
    EXPECT_EQ(first->GetClientFlags(client, u"NID_TEST_SUBSCRIBE", flags), Orb::S_OK);
    EXPECT_EQ(flags, 1);
}

TEST_F(NotificationClient, UnsubscribeWithoutAnySubscriptionAnswersNothingToDo)
{
    // Checked before the arguments.
    EXPECT_EQ(client->Unsubscribe(nullptr, nullptr), Orb::S_FALSE);
    // S_FALSE even with valid arguments, since the client has no subscriptions at all.
    EXPECT_EQ(client->Unsubscribe(first, u"NID_TEST_UNSUBSCRIBE"), Orb::S_FALSE);
}

TEST_F(NotificationClient, UnsubscribeResults)
{
    client->Subscribe(first, u"NID_TEST_UNSUBSCRIBE");
    // Now that a subscription exists, bad arguments are reported as E_INVALIDARG.
    EXPECT_EQ(client->Unsubscribe(nullptr, u"NID_TEST_UNSUBSCRIBE"), Orb::E_INVALIDARG);
    EXPECT_EQ(client->Unsubscribe(first, nullptr), Orb::E_INVALIDARG);
    EXPECT_EQ(client->Unsubscribe(first, u""), Orb::E_INVALIDARG);
    // A valid but unmatched distributor or id gives S_FALSE and leaves the existing subscription
    // as it was.
    EXPECT_EQ(client->Unsubscribe(second, u"NID_TEST_UNSUBSCRIBE"), Orb::S_FALSE);
    EXPECT_EQ(client->Unsubscribe(first, u"NID_TEST_OTHER"), Orb::S_FALSE);
    EXPECT_EQ(client->GetSubscriptionCount(), 1);
    EXPECT_EQ(client->Unsubscribe(first, u"NID_TEST_UNSUBSCRIBE"), Orb::S_OK);
    EXPECT_EQ(client->GetSubscriptionCount(), 0);
    // Removing the last subscription gives back its internal reference, leaving only the
    // fixture's.
    EXPECT_EQ(client->GetInternalReferenceCount(), 0);
    EXPECT_EQ(client->GetReferenceCount(), 1);
}

TEST_F(NotificationClient, DistributorStaysInTheListWhileARegistrationRemainsThere)
{
    client->Subscribe(first, u"NID_TEST_LIST_1");
    client->Subscribe(first, u"NID_TEST_LIST_2");
    client->Subscribe(second, u"NID_TEST_LIST_1");
    EXPECT_EQ(client->GetDistributorCount(), 2u);
    client->Unsubscribe(first, u"NID_TEST_LIST_1");
    // first stays in the list because NID_TEST_LIST_2 is still registered there.
    EXPECT_EQ(client->GetDistributorCount(), 2u);
    client->Unsubscribe(first, u"NID_TEST_LIST_2");
    EXPECT_EQ(client->GetDistributorCount(), 1u);
    EXPECT_EQ(client->GetSubscriptionCount(), 1);
}

TEST_F(NotificationClient, UnsubscribeAllReturnsTheNumberOfRegistrationsRemoved)
{
    // With nothing registered, 0 are removed.
    EXPECT_EQ(client->UnsubscribeAll(), 0);
    client->Subscribe(first, u"NID_TEST_ALL_1");
    client->Subscribe(first, u"NID_TEST_ALL_2");
    client->Subscribe(second, u"NID_TEST_ALL_1");
    // 3 = two ids on first plus one on second.
    EXPECT_EQ(client->UnsubscribeAll(), 3);
    EXPECT_EQ(client->GetSubscriptionCount(), 0);
    EXPECT_EQ(client->GetDistributorCount(), 0u);
    EXPECT_EQ(client->GetInternalReferenceCount(), 0);
    EXPECT_FALSE(first->IsRegistered(client));
    EXPECT_FALSE(second->IsRegistered(client));
    // first is back to 1 because the references its registrations held were released.
    EXPECT_EQ(first->GetReferenceCount(), 1);
}

TEST_F(NotificationClient, ReleaseInternalReferencesUnsubscribesAndReportsWhatRemains)
{
    client->Subscribe(first, u"NID_TEST_RELEASE");
    // The test holds one more reference than the caller of the hook would.
    RCPtr<RecordingClient> extra = client;
    // It unsubscribes anyway, but returns E_FAIL because extra still holds a reference.
    EXPECT_EQ(client->ReleaseInternalReferences(), Orb::E_FAIL);
    EXPECT_EQ(client->GetSubscriptionCount(), 0);
    extra = nullptr;
    // Only the fixture's reference remains, so the hook reports S_OK.
    EXPECT_EQ(client->ReleaseInternalReferences(), Orb::S_OK);
}

TEST_F(NotificationClient, ClientSubscribingFromItsConstructorSurvivesAndIsDestroyedOnceByItsLastHolder)
{
    ConstructorProbe probe;
    // raw comes from new and is not yet held by any smart pointer.
    auto* raw = new SubscribingFromConstructorClient(first, probe);
    // Asserted before raw is wrapped, so an RCPtr is never given a client that has already been
    // destroyed.
    ASSERT_EQ(probe.destroyedDuringSubscribe, 0) << "the client was destroyed inside its own Subscribe";
    // held is now the outside reference; with the registration's internal one, that makes 2.
    RCPtr<SubscribingFromConstructorClient> held(raw);

    EXPECT_EQ(probe.id, Orb::InternNID(u"NID_TEST_FROM_CONSTRUCTOR"));
    EXPECT_EQ(held->GetSubscriptionCount(), 1);
    EXPECT_EQ(held->GetInternalReferenceCount(), 1);
    EXPECT_EQ(held->GetReferenceCount(), 2);
    EXPECT_TRUE(first->IsRegistered(RCPtr<LNotificationClient>(held)));
    // Delivery reaches the client that registered from its constructor.
    EXPECT_EQ(first->Distribute(Orb::LNotification::Create(u"NID_TEST_FROM_CONSTRUCTOR")), Orb::S_OK);
    EXPECT_EQ(held->GetReceived(), 1);

    // The last outside release destroys the client once and removes its registration from first.
    held = nullptr;
    EXPECT_EQ(probe.destroyed.load(), 1);
    EXPECT_EQ(first->GetRegistrationCount(), 0);
    first = nullptr;
    // Releasing first afterwards does not destroy the client a second time.
    EXPECT_EQ(probe.destroyed.load(), 1);
}

TEST_F(NotificationClient, PlainClientIgnoresWhatItReceives)
{
    // A base client with no ReceiveNotification override.
    RCPtr<LNotificationClient> plain(new LNotificationClient());
    plain->Subscribe(first, u"NID_TEST_PLAIN");
    // Delivery to it still returns S_OK.
    EXPECT_EQ(first->Distribute(Orb::LNotification::Create(u"NID_TEST_PLAIN")), Orb::S_OK);
    // Releasing its only outside reference also removes its registration.
    plain = nullptr;
    EXPECT_EQ(first->GetRegistrationCount(), 0);
}

} // namespace
