/*
 * Tests LGlobalHotKeyManager, which loads hot keys from a string table under a prefix and, on
 * OnKey, sends the bound notification to the receiver it was built with. A receiver that records
 * notification names stands in for the application. A queue's posting receiver shows that delivery
 * then waits in the queue.
 */
#include "OrbFramework/System/Keys/LGlobalHotKeyManager.h"

#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"
#include "OrbFramework/Notification/LNotificationDistributor.h"
#include "OrbFramework/Notification/LNotificationQueue.h"
#include "OrbFramework/Notification/LNotificationReceiver.h"
#include "OrbFramework/System/Keys/KeyNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orb
{
namespace
{

class RecordingReceiver : public LNotificationReceiver
{
public:
    int32_t ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                const RCPtr<LNotification>& notification) override
    {
        received.push_back(GetNIDName(notification->GetId()).ToUTF8().GetData());
        sawSender = sawSender || sender;
        return 0;
    }
    int32_t Unsubscribe(const RCPtr<LNotificationDistributor>&, const char16_t*) override { return 0; }

    // Names of the notifications received, in order of arrival.
    std::vector<std::string> received;
    // Stays true once any call has come with a non-null sender.
    bool sawSender = false;
};

RCPtr<LStringTable> TableWith(const char16_t* id, const char16_t* text)
{
    RCPtr<LStringTable> table(new LStringTable);
    table->SetString(id, WString(text));
    return table;
}

TEST(LGlobalHotKeyManager, BoundKeyDeliversItsNotificationToTheReceiver)
{
    RCPtr<RecordingReceiver> receiver(new RecordingReceiver);
    RCPtr<LGlobalHotKeyManager> manager(new LGlobalHotKeyManager(receiver));
    ASSERT_EQ(
        manager->LoadFromStringTable(TableWith(u"GHK.NID_EDIT_DELETE_REQ", u"VKEY_DELETE"), WString(u"GHK")),
        0);

    // OnKey returns 0 for a key it handled and 1 for a key it passes on. The release of Delete and
    // the unbound key 47 are both passed on.
    EXPECT_EQ(manager->OnKey(KeyCode(46, true, 0, 0)), 0);
    EXPECT_EQ(manager->OnKey(KeyCode(46, false, 1, 0)), 1);
    EXPECT_EQ(manager->OnKey(KeyCode(47, true, 0, 0)), 1);
    EXPECT_EQ(receiver->received, std::vector<std::string>{"NID_EDIT_DELETE_REQ"});
    // The manager sends with a null sender.
    EXPECT_FALSE(receiver->sawSender);
}

TEST(LGlobalHotKeyManager, BoundToAQueueABoundKeyWaitsForTheNextPump)
{
    RCPtr<LNotificationQueue> queue(new LNotificationQueue);
    ASSERT_EQ(queue->AttachDistributor(RCPtr<LNotificationDistributor>(new LNotificationDistributor)), 0);
    {
        // The manager lives in its own scope, so it is released before the queue shuts down.
        RCPtr<LGlobalHotKeyManager> manager(new LGlobalHotKeyManager(queue->GetPostingReceiver()));
        manager->LoadFromStringTable(TableWith(u"GHK.NID_EDIT_DELETE_REQ", u"VKEY_DELETE"), WString(u"GHK"));
        EXPECT_EQ(manager->OnKey(KeyCode(46, true, 0, 0)), 0);
        // The notification sits in the queue instead of reaching a receiver at once.
        EXPECT_EQ(queue->GetCount(), 1);
    }
    queue->Shutdown();
}

TEST(LGlobalHotKeyManager, WithoutReceiverABoundKeyIsSwallowed)
{
    RCPtr<LGlobalHotKeyManager> manager(new LGlobalHotKeyManager(nullptr));
    manager->LoadFromStringTable(TableWith(u"GHK.NID_EDIT_DELETE_REQ", u"VKEY_DELETE"), WString(u"GHK"));
    // With no receiver, a bound key still counts as handled and the notification is dropped.
    EXPECT_EQ(manager->OnKey(KeyCode(46, true, 0, 0)), 0);
}

TEST(LGlobalHotKeyManager, FirstKeyCodeOrNoKeyForShortcutTexts)
{
    RCPtr<LGlobalHotKeyManager> manager(new LGlobalHotKeyManager(nullptr));
    manager->LoadFromStringTable(TableWith(u"GHK_WIN.NID_EDIT_COPY_REQ", u"Ctrl+VKEY_C"),
                                 WString(u"GHK_WIN"));
    EXPECT_TRUE(manager->HasHotKey(WString(u"NID_EDIT_COPY_REQ")));
    EXPECT_EQ(KeyCombinationToString(manager->GetFirstKeyCode(WString(u"NID_EDIT_COPY_REQ")).GetKeyWord())
                  .ToUTF8()
                  .GetData(),
              std::string("Ctrl+C"));

    // An unbound notification yields a code with only NoKeyBit set and no sides, which prints as
    // the empty text.
    const KeyCode none = manager->GetFirstKeyCode(WString(u"NID_EDIT_PASTE_REQ"));
    EXPECT_EQ(none.GetKeyWord(), KeyCode::NoKeyBit);
    EXPECT_EQ(none.GetSideSet(), 0u);
    EXPECT_TRUE(KeyCombinationToString(none.GetKeyWord()).IsEmpty());
    EXPECT_FALSE(manager->HasHotKey(WString(u"NID_EDIT_PASTE_REQ")));
}

} // namespace
} // namespace Orb
