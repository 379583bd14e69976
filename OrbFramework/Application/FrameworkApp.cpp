// The framework application: construction, start-up, skins, root windows, pointer and status text.
#include "OrbFramework/Application/FrameworkApp.h"

#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/ControlBase/Control/LControl.h"
#include "OrbFramework/ControlBase/Control/StatusBarControl.h"
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"
#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"
#include "OrbFramework/Notification/LNotification.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/Renderer/FontRenderer/LFontFileInfo.h"
#include "OrbFramework/System/ClipBoard/LClipboard.h"
#include "OrbFramework/System/Keys/LGlobalHotKeyManager.h"
#include "OrbFramework/System/Settings/LIniFileManager.h"
#include "OrbFramework/Utilities/Graphics/LFont.h"
#include "OrbFramework/objectbase/Exception.h"

#include <exception>

namespace Orb
{

namespace
{
// The application object; one per process, UI thread only.
LFrameworkApp* gApplication = nullptr;

// The virtual keys of the mouse buttons.
constexpr int32_t kVirtualKeyLeftButton = 0x01;
constexpr int32_t kVirtualKeyRightButton = 0x02;
constexpr int32_t kVirtualKeyMiddleButton = 0x04;

// The font file table's default face: the running application's system font, asked each time it is
// needed; empty (the table then takes its own) when there is no application or it has no font.
WString ApplicationDefaultFace()
{
    // The face is returned only when GetSystemFont succeeds. Size and style are read only to
    // satisfy the call and are then dropped. A failure, like a missing application, gives an empty
    // string.
    LFrameworkApp* app = GetApplication();
    WString face;
    float size = 0.0f;
    int32_t style = 0;
    if (app == nullptr || app->GetSystemFont(face, size, style) < 0)
        return WString();
    return face;
}
} // namespace

LFrameworkApp* GetApplication()
{
    return gApplication;
}

LFrameworkApp::LFrameworkApp(const RCPtr<LControlFactory>& factory,
                             const RCPtr<LStringTable>& frameworkStrings, const NString& commandLine)
    : mControlFactory(factory), mCommandLine(commandLine), mFrameworkStrings(frameworkStrings)
{
    // The object is registered both as the file-level application and as the interface-level one
    // before anything below runs. From here on, code reached through GetApplication or
    // GetFrameworkApp sees this object.
    gApplication = this;
    SetFrameworkApp(this);
    // Hot keys of the whole application post into the application centre, delivered at the next idle.
    const RCPtr<LNotificationCenter> center = GetApplicationNotificationCenter();
    // Without an application notification centre, the hot-key manager gets a null receiver.
    // Otherwise it posts to the centre's posting receiver, and OnIdle delivers the hot keys when
    // it pumps the centres.
    mHotKeys = RCPtr<LGlobalHotKeyManager>(new LGlobalHotKeyManager(
        center ? RCPtr<LNotificationReceiver>(center->GetPostingReceiver()) : nullptr));
    // The clipboard service, one per application (one left by an application that never shut down
    // goes); the start-up connects it to the edit requests.
    if (LClipboard* previous = GetClipboard())
        previous->UnsubscribeAll();
    // The new clipboard is not connected to the edit requests until RunApplicationStartup calls
    // Initialize.
    SetClipboard(LClipboard::Create());
    // The application string table is taken from the factory once, here. A null factory leaves the
    // table null, and start-up then skips loading hot keys.
    if (mControlFactory)
        mApplicationStrings = mControlFactory->GetApplicationStringTable();
    // This object becomes the renderers' measurement source, alerts and clock. The destructor
    // undoes each of these registrations.
    SetMeasurementRendererSource(this);
    SetRendererAlerts(this);
    SetRendererClock(this);
}

LFrameworkApp::~LFrameworkApp()
{
    // The clock and the alerts are cleared only while they still point at this object, so
    // destroying another object leaves a newer registration in place.
    if (GetRendererClock() == this)
        SetRendererClock(nullptr);
    if (GetRendererAlerts() == this)
        SetRendererAlerts(nullptr);
    // The default-face provider, like the global pointer below, is reset only when this object is
    // the current application.
    if (gApplication == this)
        LFontFileInfo::SetDefaultFaceProvider(nullptr);
    SetMeasurementRendererSource(nullptr);
    UnsubscribeAll();
    LNotificationCenterManager::ReleaseInstance();
    // Pooling, switched on by RunApplicationStartup, is switched off only after the notification
    // centres are released.
    LNotification::SetPoolingEnabled(false);
    if (gApplication == this)
        gApplication = nullptr;
    if (GetFrameworkApp() == this)
        SetFrameworkApp(nullptr);
}

WString LFrameworkApp::GetFrameworkString(const WString& id)
{
    WString text;
    if (mFrameworkStrings)
        mFrameworkStrings->GetString(id.GetData(), text);
    return text;
}

int32_t LFrameworkApp::HandleCommandLineBeforeStartup(const WString&)
{
    return S_OK;
}

int32_t LFrameworkApp::HandleCommandLineAfterStartup(const WString&)
{
    return S_OK;
}

int32_t LFrameworkApp::HandleForwardedCommandLine(const WString&)
{
    return S_OK;
}

// Order matters here: pooling and the face provider are set, then every Framework class is
// registered, then hot keys are loaded, the clipboard is initialised and only then is a skin
// applied. Any std::exception on the way becomes E_FAIL, while exceptions of other types
// propagate.
int32_t LFrameworkApp::RunApplicationStartup()
{
    try
    {
        LNotification::SetPoolingEnabled(true);
        // Fonts of a family that no font file holds are drawn with the application's system font.
        LFontFileInfo::SetDefaultFaceProvider(ApplicationDefaultFace);
        RegisterFrameworkControlClasses(*mControlFactory);
        if (mApplicationStrings)
            mHotKeys->LoadFromStringTable(mApplicationStrings, u"GHK");
        LClipboard* clipboard = GetClipboard();
        // A missing clipboard counts as a failed initialisation.
        const int32_t clipboardReady = clipboard ? clipboard->Initialize() : E_FAIL;
        // Without its edit handlers the program would run with cut, copy, paste and delete dead: the
        // start fails (the service has taken back what it had registered).
        if (clipboardReady < 0)
            return E_FAIL;
        // A stored index beyond the last skin selects the last; a negative one (the settings file is
        // the user's to edit) the first; a skin document without skins has nothing to start with.
        const int32_t index = mControlFactory->ClampSkinIndex(GetCurrentSkinIndex());
        // With skins 0 to 2, a stored 5 is applied as 2 and a stored -3 as 0.
        if (index < 0)
            return E_FAIL;
        SetSkin(index);
        return S_OK;
    }
    catch (const std::exception&)
    {
        return E_FAIL;
    }
}

int32_t LFrameworkApp::RunApplicationShutdown()
{
    // Only the factory, hot keys, status bar and clipboard are let go. Root windows, string tables
    // and the default font stay until the object is destroyed.
    mControlFactory.Reset();
    mHotKeys.Reset();
    mStatusBar.Reset();
    if (LClipboard* clipboard = GetClipboard())
        clipboard->UnsubscribeAll();
    SetClipboard(nullptr);
    return S_OK;
}

int32_t LFrameworkApp::GetCurrentSkinIndex()
{
    const int32_t handle = GetSettingsFile(kUserSettings);
    // Without a user settings file (handle 0), or when the key is absent, the first skin, index 0,
    // is used.
    if (handle == 0)
        return 0;
    int32_t value = 0;
    if (IIniFileManager* ini = GetIniFileManager())
        ini->GetIniValueInt(handle, u"CurrentSkinIndex", 0, value);
    return value;
}

int32_t LFrameworkApp::SetSkin(int32_t skinIndex)
{
    // Face, size and style start as the system font and are then handed to GetSkinFont, so any
    // value it leaves unchanged stays the system value. A failed system-font query throws before
    // the skin changes, and a refused index returns before any window is touched.
    WString face;
    float size = 0.0f;
    int32_t style = 0;
    if (const int32_t result = GetSystemFont(face, size, style); result < 0)
        ORB_THROW_FAILED_RESULT(result);
    if (mControlFactory->SetCurrentSkinIndex(skinIndex) < 0)
        return E_INVALIDARG;
    mControlFactory->GetSkinFont(face, size, style);
    mDefaultFont = LFont::Get(face, size, style);

    for (uint32_t i = 0; i < mRootWindows.GetCount(); ++i)
    {
        const RCPtr<LRootWindow> window = mRootWindows.GetAt(i);
        // A WaitCursor scope for each window shows the wait cursor and status text while that
        // window's controls are rebuilt, and restores both at the end of the iteration.
        WaitCursor wait(u"Loading Skin...");
        IWindowOSServices* os = window->GetOSServices();
        // An active window's focused control gets a kill-focus before its descriptor is reapplied
        // and a set-focus after it.
        const bool wasActive = os && os->IsActive();
        if (wasActive)
            window->OnKillFocus();
        if (const RCPtr<LControl> root = window->GetRootControl())
            mControlFactory->ReapplyDescriptor(root);
        const RectI client = window->GetClientRect();
        // The whole client area, from 0,0 with the client width and height, is invalidated so the
        // window repaints in the new skin.
        window->InvalidateRect(RectI(0, 0, client.width, client.height));
        if (wasActive)
            window->OnSetFocus();
    }

    // The index is saved as passed, not re-clamped, and only after every window has been updated
    // and only when a user settings file exists.
    if (const int32_t handle = GetSettingsFile(kUserSettings); handle != 0)
        if (LIniFileManager* ini = GetApplicationIniFileManager())
            ini->SetIniValueInt(handle, u"CurrentSkinIndex", skinIndex);
    return S_OK;
}

void LFrameworkApp::RunDialogOverActiveWindow(const std::function<void(const std::function<bool()>&)>& dialog)
{
    // The callback repaints every root window at once and always answers true, so this form never
    // asks the dialog to end early. Null list entries are skipped.
    dialog(
        [this]
        {
            for (uint32_t i = 0; i < mRootWindows.GetCount(); ++i)
                if (IWindowOSServices* os =
                        mRootWindows.GetAt(i) ? mRootWindows.GetAt(i)->GetOSServices() : nullptr)
                    os->RedrawNow();
            return true;
        });
}

int32_t LFrameworkApp::AddRootWindow(const RCPtr<LRootWindow>& rootWindow)
{
    // A window already in the list keeps its index and is not added twice. A new one is appended,
    // so with two windows listed it gets index 2.
    const int32_t index = IndexOfRootWindow(rootWindow.Get());
    if (index >= 0)
        return index;
    const uint32_t count = mRootWindows.GetCount();
    mRootWindows.InsertAt(count, rootWindow);
    return int32_t(count);
}

int32_t LFrameworkApp::RemoveRootWindow(const RCPtr<LRootWindow>& rootWindow)
{
    const int32_t index = IndexOfRootWindow(rootWindow.Get());
    // An unlisted window gives -1 unchanged. Otherwise the result is the array's Remove result.
    if (index < 0)
        return index;
    return mRootWindows.Remove(uint32_t(index), 1);
}

int32_t LFrameworkApp::IndexOfRootWindow(const LRootWindow* rootWindow) const
{
    // Testing i-- > 0 visits count-1 down to 0 without the unsigned index wrapping below zero, and
    // an empty list runs no iteration.
    for (uint32_t i = mRootWindows.GetCount(); i-- > 0;)
        if (mRootWindows.GetAt(i).Get() == rootWindow)
            return int32_t(i);
    return -1;
}

RCPtr<IRootWindowServices> LFrameworkApp::GetRootWindow(uint32_t index)
{
    if (index >= mRootWindows.GetCount())
        return nullptr;
    return RCPtr<IRootWindowServices>(mRootWindows.GetAt(index).Get());
}

RCPtr<LRootWindow> LFrameworkApp::GetActiveLRootWindow()
{
    for (uint32_t i = mRootWindows.GetCount(); i-- > 0;)
    {
        const RCPtr<LRootWindow> window = mRootWindows.GetAt(i);
        // Windows without OS services are skipped. When several report active, the highest index
        // wins.
        if (IWindowOSServices* os = window->GetOSServices(); os && os->IsActive())
            return window;
    }
    return nullptr;
}

RCPtr<IRootWindowServices> LFrameworkApp::GetActiveRootWindow()
{
    return RCPtr<IRootWindowServices>(GetActiveLRootWindow().Get());
}

RCPtr<LMeasurementRenderer> LFrameworkApp::GetMeasurementRenderer()
{
    // Measurements use the first root window's renderer. With no window there is no measurement
    // renderer.
    if (mRootWindows.GetCount() == 0)
        return nullptr;
    return RCPtr<LMeasurementRenderer>(mRootWindows.GetAt(0)->GetRenderer().Get());
}

IIniFileManager* LFrameworkApp::GetIniFileManager()
{
    return GetApplicationIniFileManager();
}

PointI LFrameworkApp::GetCursorPos()
{
    if (const RCPtr<LRootWindow> active = GetActiveLRootWindow())
    {
        PointI screen;
        // The active window gives its pointer in client coordinates, which are converted to screen
        // ones. With no active window, the system position is asked for.
        active->GetOSServices()->ClientToScreen(screen, active->GetCursorPos());
        return screen;
    }
    return GetSystemCursorPos();
}

uint32_t LFrameworkApp::GetMouseButtons()
{
    if (const RCPtr<LRootWindow> active = GetActiveLRootWindow())
        return active->GetMouseButtons();
    uint32_t buttons = 0;
    bool down = false;
    bool toggled = false;
    // The key states are mapped to the interface bits: left to 1, middle to 2, right to 4. A
    // failed query counts as button up.
    if (GetKeyState(kVirtualKeyLeftButton, down, toggled) >= 0 && down)
        buttons |= 1;
    if (GetKeyState(kVirtualKeyMiddleButton, down, toggled) >= 0 && down)
        buttons |= 2;
    if (GetKeyState(kVirtualKeyRightButton, down, toggled) >= 0 && down)
        buttons |= 4;
    return buttons;
}

RCPtr<LControl> LFrameworkApp::GetStatusBar()
{
    return mStatusBar;
}

int32_t LFrameworkApp::SetStatusBar(const RCPtr<LControl>& statusBar)
{
    // This check keeps mStatusBar either null or a control that implements IStatusBarControl.
    if (statusBar && dynamic_cast<IStatusBarControl*>(statusBar.Get()) == nullptr)
        return E_INVALIDARG;
    mStatusBar = statusBar;
    return S_OK;
}

int32_t LFrameworkApp::SetStatusText(const WString& text, bool immediate)
{
    const RCPtr<LControl> statusBar = GetStatusBar();
    auto* bar = dynamic_cast<IStatusBarControl*>(statusBar.Get());
    // A status bar alone is not enough: with no root window the call fails with E_FAIL.
    if (mRootWindows.GetCount() == 0 || bar == nullptr)
        return E_FAIL;
    return immediate ? bar->SetTextNow(text) : bar->PostText(text);
}

int32_t LFrameworkApp::RefreshStatusText(bool immediate)
{
    const RCPtr<LControl> statusBar = GetStatusBar();
    const auto* bar = dynamic_cast<const IStatusBarControl*>(statusBar.Get());
    if (bar == nullptr)
        return E_FAIL;
    // The default text goes through SetStatusText, so the same no-window rule applies.
    return SetStatusText(bar->GetDefaultText(), immediate);
}

WaitCursor::WaitCursor(const WString& statusText)
{
    LFrameworkApp* app = GetApplication();
    if (!app)
        return;
    // The wait cursor goes on the active root window, else on the first. With no window, only the
    // status text is tried. OnIdle(true) then delivers queued notifications before the long
    // operation takes the thread.
    mRootWindow = app->GetActiveLRootWindow();
    if (!mRootWindow && app->GetRootWindowCount() > 0)
        mRootWindow = app->GetRootWindows().GetAt(0);
    if (mRootWindow)
        mPreviousCursor = mRootWindow->SetCursor(GetUICursor(UICursorName::Wait));
    app->SetStatusText(statusText, true);
    app->OnIdle(true);
}

WaitCursor::~WaitCursor()
{
    // The window reference keeps the window object alive, so the saved cursor goes back on the
    // same window. The application is looked up again, and the bar returns to its default text.
    if (mRootWindow)
        mRootWindow->SetCursor(mPreviousCursor);
    if (LFrameworkApp* app = GetApplication())
        app->RefreshStatusText(true);
}

} // namespace Orb
