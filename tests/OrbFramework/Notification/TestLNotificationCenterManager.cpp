/*
 * Tests the process-wide manager of named notification centres and the lifetime of a centre. The
 * fixture releases the manager before and after each test, so GetInstance always starts from a new
 * manager and no centre or registration carries over between tests. Recording clients subscribe to
 * centres, notifications are posted, and pumping with Process or ProcessAllCenters delivers them
 * with the centre as sender. Other tests release the manager or a centre's last outside reference
 * and check that clients are detached and their counts go back to zero.
 */
#include "OrbFramework/Notification/LNotificationCenterManager.h"

#include "OrbFramework/Globals/FrameworkGlobals.h"

#include "Support/NotificationTestObjects.h"

#include <gtest/gtest.h>

namespace
{

using Orb::LNotification;
using Orb::LNotificationCenter;
using Orb::LNotificationCenterManager;
using Orb::RCPtr;
using Orb::WString;
using OrbTest::DeliveryLog;
using OrbTest::RecordingClient;

// Each test starts and ends without a manager.
class NotificationCenterManager : public ::testing::Test
{
protected:
    // Releasing here too means the first GetInstance in each test builds a new manager.
    void SetUp() override { LNotificationCenterManager::ReleaseInstance(); }
    void TearDown() override { LNotificationCenterManager::ReleaseInstance(); }
};

TEST_F(NotificationCenterManager, GetInstanceGivesOneManagerUntilItIsReleased)
{
    const auto manager = LNotificationCenterManager::GetInstance();
    // While the instance lives, repeated calls give the same manager.
    EXPECT_EQ(LNotificationCenterManager::GetInstance(), manager);
    LNotificationCenterManager::ReleaseInstance();
    // After the release, the next call makes a different manager.
    EXPECT_NE(LNotificationCenterManager::GetInstance(), manager);
}

TEST_F(NotificationCenterManager, GetCenterFindsOrCreatesByName)
{
    const auto manager = LNotificationCenterManager::GetInstance();
    // An empty name gives no centre, and no centre is created for it.
    EXPECT_FALSE(manager->GetCenter(WString()));
    const auto application = manager->GetCenter(WString(u"application"));
    ASSERT_TRUE(application);
    EXPECT_TRUE(application->GetName() == u"application");
    // A second call with the same name finds the existing centre, so the count stays at 1.
    EXPECT_EQ(manager->GetCenter(WString(u"application")), application);
    EXPECT_EQ(manager->GetCenterCount(), 1u);
    // Names are compared case-sensitively.
    EXPECT_FALSE(manager->FindCenter(WString(u"Application")));
    EXPECT_EQ(manager->FindCenter(WString(u"application")), application);
    // The framework's constant name finds the same centre.
    EXPECT_EQ(Orb::GetApplicationNotificationCenter(), application);
    // GetCenter with the other casing creates a second centre, which brings the count to 2.
    EXPECT_NE(manager->GetCenter(WString(u"Application")), application);
    EXPECT_EQ(manager->GetCenterCount(), 2u);
}

TEST_F(NotificationCenterManager, CentreDeliversWhatWasPostedIntoItWithItselfAsSender)
{
    DeliveryLog log;
    const auto center = Orb::GetApplicationNotificationCenter();
    RCPtr<RecordingClient> client(new RecordingClient("client", &log));
    client->Subscribe(center, u"NID_TEST_CENTER");
    // Post only queues the notification: the log stays empty until the centres are pumped.
    EXPECT_EQ(center->Post(u"NID_TEST_CENTER", nullptr), Orb::S_OK);
    EXPECT_TRUE(log.Get().empty());
    // Pumping delivers the one queued notification and returns false because nothing is left
    // queued.
    EXPECT_FALSE(LNotificationCenterManager::GetInstance()->ProcessAllCenters(false));
    const auto deliveries = log.Get();
    ASSERT_EQ(deliveries.size(), 1u);
    // The sender the client sees is the centre itself, not whoever posted.
    EXPECT_EQ(deliveries[0].sender, static_cast<const Orb::LNotificationDistributor*>(center.Get()));
    client->UnsubscribeAll();
}

TEST_F(NotificationCenterManager, ProcessAllCentersPumpsTheLastCentreFirstAndReportsWhatRemains)
{
    DeliveryLog log;
    const auto manager = LNotificationCenterManager::GetInstance();
    const auto first = manager->GetCenter(WString(u"first"));
    const auto second = manager->GetCenter(WString(u"second"));
    RCPtr<RecordingClient> a(new RecordingClient("first", &log));
    RCPtr<RecordingClient> b(new RecordingClient("second", &log));
    a->Subscribe(first, u"NID_TEST_ALL_CENTERS");
    b->Subscribe(second, u"NID_TEST_ALL_CENTERS");
    bool reposted = false;
    // The first centre's client posts once more while being pumped: that one waits.
    a->SetAction(
        [&](RecordingClient&, const auto&, const auto&)
        {
            // The flag limits the repost to the first call, so the second pump has exactly one
            // notification to deliver.
            if (!reposted)
            {
                reposted = true;
                first->Post(u"NID_TEST_ALL_CENTERS", nullptr);
            }
        });
    first->Post(u"NID_TEST_ALL_CENTERS", nullptr);
    second->Post(u"NID_TEST_ALL_CENTERS", nullptr);
    // In one pass, second's client is served before first's, and the repost made during the pass
    // stays queued, so the call reports true.
    EXPECT_TRUE(manager->ProcessAllCenters(false));
    EXPECT_EQ(log.Clients(), (std::vector<std::string>{"second", "first"}));
    // The second pass delivers the repost, finds nothing left and returns false, which makes three
    // deliveries in all.
    EXPECT_FALSE(manager->ProcessAllCenters(false));
    EXPECT_EQ(log.Clients().size(), 3u);
    a->UnsubscribeAll();
    b->UnsubscribeAll();
}

TEST_F(NotificationCenterManager, ReleasingTheManagerDetachesTheClientsOfItsCentres)
{
    RCPtr<RecordingClient> client(new RecordingClient("client", nullptr));
    client->Subscribe(Orb::GetApplicationNotificationCenter(), u"NID_TEST_RELEASE_MANAGER");
    // Queued but never pumped.
    Orb::GetApplicationNotificationCenter()->Post(u"NID_TEST_RELEASE_MANAGER", nullptr);
    EXPECT_EQ(client->GetSubscriptionCount(), 1);
    // Releasing the manager takes the client off the application centre before the queued
    // notification is delivered.
    LNotificationCenterManager::ReleaseInstance();
    EXPECT_EQ(client->GetSubscriptionCount(), 0);
    // Internal count 0: the registration's reference to the client was given back as well.
    EXPECT_EQ(client->GetInternalReferenceCount(), 0);
    EXPECT_EQ(client->GetReceived(), 0);
}

TEST_F(NotificationCenterManager, CentreHeldElsewhereOutlivesTheManager)
{
    // center keeps an outside reference, so releasing the manager leaves this centre and its
    // registration in place.
    const auto center = Orb::GetApplicationNotificationCenter();
    RCPtr<RecordingClient> client(new RecordingClient("client", nullptr));
    client->Subscribe(center, u"NID_TEST_OUTLIVE");
    LNotificationCenterManager::ReleaseInstance();
    EXPECT_EQ(client->GetSubscriptionCount(), 1);
    center->Post(u"NID_TEST_OUTLIVE", nullptr);
    // The centre can still be pumped directly with no manager.
    center->Process(false);
    EXPECT_EQ(client->GetReceived(), 1);
    // A new manager makes a new "application" centre.
    EXPECT_NE(Orb::GetApplicationNotificationCenter(), center);
    client->UnsubscribeAll();
}

TEST(NotificationCenter, CentreWhoseOutsideReferencesAreGoneDetachesItsClientsAndIsDestroyed)
{
    std::atomic<int> destroyed{0};
    // This pointer is the centre's only outside reference.
    RCPtr<LNotificationCenter> center(new OrbTest::CountedCenter(WString(u"counted"), &destroyed));
    RCPtr<RecordingClient> client(new RecordingClient("client", nullptr));
    client->Subscribe(center, u"NID_TEST_CENTER_GONE");
    client->Subscribe(center, u"NID_TEST_CENTER_GONE_2");
    // The test keeps queued so it can check afterwards that the centre lets go of it.
    RCPtr<LNotification> queued = LNotification::Create(u"NID_TEST_CENTER_GONE");
    center->Post(queued);
    // The receiver is kept past the centre's destruction to check that it can still be called.
    auto receiver = center->GetPostingReceiver();
    // Dropping the only outside reference destroys the centre at once, detaching both
    // registrations and dequeuing the posted notification.
    center = nullptr;
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(client->GetSubscriptionCount(), 0);
    EXPECT_EQ(client->GetInternalReferenceCount(), 0);
    EXPECT_FALSE(queued->IsQueued());
    // Only the test's own reference to queued remains.
    EXPECT_EQ(queued->GetReferenceCount(), 1);
    // The receiver outlives its centre and still answers S_OK, even with a null sender.
    EXPECT_EQ(receiver->ReceiveNotification(nullptr, queued), Orb::S_OK);
}

TEST(NotificationCenter, CentreWithoutClientsIsDestroyedByItsLastRelease)
{
    std::atomic<int> destroyed{0};
    RCPtr<LNotificationCenter> center(new OrbTest::CountedCenter(WString(u"counted"), &destroyed));
    // The self-reference and the posting receiver's are internal.
    EXPECT_EQ(center->GetReferenceCount(), 3);
    EXPECT_EQ(center->GetInternalReferenceCount(), 2);
    // Last outside release: the centre has no clients, so it is destroyed straight away.
    center = nullptr;
    EXPECT_EQ(destroyed, 1);
}

} // namespace
