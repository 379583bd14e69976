/*
 * Checks how notifications are created and pooled. Each test holds a PoolingGuard, so pooling is
 * set for the test and switched off again when the test ends. The parameterised suite runs the
 * creation rules once with pooling off and once with it on. The pool tests turn pooling on and use
 * GetPooledCount and object addresses to see three things: when a release puts a notification
 * back, which object Create hands out next, and when the pool is emptied.
 */
#include "OrbFramework/Notification/LNotification.h"

#include "Support/NotificationTestObjects.h"

#include <gtest/gtest.h>

namespace
{

using Orb::LNotification;
using Orb::RCPtr;
using OrbTest::CountedParameter;
using OrbTest::PoolingGuard;

// The parameter says whether pooling is on; the instantiation below runs every test with false and
// with true.
class NotificationCreation : public ::testing::TestWithParam<bool>
{
};

// An empty name gives no notification in both modes: a pooled notification would otherwise come back
// with the id of its previous use.
TEST_P(NotificationCreation, NullOrEmptyNameGivesNoNotification)
{
    PoolingGuard pooling(GetParam());
    if (GetParam())
    {
        // A pooled notification with an id of its own, which must not be handed out for an empty name.
        LNotification::Create(u"NID_TEST_PREVIOUS_USE");
        // The temporary was released at once, so its last release put it into the pool.
        ASSERT_EQ(LNotification::GetPooledCount(), 1u);
    }
    // An empty string and a null name both give an empty pointer, and neither takes the pooled
    // object.
    EXPECT_FALSE(LNotification::Create(u""));
    EXPECT_FALSE(LNotification::Create(nullptr));
    // out starts non-empty so that the failed Create below can be seen to clear it.
    RCPtr<LNotification> out = LNotification::Create(u"NID_TEST_STALE");
    // The out-parameter form reports E_INVALIDARG and also resets out, which releases the
    // NID_TEST_STALE notification.
    EXPECT_EQ(LNotification::Create(out, u""), Orb::E_INVALIDARG);
    EXPECT_FALSE(out);
    if (GetParam())
    {
        // The count is 1 again because the NID_TEST_STALE Create took the pooled object and
        // clearing out gave it back, so none of the failing calls used up the pool.
        EXPECT_EQ(LNotification::GetPooledCount(), 1u);
    }
}

TEST_P(NotificationCreation, CarriesTheInternedIdAndTheParameter)
{
    PoolingGuard pooling(GetParam());
    std::atomic<int> destroyed{0};
    // The parameter's only reference at first is this pointer.
    RCPtr<CountedParameter> parameter(new CountedParameter(&destroyed, 7));
    RCPtr<LNotification> notification;
    ASSERT_EQ(LNotification::Create(notification, u"NID_TEST_CARRY", parameter), Orb::S_OK);
    EXPECT_EQ(notification->GetId(), Orb::InternNID(u"NID_TEST_CARRY"));
    EXPECT_EQ(notification->GetParameter().Get(), static_cast<Orb::LRefCountedObject*>(parameter.Get()));
    EXPECT_FALSE(notification->IsQueued());
    // 2 = the test's pointer plus the reference the notification holds.
    EXPECT_EQ(parameter->GetReferenceCount(), 2);
    notification = nullptr;
    // Released with the notification, pooled or not.
    EXPECT_EQ(parameter->GetReferenceCount(), 1);
    // One reference is still held by the test, so the parameter must not be destroyed.
    EXPECT_EQ(destroyed, 0);
}

// The name generator gives each instance a PoolingOff or PoolingOn suffix.
INSTANTIATE_TEST_SUITE_P(PoolingOffAndOn, NotificationCreation, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "PoolingOn" : "PoolingOff"; });

