#include "OrbFramework/Globals/FrameworkGlobals.h"

#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/Notification/LNotificationClient.h"
#include "OrbFramework/Utilities/Threads/Mutex.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

using Orb::GetUICursorName;
using Orb::UICursorName;
using Orb::WString;

std::u16string Text(const WString& text)
{
    return std::u16string(text.GetData(), text.GetLength());
}

TEST(FrameworkGlobals, CursorNameConstantsInTheirOrder)
{
    const char16_t* expected[] = {
        u"UI_CURSOR_APP_STARTING", u"UI_CURSOR_ARROW",     u"UI_CURSOR_IBEAM",     u"UI_CURSOR_WAIT",
        u"UI_CURSOR_CROSS",        u"UI_CURSOR_UP_ARROW",  u"UI_CURSOR_SIZE_ALL",  u"UI_CURSOR_SIZE_NWSE",
        u"UI_CURSOR_SIZE_NESW",    u"UI_CURSOR_SIZE_WE",   u"UI_CURSOR_SIZE_NS",   u"UI_CURSOR_HAND",
        u"UI_CURSOR_HELP",         u"UI_CURSOR_NO_DROP",   u"UI_CURSOR_DROP_MOVE", u"UI_CURSOR_DROP_COPY",
        u"UI_CURSOR_SPLIT_V",      u"UI_CURSOR_SPLIT_H",   u"UI_CURSOR_ROTATE",    u"UI_CURSOR_MAG",
        u"UI_CURSOR_MAG_PLUS",     u"UI_CURSOR_MAG_MINUS", u"UI_CURSOR_ARROW"};
    ASSERT_EQ(std::size(expected), size_t(UICursorName::Count));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(Text(GetUICursorName(UICursorName(i))), expected[i]) << i;
}

TEST(FrameworkGlobals, EachConstantHasStorageOfItsOwnThatCopiesShare)
{
    const WString& arrow = GetUICursorName(UICursorName::Arrow);
    const WString& defaultName = GetUICursorName(UICursorName::Default);
    // Equal texts, told apart by identity.
    EXPECT_TRUE(arrow == defaultName);
    EXPECT_NE(arrow.GetData(), defaultName.GetData());
    const WString copy = GetUICursorName(UICursorName::DropMove);
    EXPECT_EQ(copy.GetData(), GetUICursorName(UICursorName::DropMove).GetData());
    // A freshly built string of the same text is not the constant.
    const WString fresh(u"UI_CURSOR_DROP_MOVE");
    EXPECT_TRUE(fresh == copy);
    EXPECT_NE(fresh.GetData(), copy.GetData());
    for (size_t i = 0; i < size_t(UICursorName::Count); ++i)
    {
        for (size_t j = i + 1; j < size_t(UICursorName::Count); ++j)
            EXPECT_NE(GetUICursorName(UICursorName(i)).GetData(), GetUICursorName(UICursorName(j)).GetData());
    }
}

TEST(FrameworkGlobals, OtherConstantStrings)
{
    EXPECT_EQ(Text(Orb::GetApplicationCenterName()), u"application");
    EXPECT_EQ(Text(Orb::GetWordSeparator()), u" ");
    EXPECT_EQ(Text(Orb::GetLineSeparator()), u"\n");
}

TEST(FrameworkGlobals, TheTwoNotificationLocksAreDistinctAndReentrant)
{
    Orb::Mutex& idTable = Orb::GetNIDTableLock();
    Orb::Mutex& queue = Orb::GetNotificationQueueLock();
    EXPECT_NE(&idTable, &queue);
    EXPECT_EQ(&idTable, &Orb::GetNIDTableLock());
    Orb::MutexLock outer(idTable);
    Orb::MutexLock inner(idTable);
    Orb::MutexLock other(queue);
    // Interning takes the id-table lock again on this thread.
    EXPECT_NE(Orb::InternNID(u"NID_TEST_REENTRANT"), nullptr);
}

