/*
 * Tests how a distributor keeps registrations per id in client pools and walks those pools on
 * Distribute. The three-client fixture registers A, B and C for kId in that order and logs each
 * delivery. A parameterised suite lets B change the registrations while it is being called and
 * then checks both that walk and the next one. Other tests cover the results of Register,
 * Unregister, UnregisterAll and GetClientFlags, the references that registrations and the active
 * list add to each side, lifetime when one side is released, detaching, nested walks, handler
 * exceptions and coalescing flags.
 */
#include "OrbFramework/Notification/LNotificationDistributor.h"

#include "Support/NotificationTestObjects.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

namespace
{

using Orb::LNotification;
using Orb::LNotificationClient;
using Orb::LNotificationDistributor;
using Orb::RCPtr;
using OrbTest::CountedDistributor;
using OrbTest::DeliveryLog;
using OrbTest::DetachingDistributor;
using OrbTest::RecordingClient;

using Strings = std::vector<std::string>;

// The one id used by the fixture and by every parameterised case.
constexpr const char16_t* kId = u"NID_TEST_DISTRIBUTE";

// A distributor with clients A, B and C registered for kId in that order.
class DistributorWithThreeClients : public ::testing::Test
{
protected:
    // ASSERT_NE inside the loop stops SetUp at the first failed Subscribe.
    void SetUp() override
    {
        for (const char* name : {"A", "B", "C"})
        {
            RCPtr<RecordingClient> client(new RecordingClient(name, &log));
            ASSERT_NE(client->Subscribe(distributor, kId), nullptr);
            clients.push_back(client);
        }
    }
    // Unsubscribes every client, including any a case pushed, so no registration outlives the
    // test.
    void TearDown() override
    {
        for (auto& client : clients)
            client->UnsubscribeAll();
    }

public:
    // Public, like the members below, so that the case lambdas, which are given the fixture, can
    // call it and reach log, distributor and clients.
    int32_t DistributeOnce() { return distributor->Distribute(LNotification::Create(kId)); }

    DeliveryLog log;
    RCPtr<LNotificationDistributor> distributor{new CountedDistributor()};
    std::vector<RCPtr<RecordingClient>> clients;
};

TEST_F(DistributorWithThreeClients, CallsTheClientRegisteredLastFirst)
{
    // C, registered last, is called first: the walk runs in the reverse of registration order.
    EXPECT_EQ(DistributeOnce(), Orb::S_OK);
    EXPECT_EQ(log.Clients(), (Strings{"C", "B", "A"}));
    // Every delivery names the distributor as its sender.
    for (const auto& delivery : log.Get())
        EXPECT_EQ(delivery.sender, distributor.Get());
}

// What a client changes while it is being called, and what the rest of the walk then does.
struct ChangeDuringDispatch
{
    // The test-name suffix, which PrintTo also uses.
    const char* name;
    // Run by B on its first call only.
    std::function<void(DistributorWithThreeClients&)> change;
    // The clients expected in the walk during which the change ran.
    Strings firstWalk;
    // The clients expected in the walk after that.
    Strings secondWalk;