TEST(NotificationPool, LastReleasePutsTheNotificationBackWithoutItsParameter)
{
    PoolingGuard pooling(true);
    std::atomic<int> destroyed{0};
    // The notification holds the only reference to this parameter, so releasing the notification
    // decides whether the parameter is destroyed.
    RCPtr<LNotification> notification =
        LNotification::Create(u"NID_TEST_POOL", RCPtr<CountedParameter>(new CountedParameter(&destroyed)));
    const LNotification* address = notification.Get();
    notification = nullptr;
    // destroyed is 1: the object went into the pool, but its parameter was let go.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(LNotification::GetPooledCount(), 1u);

    std::atomic<int> secondDestroyed{0};
    RCPtr<CountedParameter> secondParameter(new CountedParameter(&secondDestroyed));
    RCPtr<LNotification> reused = LNotification::Create(u"NID_TEST_POOL_REUSED", secondParameter);
    // The same address comes back, now with the new id, the new parameter and a reference count
    // started again at 1, and the pool is empty.
    EXPECT_EQ(reused.Get(), address);
    EXPECT_EQ(reused->GetId(), Orb::InternNID(u"NID_TEST_POOL_REUSED"));
    EXPECT_EQ(reused->GetParameter().Get(), static_cast<Orb::LRefCountedObject*>(secondParameter.Get()));
    EXPECT_EQ(reused->GetReferenceCount(), 1);
    EXPECT_EQ(LNotification::GetPooledCount(), 0u);
}

TEST(NotificationPool, PutBacksAreReusedInReverseOrder)
{
    PoolingGuard pooling(true);
    RCPtr<LNotification> first = LNotification::Create(u"NID_TEST_ORDER");
    RCPtr<LNotification> second = LNotification::Create(u"NID_TEST_ORDER");
    const LNotification* firstAddress = first.Get();
    const LNotification* secondAddress = second.Get();
    // Released first and then second, so second ends up on top of the pool.
    first = nullptr;
    second = nullptr;
    // The temporary takes secondAddress and is released straight back on top, so the next two
    // Creates still get second and then first.
    EXPECT_EQ(LNotification::Create(u"NID_TEST_ORDER").Get(), secondAddress);
    // The one just made went back on top of the pool, above the first.
    RCPtr<LNotification> a = LNotification::Create(u"NID_TEST_ORDER");
    RCPtr<LNotification> b = LNotification::Create(u"NID_TEST_ORDER");
    EXPECT_EQ(a.Get(), secondAddress);
    EXPECT_EQ(b.Get(), firstAddress);
}

TEST(NotificationPool, ASharedNotificationIsNotPutBackUntilItsLastRelease)
{
    PoolingGuard pooling(true);
    RCPtr<LNotification> notification = LNotification::Create(u"NID_TEST_SHARED");
    RCPtr<LNotification> other = notification;
    // other still holds a reference, so nothing goes into the pool yet.
    notification = nullptr;
    EXPECT_EQ(LNotification::GetPooledCount(), 0u);
    other = nullptr;
    EXPECT_EQ(LNotification::GetPooledCount(), 1u);
}

TEST(NotificationPool, SwitchingOffEmptiesThePoolAndLaterReleasesDestroy)
{
    PoolingGuard pooling(true);
    // Each temporary goes back to the pool as soon as it is made, so at least one object is pooled
    // before pooling is switched off.
    LNotification::Create(u"NID_TEST_OFF");
    LNotification::Create(u"NID_TEST_OFF");
    ASSERT_GE(LNotification::GetPooledCount(), 1u);
    LNotification::SetPoolingEnabled(false);
    EXPECT_EQ(LNotification::GetPooledCount(), 0u);
    EXPECT_FALSE(LNotification::IsPoolingEnabled());

    std::atomic<int> destroyed{0};
    // With pooling off, the release destroys the notification and so its parameter: destroyed is 1
    // and nothing is pooled.
    LNotification::Create(u"NID_TEST_OFF", RCPtr<CountedParameter>(new CountedParameter(&destroyed)));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(LNotification::GetPooledCount(), 0u);

    // On again: an empty pool, filled only by what is released from now on.
    LNotification::SetPoolingEnabled(true);
    EXPECT_EQ(LNotification::GetPooledCount(), 0u);
    // The released temporary is the first thing in the fresh pool.
    LNotification::Create(u"NID_TEST_OFF");
    EXPECT_EQ(LNotification::GetPooledCount(), 1u);
}

} // namespace
