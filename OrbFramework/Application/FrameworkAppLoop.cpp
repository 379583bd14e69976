// The framework application's idle pump, main loop and exit request.
#include "OrbFramework/Application/FrameworkApp.h"

#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"
#include "OrbFramework/Notification/LNotification.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/Notification/NotificationId.h"

#include <vector>

namespace Orb
{

namespace
{
constexpr uint32_t kIconError = 0x10;
} // namespace

bool LFrameworkApp::OnIdle(bool first)
{
    bool more = LNotificationCenterManager::GetInstance()->ProcessAllCenters(first);
    // Each window is held while it pumps: a window closed from inside its own pump goes only after it.
    // A few windows are held on the stack, so that an idle tick allocates nothing.
    constexpr uint32_t kHeldOnStack = 4;
    const uint32_t count = mRootWindows.GetCount();
    RCPtr<LRootWindow> few[kHeldOnStack];
    std::vector<RCPtr<LRootWindow>> many(count > kHeldOnStack ? count : 0);
    RCPtr<LRootWindow>* windows = count > kHeldOnStack ? many.data() : few;
    for (uint32_t i = 0; i < count; ++i)
        windows[i] = mRootWindows.GetAt(i);
    for (uint32_t i = count; i-- > 0;)
        if (windows[i]->ProcessNotifications(first))
            more = true;
    return more;
}

bool LFrameworkApp::Run()
{
    // What start-up queued for the windows (the program the engine holds, the device's state) is
    // delivered before the first frame, so that the first frame the user sees shows it rather than
    // the controls' placeholders.
    LNotificationCenterManager::GetInstance()->ProcessAllCenters(false);
    if (mRootWindows.GetCount() > 0)
        mRootWindows.GetAt(0)->RedrawNow();
    BeforeMessageLoop();
    OnIdle(true);
    try
    {
        RunMessageLoop();
    }
    catch (...)
    {
        WString text;
        WString caption;
        if (mFrameworkStrings)
        {
            mFrameworkStrings->GetString(u"STARTUP_ERROR", text);
            mFrameworkStrings->GetString(u"STARTUP_ERROR_CAPTION", caption);
        }
        MessageBox(text, caption, kIconError);
        if (const RCPtr<LNotificationCenter> center = GetApplicationNotificationCenter())
            center->Post(ConstRCPtr<LNotification>(LNotification::Create(u"NID_APP_EXIT_REQ")));
    }
    return OnIdle(true);
}

int32_t LFrameworkApp::ReceiveNotification(const RCPtr<LNotificationDistributor>&,
                                           const RCPtr<LNotification>& notification)
{
    if (!notification)
        return S_OK;
    if (GetNIDName(notification->GetId()) != WString(u"NID_APP_EXIT_REQ"))
        return S_OK;
    mExitRequested = true;
    // The main window stays: the application closes it and ends the loop.
    for (uint32_t i = mRootWindows.GetCount(); i-- > 1;)
        mRootWindows.GetAt(i)->Close(0);
    return S_OK;
}

} // namespace Orb