    // Lets gtest print a case by its name instead of dumping its bytes.
    friend void PrintTo(const ChangeDuringDispatch& change, std::ostream* out) { *out << change.name; }
};

class DistributorChangedByClient : public DistributorWithThreeClients,
                                   public ::testing::WithParamInterface<ChangeDuringDispatch>
{
};

TEST_P(DistributorChangedByClient, WalkServesEachClientStillRegisteredBelowOnce)
{
    bool changed = false;
    // clients[1] is B, which sits in the middle of the walk C, B, A.
    clients[1]->SetAction(
        [&](RecordingClient&, const auto&, const auto&)
        {
            // The flag limits the change to B's first call, so the second walk only shows its
            // effect.
            if (!changed)
            {
                changed = true;
                GetParam().change(*this);
            }
        });
    DistributeOnce();
    EXPECT_EQ(log.Clients(), GetParam().firstWalk);
    log.Clear();
    DistributeOnce();
    EXPECT_EQ(log.Clients(), GetParam().secondWalk);
}

// In the expected results, removing A, which is below B, ends the first walk at B. Removing C,
// already served, or B itself only changes the next walk. A newly registered D is first in the
// next walk only.
INSTANTIATE_TEST_SUITE_P(
    Changes, DistributorChangedByClient,
    ::testing::Values(
        ChangeDuringDispatch{"UnregisterBelow",
                             [](auto& test) { test.clients[0]->Unsubscribe(test.distributor, kId); },
                             {"C", "B"},
                             {"C", "B"}},
        ChangeDuringDispatch{"UnregisterAbove",
                             [](auto& test) { test.clients[2]->Unsubscribe(test.distributor, kId); },
                             {"C", "B", "A"},
                             {"B", "A"}},
        ChangeDuringDispatch{"UnregisterItself",
                             [](auto& test) { test.clients[1]->Unsubscribe(test.distributor, kId); },
                             {"C", "B", "A"},
                             {"C", "A"}},
        ChangeDuringDispatch{"RegisterNew",
                             [](auto& test)
                             {
                                 // D is registered during the walk, so that walk does not serve
                                 // it, but as the last one registered it comes first in the next
                                 // walk.
                                 RCPtr<RecordingClient> d(new RecordingClient("D", &test.log));
                                 d->Subscribe(test.distributor, kId);
                                 test.clients.push_back(d);
                             },
                             {"C", "B", "A"},
                             {"D", "C", "B", "A"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(DistributorWithThreeClients, NestedDistributionLetsTheOuterWalkFinish)
{
    // B distributes the same id again from inside its handler: every client is served by both walks.
    bool nested = false;
    clients[1]->SetAction(
        [&](RecordingClient&, const auto&, const auto&)
        {
            // The flag keeps the nesting to one level, since B is called again by the inner walk.
            if (!nested)
            {
                nested = true;
                // The inner walk runs all of C, B and A before B's outer call returns.
                DistributeOnce();
            }
        });
    DistributeOnce();
    // C and B from the outer walk, then C, B and A from the inner walk, then the outer walk goes
    // on to A.
    EXPECT_EQ(log.Clients(), (Strings{"C", "B", "C", "B", "A", "A"}));
}

TEST_F(DistributorWithThreeClients, ExceptionOfAClientReachesTheDistributingCode)
{
    clients[1]->SetAction([](RecordingClient&, const auto&, const auto&)
                          { throw std::runtime_error("handler"); });
    // The exception leaves Distribute after B has logged, so A is never called.
    EXPECT_THROW(DistributeOnce(), std::runtime_error);
    EXPECT_EQ(log.Clients(), (Strings{"C", "B"}));
    // The registrations are intact.
    clients[1]->SetAction(nullptr);
    log.Clear();
    DistributeOnce();
    EXPECT_EQ(log.Clients(), (Strings{"C", "B", "A"}));
}

TEST_F(DistributorWithThreeClients, DispatchToClientServesOneRecordAndReportsTheCurrentIndex)
{
    // The pool is looked up by the interned id; in it, index 1 is B's record.
    const auto pool = distributor->FindClientPool(Orb::InternNID(kId));
    ASSERT_TRUE(pool);
    const RCPtr<LNotification> notification = LNotification::Create(kId);
    // Serves the one record at the index and returns the index to continue from, still 1 because
    // nothing moved.
    EXPECT_EQ(pool->DispatchToClient(distributor, 1, notification), 1);
    EXPECT_EQ(log.Clients(), (Strings{"B"}));
    // B removes A (below it) while it is called: the index to continue from moves down with B.
    clients[1]->SetAction([&](RecordingClient&, const auto&, const auto&) { clients[0]->UnsubscribeAll(); });
    // Removing A's record at 0 shifts B from 1 to 0, so 0 is returned.
    EXPECT_EQ(pool->DispatchToClient(distributor, 1, notification), 0);
    // An index outside the records calls nobody and comes back unchanged.
    log.Clear();
    // Both an index past the end and a negative one are out of range.
    EXPECT_EQ(pool->DispatchToClient(distributor, 5, notification), 5);
    EXPECT_EQ(pool->DispatchToClient(distributor, -1, notification), -1);
    EXPECT_TRUE(log.Clients().empty());
}

TEST(NotificationDistributor, DistributeResults)
{
    DeliveryLog log;
    RCPtr<LNotificationDistributor> distributor(new CountedDistributor());
    // A null notification is rejected.
    EXPECT_EQ(distributor->Distribute(nullptr), Orb::E_INVALIDARG);
    // No pool exists for this id, so nothing is delivered and the result is S_FALSE.
    EXPECT_EQ(distributor->Distribute(LNotification::Create(u"NID_TEST_NO_POOL")), Orb::S_FALSE);
    RCPtr<RecordingClient> client(new RecordingClient("A", &log));
    client->Subscribe(distributor, u"NID_TEST_EMPTIED");
    client->Unsubscribe(distributor, u"NID_TEST_EMPTIED");
    // The pool stays, empty.
    EXPECT_TRUE(distributor->FindClientPool(Orb::InternNID(u"NID_TEST_EMPTIED")));
    // An empty pool also gives S_FALSE and calls no one.
    EXPECT_EQ(distributor->Distribute(LNotification::Create(u"NID_TEST_EMPTIED")), Orb::S_FALSE);
    EXPECT_TRUE(log.Clients().empty());
}

TEST(NotificationDistributor, OnlyClientsOfTheNotificationsIdAreCalled)
{
    DeliveryLog log;
    RCPtr<LNotificationDistributor> distributor(new CountedDistributor());
    RCPtr<RecordingClient> a(new RecordingClient("A", &log));
    RCPtr<RecordingClient> b(new RecordingClient("B", &log));
    a->Subscribe(distributor, u"NID_TEST_ONE");
    b->Subscribe(distributor, u"NID_TEST_TWO");
    // A is registered for another id, so only B is called.
    distributor->Distribute(LNotification::Create(u"NID_TEST_TWO"));
    EXPECT_EQ(log.Clients(), (Strings{"B"}));
    a->UnsubscribeAll();
    b->UnsubscribeAll();
}

TEST(NotificationDistributor, RegisterResultsAndFlags)
{
    RCPtr<LNotificationDistributor> distributor(new CountedDistributor());
    RCPtr<LNotificationClient> client(new RecordingClient("A", nullptr));
    EXPECT_EQ(distributor->Register(nullptr, u"NID_TEST_REGISTER", 0), Orb::E_INVALIDARG);
    // For Register an empty id gives S_FALSE; Unregister below answers E_INVALIDARG for the same
    // case.
    EXPECT_EQ(distributor->Register(client, u"", 0), Orb::S_FALSE);
    EXPECT_EQ(distributor->Register(client, u"NID_TEST_REGISTER", 0), Orb::S_OK);
    // Registering the same client and id again gives S_FALSE and adds no record, but does replace
    // the flags with 1.
    EXPECT_EQ(distributor->Register(client, u"NID_TEST_REGISTER", 1), Orb::S_FALSE);
    const auto pool = distributor->FindClientPool(Orb::InternNID(u"NID_TEST_REGISTER"));
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->GetClientCount(), 1);
    // With a single record, the combined flags are just that record's flags.
    EXPECT_EQ(pool->GetCombinedFlags(), 1);
    int32_t flags = -1;
    EXPECT_EQ(distributor->GetClientFlags(client, u"NID_TEST_REGISTER", flags), Orb::S_OK);
    EXPECT_EQ(flags, 1);
    EXPECT_EQ(distributor->GetRegistrationCount(), 1);
    EXPECT_TRUE(distributor->IsRegistered(client));

    EXPECT_EQ(distributor->Unregister(nullptr, u"NID_TEST_REGISTER"), Orb::E_INVALIDARG);
    EXPECT_EQ(distributor->Unregister(client, u""), Orb::E_INVALIDARG);
    // A valid id that was never registered gives S_FALSE.
    EXPECT_EQ(distributor->Unregister(client, u"NID_TEST_NEVER_REGISTERED"), Orb::S_FALSE);
    EXPECT_EQ(distributor->Unregister(client, u"NID_TEST_REGISTER"), Orb::S_OK);
    // A second Unregister finds nothing left, so it gives S_FALSE.
    EXPECT_EQ(distributor->Unregister(client, u"NID_TEST_REGISTER"), Orb::S_FALSE);
    EXPECT_FALSE(distributor->IsRegistered(client));
    EXPECT_EQ(distributor->GetRegistrationCount(), 0);
    // The registration's reference (and its internal count) was given back.
    EXPECT_EQ(distributor->GetReferenceCount(), 1);
    // No internal references remain because no registrations remain.
    EXPECT_EQ(distributor->GetInternalReferenceCount(), 0);
}

TEST(NotificationDistributor, GetClientFlagsFailures)
{
    RCPtr<LNotificationDistributor> distributor(new CountedDistributor());
    RCPtr<LNotificationClient> client(new RecordingClient("A", nullptr));
    RCPtr<LNotificationClient> other(new RecordingClient("B", nullptr));
    client->Subscribe(distributor, u"NID_TEST_FLAGS", 0);
    // The sentinel 42 shows that failing calls leave flags as they were.
    int32_t flags = 42;
    EXPECT_EQ(distributor->GetClientFlags(client, u"", flags), Orb::E_FAIL);
    EXPECT_EQ(distributor->GetClientFlags(client, u"NID_TEST_NO_SUCH_POOL", flags), Orb::E_FAIL);
    EXPECT_EQ(distributor->GetClientFlags(other, u"NID_TEST_FLAGS", flags), Orb::E_FAIL);
    EXPECT_EQ(flags, 42);
    EXPECT_EQ(distributor->GetClientFlags(client, u"NID_TEST_FLAGS", flags), Orb::S_OK);
    // A successful call writes the registered flags, which are 0 here.
    EXPECT_EQ(flags, 0);
    client->UnsubscribeAll();
}

TEST(NotificationDistributor, UnregisterAllRemovesEveryIdOfTheClient)
{
    RCPtr<LNotificationDistributor> distributor(new CountedDistributor());
    RCPtr<LNotificationClient> client(new RecordingClient("A", nullptr));
    RCPtr<LNotificationClient> other(new RecordingClient("B", nullptr));
    distributor->Register(client, u"NID_TEST_ALL_1", 0);
    distributor->Register(client, u"NID_TEST_ALL_2", 0);
    distributor->Register(other, u"NID_TEST_ALL_1", 0);
    EXPECT_EQ(distributor->UnregisterAll(nullptr), Orb::E_INVALIDARG);
    // Returns how many registrations were removed, here the client's two ids; other is left
    // registered.
    EXPECT_EQ(distributor->UnregisterAll(client), 2);
    EXPECT_FALSE(distributor->IsRegistered(client));
    EXPECT_TRUE(distributor->IsRegistered(other));
    EXPECT_EQ(distributor->GetRegistrationCount(), 1);
    // other's single registration is removed too.
    EXPECT_EQ(distributor->UnregisterAll(other), 1);
}

TEST(NotificationDistributor, RegistrationsKeepItAliveUntilTheLastClientLeaves)
{
    std::atomic<int> destroyed{0};
    RCPtr<LNotificationDistributor> distributor(new CountedDistributor(&destroyed));
    RCPtr<RecordingClient> client(new RecordingClient("A", nullptr));
    client->Subscribe(distributor, u"NID_TEST_KEEP");
    // Only the registration's references hold the distributor now, so it is not destroyed.
    distributor = nullptr;
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(client->UnsubscribeAll(), 1);
    // Removing the last registration destroys the distributor.
    EXPECT_EQ(destroyed, 1);
}

TEST(NotificationDistributor, ClientReleasedByItsOwnerLeavesEveryDistributorAndIsDestroyed)
{
    std::atomic<int> clientsDestroyed{0};
    RCPtr<LNotificationDistributor> first(new CountedDistributor());
    RCPtr<LNotificationDistributor> second(new CountedDistributor());
    RCPtr<RecordingClient> client(new RecordingClient("A", nullptr, &clientsDestroyed));
    client->Subscribe(first, u"NID_TEST_LEAVE_1");
    client->Subscribe(first, u"NID_TEST_LEAVE_2");
    client->Subscribe(second, u"NID_TEST_LEAVE_1");
    // Three registrations, so three internal references.
    EXPECT_EQ(client->GetInternalReferenceCount(), 3);
    // Dropping the last outside reference makes the client leave both distributors and be
    // destroyed.
    client = nullptr;
    EXPECT_EQ(clientsDestroyed, 1);
    EXPECT_EQ(first->GetRegistrationCount(), 0);
    EXPECT_EQ(second->GetRegistrationCount(), 0);
    // first is back to the test's reference alone.
    EXPECT_EQ(first->GetReferenceCount(), 1);
    EXPECT_EQ(first->GetInternalReferenceCount(), 0);
}

// A client that lets go of its last outside reference while it is being called (a popup that closes
// on the notification) leaves the distributor at once, lives to the end of its call, and the walk
// goes on to the clients below it.
TEST(NotificationDistributor, ClientDroppingItsLastOutsideReferenceWhileCalledIsDestroyedAfterItsCall)
{
    std::atomic<int> destroyed{0};
    DeliveryLog log;
    RCPtr<LNotificationDistributor> distributor(new CountedDistributor());
    RCPtr<RecordingClient> first(new RecordingClient("A", &log, &destroyed));
    RCPtr<RecordingClient> last(new RecordingClient("B", &log, &destroyed));
    first->Subscribe(distributor, kId);
    last->Subscribe(distributor, kId);
    int registrationsDuringCall = -1;
    // B was registered last, so it is called first.
    last->SetAction(
        [&](RecordingClient&, const auto&, const auto&)
        {
            // Drops the test's only outside reference to B while B is still running.
            last = nullptr;
            // Read during the call: B's registration is already gone and only A's remains.
            registrationsDuringCall = distributor->GetRegistrationCount();
        });
    EXPECT_EQ(distributor->Distribute(LNotification::Create(kId)), Orb::S_OK);
    // The walk still goes on to A after B.
    EXPECT_EQ(log.Clients(), (Strings{"B", "A"}));
    EXPECT_EQ(registrationsDuringCall, 1);
    // B was destroyed once its call ended; A still lives.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(distributor->GetRegistrationCount(), 1);
    first->UnsubscribeAll();
    // After A leaves, only the test's reference holds the distributor.
    EXPECT_EQ(distributor->GetReferenceCount(), 1);
}

TEST(NotificationDistributor, DetachingDistributorHeldOnlyByRegistrationsLetsItsClientsGo)
{
    std::atomic<int> distributorsDestroyed{0};
    RCPtr<LNotificationDistributor> distributor(new DetachingDistributor(&distributorsDestroyed));
    RCPtr<RecordingClient> a(new RecordingClient("A", nullptr));
    RCPtr<RecordingClient> b(new RecordingClient("B", nullptr));
    a->Subscribe(distributor, u"NID_TEST_DETACH_1");
    a->Subscribe(distributor, u"NID_TEST_DETACH_2");
    b->Subscribe(distributor, u"NID_TEST_DETACH_1");
    // Now only registrations hold it: its override detaches every client, and then it is
    // destroyed.
    distributor = nullptr;
    EXPECT_EQ(distributorsDestroyed, 1);
    EXPECT_EQ(a->GetSubscriptionCount(), 0);
    EXPECT_EQ(b->GetSubscriptionCount(), 0);
    EXPECT_EQ(a->GetDistributorCount(), 0u);
    EXPECT_EQ(a->GetInternalReferenceCount(), 0);
    // a has given back both internal references and keeps only the test's reference.
    EXPECT_EQ(a->GetReferenceCount(), 1);
}

TEST(NotificationDistributor, DetachAllClientsAsksEachClientThroughItsUnsubscribe)
{
    RCPtr<LNotificationDistributor> distributor(new CountedDistributor());
    RCPtr<RecordingClient> a(new RecordingClient("A", nullptr));
    RCPtr<RecordingClient> b(new RecordingClient("B", nullptr));
    a->Subscribe(distributor, u"NID_TEST_DETACH_ALL");
    b->Subscribe(distributor, u"NID_TEST_DETACH_ALL");
    b->Subscribe(distributor, u"NID_TEST_DETACH_OTHER");
    // Removes all three registrations, on both ids, through each client's own Unsubscribe.
    EXPECT_EQ(distributor->DetachAllClients(), Orb::S_OK);
    EXPECT_EQ(distributor->GetRegistrationCount(), 0);
    EXPECT_EQ(a->GetSubscriptionCount(), 0);
    EXPECT_EQ(b->GetSubscriptionCount(), 0);
    // Only the test's reference is left on the distributor.
    EXPECT_EQ(distributor->GetReferenceCount(), 1);
    // Nothing to detach: still 0.
    EXPECT_EQ(distributor->DetachAllClients(), Orb::S_OK);
}

TEST(NotificationDistributor, CoalescingClientGetsNothingFromANotificationThatWasNeverPosted)
{
    DeliveryLog log;
    RCPtr<LNotificationDistributor> distributor(new CountedDistributor());
    RCPtr<RecordingClient> coalescing(new RecordingClient("coalescing", &log));
    RCPtr<RecordingClient> plain(new RecordingClient("plain", &log));
    // Flags 1 for the coalescing client and 0 for the plain one.
    coalescing->Subscribe(distributor, u"NID_TEST_COALESCE", 1);
    plain->Subscribe(distributor, u"NID_TEST_COALESCE", 0);
    // This notification was made and distributed directly, never posted, and only the client with
    // flags 0 receives it.
    distributor->Distribute(LNotification::Create(u"NID_TEST_COALESCE"));
    EXPECT_EQ(log.Clients(), (Strings{"plain"}));
    coalescing->UnsubscribeAll();
    plain->UnsubscribeAll();
}

TEST(NotificationDistributor, DistributorIsInTheActiveListWhileItHasRegistrations)
{
    std::atomic<int> destroyed{0};
    RCPtr<LNotificationDistributor> distributor(new CountedDistributor(&destroyed));
    RCPtr<LNotificationClient> client(new RecordingClient("A", nullptr));
    client->Subscribe(distributor, u"NID_TEST_ACTIVE_1");
    client->Subscribe(distributor, u"NID_TEST_ACTIVE_2");
    // Outside reference, two registrations and the active-list entry; all but the first internal.
    EXPECT_EQ(distributor->GetReferenceCount(), 4);
    EXPECT_EQ(distributor->GetInternalReferenceCount(), 3);
    client->Unsubscribe(distributor, u"NID_TEST_ACTIVE_1");
    // One registration fewer, so 3.
    EXPECT_EQ(distributor->GetReferenceCount(), 3);
    client->Unsubscribe(distributor, u"NID_TEST_ACTIVE_2");
    // With the last registration gone, both its reference and the active-list entry are released,
    // leaving 1.
    EXPECT_EQ(distributor->GetReferenceCount(), 1);
    EXPECT_EQ(distributor->GetInternalReferenceCount(), 0);
    distributor = nullptr;
    // The only reference left was the test's, so the distributor is destroyed.
    EXPECT_EQ(destroyed, 1);
}

} // namespace