// A client whose destructor counts, for the exit scenarios below.
class ExitClient : public Orb::LNotificationClient
{
public:
    explicit ExitClient(int* destroyed) : mDestroyed(destroyed) {}
    ~ExitClient() override { ++*mDestroyed; }

private:
    int* mDestroyed;
};

// Static objects of the program die after main; some of them still release notifications and centres.
struct ApplicationLikeStatic
{
    ~ApplicationLikeStatic()
    {
        // What the framework application's destructor does at the end of the program.
        client = nullptr;
        Orb::LNotificationCenterManager::ReleaseInstance();
        Orb::LNotification::SetPoolingEnabled(false);
    }
    Orb::RCPtr<Orb::LNotificationClient> client;
};

TEST(FrameworkGlobalsExit, ProgramEndsCleanlyWithNotificationsQueuedAndPoolingOn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static int destroyed = 0;
            static ApplicationLikeStatic application;
            Orb::LNotification::SetPoolingEnabled(true);
            application.client = new ExitClient(&destroyed);
            const auto center = Orb::GetApplicationNotificationCenter();
            application.client->Subscribe(center, u"NID_TEST_EXIT");
            // A distributor that only the registration holds, and queued notifications nobody pumps.
            application.client->Subscribe(
                Orb::RCPtr<Orb::LNotificationDistributor>(new Orb::LNotificationDistributor()),
                u"NID_TEST_EXIT");
            for (int i = 0; i < 5; ++i)
                center->Post(u"NID_TEST_EXIT", nullptr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Everything torn down is still usable afterwards, without pooling: as for an object released by a
// static destructor that runs after the teardown.
int UseAfterTeardown()
{
    int destroyed = 0;
    Orb::LNotification::SetPoolingEnabled(true);
    Orb::RCPtr<Orb::LNotificationClient> client(new ExitClient(&destroyed));
    client->Subscribe(Orb::GetApplicationNotificationCenter(), u"NID_TEST_TEARDOWN");
    Orb::GetApplicationNotificationCenter()->Post(u"NID_TEST_TEARDOWN", nullptr);
    Orb::RCPtr<Orb::LNotificationDistributor> plain(new Orb::LNotificationDistributor());
    client->Subscribe(plain, u"NID_TEST_TEARDOWN");
    plain = nullptr;

    Orb::FrameworkGlobals::TearDown();
    if (!Orb::FrameworkGlobals::IsTornDown())
        return 10;
    // The centre (held by the manager only) asked the client to leave; its queued notification went
    // back to the pool before the pool was emptied.
    if (client->GetSubscriptionCount() != 1 || client->GetDistributorCount() != 1)
        return 11;
    if (Orb::LNotification::IsPoolingEnabled() || Orb::LNotification::GetPooledCount() != 0)
        return 12;
    // The plain distributor lives on through its registration and goes with it.
    if (client->UnsubscribeAll() != 1)
        return 13;
    // Notifications, ids and centres still work.
    Orb::RCPtr<Orb::LNotification> notification = Orb::LNotification::Create(u"NID_TEST_TEARDOWN");
    if (!notification || notification->GetId() != Orb::InternNID(u"NID_TEST_TEARDOWN"))
        return 14;
    const auto center = Orb::GetApplicationNotificationCenter();
    client->Subscribe(center, u"NID_TEST_TEARDOWN");
    center->Post(notification);
    center->Process(false);
    notification = nullptr;
    if (Orb::LNotification::GetPooledCount() != 0)
        return 15;
    // Its last outside reference: it leaves the centre and is destroyed.
    client = nullptr;
    Orb::LNotificationCenterManager::ReleaseInstance();
    return destroyed == 1 ? 0 : 16;
}

TEST(FrameworkGlobalsExit, TeardownReleasesInOrderAndLeavesEverythingUsable)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(UseAfterTeardown()), ::testing::ExitedWithCode(0), "");
}

} // namespace
