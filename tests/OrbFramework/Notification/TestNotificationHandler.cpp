/*
 * Tests the per-owner handler table that maps a sender and a notification name to a member
 * function of TableOwner, together with the subscriptions it makes, the direct entries it serves
 * without a sender, and the scoped disabler. Each test gets a fresh CountedDistributor and
 * TableOwner from the fixture. TableOwner routes every received notification through its table,
 * and its Unsubscribe erases the matching entry before the base class unsubscribes. The
 * dying-sender test depends on that order. TearDown drops whatever registrations a test leaves
 * behind.
 */
#include "OrbFramework/Notification/NotificationHandler.h"

#include "Support/NotificationTestObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace
{

using Orb::LNotification;
using Orb::LNotificationDistributor;
using Orb::RCPtr;
using OrbTest::CountedDistributor;

// An owner of the kind the system has: it routes what it receives through its table, and its
// Unsubscribe removes the table's entry before it unsubscribes.
class TableOwner : public Orb::LNotificationClient
{
public:
    using Table = Orb::LNotificationHandler<TableOwner>;

    // The table is created with this owner's pointer, and it is on this object that routed members
    // are called.
    TableOwner() : mTable(Table::Create(this)) {}

    int32_t ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                const RCPtr<LNotification>& notification) override
    {
        // Returns the routed member's result, or 0 when no entry matches the sender and name, as
        // the routing test checks.
        return mTable->HandleNotification(sender, notification);
    }
    int32_t Unsubscribe(const RCPtr<LNotificationDistributor>& distributor, const char16_t* name) override
    {
        // The entry is erased before the base unsubscribes, so a sender's teardown that reaches
        // this override leaves neither an entry nor a subscription.
        mTable->RemoveHandler(distributor, name);
        return LNotificationClient::Unsubscribe(distributor, name);
    }

    int32_t OnFirst(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
    {
        calls += "first;";
        // The two members return different values (1 and 2) and append different marks to calls,
        // so tests can tell which one ran.
        return 1;
    }
    int32_t OnSecond(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
    {
        calls += "second;";
        return 2;
    }

    const RCPtr<Table>& GetTable() const { return mTable; }

    std::string calls;

private:
    RCPtr<Table> mTable;
};

using Disabler = Orb::CAutoNotificationDisabler<TableOwner>;

// The destructor restores the handler and reports a failure instead of throwing it.
static_assert(std::is_nothrow_destructible_v<Disabler>);

class NotificationHandlerTable : public ::testing::Test
{
protected:
    // Unsubscribing everything here means no sender still holds this owner once a test ends.
    void TearDown() override { owner->UnsubscribeAll(); }

    RCPtr<LNotificationDistributor> sender{new CountedDistributor()};
    RCPtr<TableOwner> owner{new TableOwner()};
    // Refers into the table that owner keeps in mTable, so it stays valid for as long as the
    // fixture holds owner.
    TableOwner::Table& table = *owner->GetTable();
};

TEST_F(NotificationHandlerTable, AddHandlerSubscribesAndRoutesToTheMember)
{
    EXPECT_EQ(table.AddHandler(&TableOwner::OnFirst, sender, u"NID_TEST_ROUTE"), Orb::S_OK);
    EXPECT_TRUE(sender->IsRegistered(owner));
    EXPECT_EQ(owner->GetSubscriptionCount(), 1);
    sender->Distribute(LNotification::Create(u"NID_TEST_ROUTE"));
    EXPECT_EQ(owner->calls, "first;");
    // The member's result is the table's result.
    EXPECT_EQ(table.HandleNotification(sender, LNotification::Create(u"NID_TEST_ROUTE")), 1);
    // A name with no entry is not an error for the table; it only yields 0.
    EXPECT_EQ(table.HandleNotification(sender, LNotification::Create(u"NID_TEST_UNMAPPED")), 0);
}

TEST_F(NotificationHandlerTable, AddHandlerFailures)
{
    EXPECT_EQ(table.AddHandler(&TableOwner::OnFirst, nullptr, u"NID_TEST_FAIL"), Orb::E_INVALIDARG);
    // A null sender gives E_INVALIDARG, while an empty name gives E_FAIL. The checks below show
    // that neither case adds an entry or a subscription.
    EXPECT_EQ(table.AddHandler(&TableOwner::OnFirst, sender, u""), Orb::E_FAIL);
    EXPECT_EQ(table.AddDirectHandler(&TableOwner::OnFirst, u""), Orb::E_FAIL);
    EXPECT_EQ(table.GetEntryCount(), 0u);
    EXPECT_EQ(owner->GetSubscriptionCount(), 0);
}

TEST_F(NotificationHandlerTable, SecondHandlerForTheSameKeyKeepsTheFirstMemberButTakesItsFlags)
{
    table.AddHandler(&TableOwner::OnFirst, sender, u"NID_TEST_TWICE", 0);
    // Same sender and name: the entry count stays 1, and GetHandler reports OnFirst still in place
    // but with the new flags of 1.
    table.AddHandler(&TableOwner::OnSecond, sender, u"NID_TEST_TWICE", 1);
    EXPECT_EQ(table.GetEntryCount(), 1u);
    TableOwner::Table::Handler member = nullptr;
    int32_t flags = -1;
    EXPECT_EQ(table.GetHandler(sender, u"NID_TEST_TWICE", member, flags), Orb::S_OK);
    EXPECT_EQ(member, &TableOwner::OnFirst);
    EXPECT_EQ(flags, 1);
}

TEST_F(NotificationHandlerTable, DirectHandlerServesOnlyNotificationsHandedOverWithoutSender)
{
    table.AddDirectHandler(&TableOwner::OnSecond, u"NID_TEST_DIRECT");
    EXPECT_EQ(owner->GetSubscriptionCount(), 0);
    // A direct entry is not found through the sender path, so this returns 0 and no member runs.
    EXPECT_EQ(table.HandleNotification(sender, LNotification::Create(u"NID_TEST_DIRECT")), 0);
    EXPECT_EQ(owner->calls, "");
    // With no sender, the notification reaches the entry added by AddDirectHandler, and OnSecond
    // runs.
    Orb::DeliverNotification(owner, u"NID_TEST_DIRECT");
    EXPECT_EQ(owner->calls, "second;");
    // Nothing is delivered to a null receiver or for an empty name.
    Orb::DeliverNotification(nullptr, u"NID_TEST_DIRECT");
    Orb::DeliverNotification(owner, u"");
    EXPECT_EQ(owner->calls, "second;");
}

TEST_F(NotificationHandlerTable, RemoveHandlerErasesTheEntryButLeavesTheSubscription)
{
    table.AddHandler(&TableOwner::OnFirst, sender, u"NID_TEST_REMOVE");
    EXPECT_FALSE(table.RemoveHandler(sender, u"NID_TEST_ABSENT"));
    EXPECT_EQ(table.GetEntryCount(), 1u);
    // Returns true only when an entry was actually erased, as the absent name above shows.
    EXPECT_TRUE(table.RemoveHandler(sender, u"NID_TEST_REMOVE"));
    EXPECT_FALSE(table.HasHandler(sender, u"NID_TEST_REMOVE"));
    EXPECT_TRUE(sender->IsRegistered(owner));
    // Still delivered, but nothing handles it.
    sender->Distribute(LNotification::Create(u"NID_TEST_REMOVE"));
    EXPECT_EQ(owner->calls, "");
}

TEST_F(NotificationHandlerTable, GetHandlerFailsWithoutEntryOrWithoutRegistration)
{
    TableOwner::Table::Handler member = nullptr;
    int32_t flags = 0;
    EXPECT_EQ(table.GetHandler(sender, u"NID_TEST_GET", member, flags), Orb::E_FAIL);
    table.AddDirectHandler(&TableOwner::OnFirst, u"NID_TEST_GET");
    // A direct handler has no registration behind it.
    EXPECT_EQ(table.GetHandler(nullptr, u"NID_TEST_GET", member, flags), Orb::E_FAIL);
    EXPECT_EQ(member, &TableOwner::OnFirst);
}

TEST_F(NotificationHandlerTable, DyingSenderClearsTheEntriesThroughTheOwnersUnsubscribe)
{
    std::atomic<int> destroyed{0};
    RCPtr<LNotificationDistributor> dying(new OrbTest::DetachingDistributor(&destroyed));
    table.AddHandler(&TableOwner::OnFirst, dying, u"NID_TEST_DYING");
    // Dropping the last reference destroys the distributor. The expectations below require that
    // this teardown erases the entry and the subscription through TableOwner::Unsubscribe.
    dying = nullptr;
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(table.GetEntryCount(), 0u);
    EXPECT_EQ(owner->GetSubscriptionCount(), 0);
}

TEST_F(NotificationHandlerTable, DisablerSilencesTheHandlerForItsScopeAndRestoresItsFlags)
{
    table.AddHandler(&TableOwner::OnFirst, sender, u"NID_TEST_DISABLE", 1);
    {
        // For its scope the disabler removes the entry and the subscription. On leaving the scope
        // it restores both with the same member and flags 1, which the checks after the block
        // confirm.
        Disabler disabler(owner->GetTable(), sender, u"NID_TEST_DISABLE");
        EXPECT_FALSE(table.HasHandler(sender, u"NID_TEST_DISABLE"));
        EXPECT_FALSE(sender->IsRegistered(owner));
        sender->Distribute(LNotification::Create(u"NID_TEST_DISABLE"));
        EXPECT_EQ(owner->calls, "");
    }
    TableOwner::Table::Handler member = nullptr;
    int32_t flags = 0;
    EXPECT_EQ(table.GetHandler(sender, u"NID_TEST_DISABLE", member, flags), Orb::S_OK);
    EXPECT_EQ(member, &TableOwner::OnFirst);
    EXPECT_EQ(flags, 1);
    EXPECT_EQ(owner->GetSubscriptionCount(), 1);
}

TEST_F(NotificationHandlerTable, DisablerOverAMissingHandlerThrowsTheFailedResult)
{
    try
    {
        // With no entry for this key the constructor throws. The message carries the printed
        // result code, the disabler's name and the source location.
        Disabler disabler(owner->GetTable(), sender, u"NID_TEST_MISSING");
        FAIL() << "no exception";
    }
    catch (const Orb::Exception<Orb::FailedResultException>& failure)
    {
        const std::string text = failure.what();
        EXPECT_EQ(text.rfind("Failed Result : OrbRESULT = 80004005 : ", 0), 0u) << text;
        EXPECT_NE(text.find("CAutoNotificationDisabler"), std::string::npos) << text;
        EXPECT_NE(text.find(" : OrbFramework/Notification/NotificationHandler : Line "), std::string::npos)
            << text;
    }
    // A disabler that failed to construct leaves the owner with no subscription.
    EXPECT_EQ(owner->GetSubscriptionCount(), 0);
}

} // namespace
