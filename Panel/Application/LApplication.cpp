/*
 * The editor's application object: it answers the framework's questions about names, folders,
 * cursors, time and settings files, and it drives start-up and idle work. Start-up first registers
 * the control library's classes, then runs the framework base, loads the hot keys, registers the
 * editor's classes and, unless turned off, makes the MIDI manager and the engine; the destructor
 * releases them in the reverse order. Settings handles are opened on first request and cached in
 * members. Later instances' hand-overs are queued from any thread under a lock and flagged
 * atomically; the idle pass delivers them together with a one-shot first-frame action.
 */
#include "Panel/Application/LApplication.h"

#include "OrbFramework/Controls/ControlClass/ControlLibrary.h"

#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"
#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"
#include "OrbFramework/Notification/LNotification.h"
#include "OrbFramework/Notification/NotificationId.h"
#include "OrbFramework/System/Debug/DebugOutput.h"
#include "OrbFramework/Utilities/Storage/File.h"
#include "OrbFramework/objectbase/Exception.h"
#include "Panel/Application/EditorControlClasses.h"
#include "Panel/Application/Version.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Platform/Kernel/KnownFolders.h"
#include "Platform/Kernel/ProcessPaths.h"
#include "Platform/Resources/EmbeddedResources.h"
#include "Platform/Window/Sdl/SdlImageCursor.h"
#include "Platform/Window/SystemInput.h"

#include <algorithm>
#include <ostream>
#include <utility>

using namespace Orb;

namespace
{
// Builds base/company/product, cleaning each level into a valid file name and creating it in turn.
// An empty known folder returns an empty string without creating anything.
WString SettingsFolder(Platform::KnownFolder known, const WString& company, const WString& product)
{
    const std::string base = Platform::GetKnownFolder(known);
    if (base.empty())
        return WString();
    WString folder(base.c_str());
    for (const WString& level : {File::MakeValidFileName(company), File::MakeValidFileName(product)})
    {
        folder = folder + WString(u"/") + level;
        // A folder that cannot be made shows when the settings file in it cannot be opened.
        File::CreateFolder(folder);
    }
    return folder;
}
CursorHandle DropCursor(int32_t resource)
{
    // One slot per cursor: resource 102 takes slot 0, any other id takes slot 1. Being static, a
    // cursor made once is kept for the process; a creation that returns 0 is tried again on the
    // next call.
    static CursorHandle made[2] = {};
    CursorHandle& cursor = made[resource == 102 ? 0 : 1];
    if (cursor == 0)
        cursor = Platform::CreateImageCursor(
            Platform::FindResource("CURSOR", resource == 102 ? "CURSOR_102" : "CURSOR_103"), 0, 0);
    return cursor;
}
} // namespace

LApplication::LApplication(const RCPtr<LControlFactory>& factory, const RCPtr<LStringTable>& frameworkStrings,
                           const NString& commandLine, uint16_t languageId)
    : LApplication(factory, frameworkStrings, commandLine, languageId, Parts())
{
}

LApplication::LApplication(const RCPtr<LControlFactory>& factory, const RCPtr<LStringTable>& frameworkStrings,
                           const NString& commandLine, uint16_t languageId, Parts parts)
    : LApplicationBase<LApplication>(factory, frameworkStrings, commandLine, std::move(parts.desktop)),
      mLanguageId(languageId), mCreateEngine(parts.createEngine),
      mMakeMidiManager(std::move(parts.makeMidiManager)), mMakeEngine(std::move(parts.makeEngine)),
      mIniFiles(LIniFileManager::Create())
{
    // A missing settings library leaves both settings handles at 0; the editor runs all the same.
    mIniFiles->Load(parts.iniLibraryFolder);
    // The elapsed clock starts here, so GetElapsedSeconds counts from construction.
    mLastTick = GetMilliseconds();
    // Cleared first in the destructor, so the published pointer is gone before any member is
    // released.
    SetApplicationServices(this);
}

LApplication::~LApplication()
{
    SetApplicationServices(nullptr);
    // The MIDI manager goes before the engine whose programs it moves; both stop their threads here,
    // before any framework global goes.
    mMidiManager.Reset();
    mEngine.Reset();
    // The settings library is unloaded only after the engine and the MIDI manager are released,
    // and before its manager is dropped.
    mIniFiles->Unload();
    mIniFiles.Reset();
}

WString LApplication::GetCompanyName()
{
    return Version().GetCompanyName();
}

WString LApplication::GetProductName()
{
    return Version().GetProductName();
}

WString LApplication::GetVersion()
{
    return Version().GetProductVersion();
}

CursorHandle LApplication::GetCursor(const WString& name)
{
    // The constants are recognised by their shared text: a name spelled anew is not the constant.
    const auto is = [&name](UICursorName cursor)
    { return name.GetData() == GetUICursorName(cursor).GetData(); };
    // The drop cursors are the editor's own images (hot spot at the arrow's tip), made once the video
    // system runs and kept for the process.
    if (is(UICursorName::DropMove))
        return DropCursor(102);
    if (is(UICursorName::DropCopy))
        return DropCursor(103);
    // These cursors get 0 instead of the base's answer; every other name falls through to the
    // base.
    for (UICursorName none : {UICursorName::SplitV, UICursorName::SplitH, UICursorName::Rotate,
                              UICursorName::Mag, UICursorName::MagPlus, UICursorName::MagMinus})
        if (is(none))
            return 0;
    return LApplicationBase<LApplication>::GetCursor(name);
}

WString LApplication::GetFolder(int32_t pathId)
{
    switch (pathId)
    {
    case 0:
        return WString(Platform::GetExecutableFolder().c_str());
    case 1:
        return WString(u"::");
    case 2:
        return SettingsFolder(Platform::KnownFolder::CommonApplicationData, GetCompanyName(),
                              GetProductName());
    case 3:
        return SettingsFolder(Platform::KnownFolder::LocalApplicationData, GetCompanyName(),
                              GetProductName());
    case 4:
    case 5:
    case 6:
        // Ids 4 to 6 share the documents folder, which, unlike 2 and 3, is neither extended nor
        // created.
        return WString(Platform::GetKnownFolder(Platform::KnownFolder::Documents).c_str());
    default:
        ORB_THROW_OUT_OF_RANGE("Unknown Path ID.");
    }
}

double LApplication::GetElapsedSeconds()
{
    // Summed from 32-bit differences, so the count goes on across the clock's wrap.
    const uint32_t now = GetMilliseconds();
    // Example: mLastTick 0xFFFFFF00 and now 0x00000064 give 0x164 = 356 ms, so 0.356 s is added. A
    // gap of a full 2^32 ms (about 49.7 days) between calls would be lost.
    mElapsedSeconds += double(uint32_t(now - mLastTick)) / 1000.0;
    mLastTick = now;
    return mElapsedSeconds;
}

int32_t LApplication::GetSettingsFile(int32_t fileId)
{
    // Only the two known ids map to a cached handle; any other returns 0 without touching the
    // settings library.
    int32_t* handle = fileId == kApplicationSettings ? &mApplicationSettings
                      : fileId == kUserSettings      ? &mUserSettings
                                                     : nullptr;
    if (handle == nullptr)
        return 0;
    // A nonzero handle is reused; only a handle reset to 0 after a failed open leads to a new
    // attempt.
    if (*handle != 0)
        return *handle;
    // Folder 2 (shared) holds the application settings and folder 3 (user) holds the user
    // settings.
    const WString folder = GetFolder(fileId == kApplicationSettings ? 2 : 3);
    const WString path =
        folder + WString(fileId == kApplicationSettings ? u"/AppSettings.ini" : u"/UserSettings.ini");
    // OpenIniFile writes the handle through the reference; a negative result or a zero handle both
    // count as failure.
    const int32_t result = mIniFiles->OpenIniFile(path, GetSettingsVersion(), GetProductName(), *handle);
    if (result < 0 || *handle == 0)
    {
        *handle = 0;
        // The settings library refuses a file it cannot read whole and leaves it as it is; the editor
        // goes on with the defaults.
        DebugOutput::Get().GetNarrowStream()
            << "Settings file " << path.ToUTF8().GetData() << " cannot be opened (result " << result
            << "): the editor runs with default settings and leaves the file as it is." << std::endl;
    }
    return *handle;
}

RectI LApplication::GetInitialMainWindowRect()
{
    // The base's rectangle stays when there is no factory, no root descriptor or no layout.
    RectI rect = LApplicationBase<LApplication>::GetInitialMainWindowRect();
    const RCPtr<LControlDescriptor> descriptor =
        mControlFactory ? mControlFactory->FindSubControlDescriptor(GetRootControlName()) : nullptr;
    if (descriptor && descriptor->GetLayout())
    {
        const LLayoutDescriptor& layout = *descriptor->GetLayout();
        rect = RectI(int32_t(layout.Position(0).abs), int32_t(layout.Position(1).abs),
                     int32_t(layout.Size(0).abs), int32_t(layout.Size(1).abs));
    }
    const RectI work = GetWorkArea();
    // An empty work area skips the clamp.
    if (work.width > 0 && work.height > 0)
    {
        // Example: work x 0, width 1920; rect x 1800, width 400 gives min(1800, 1520) = 1520. A
        // rect wider than the work area, width 2000, gives min(x, -80), then max(0, -80) = 0, so
        // the left edge wins.
        rect.x = std::max(work.x, std::min(rect.x, work.x + work.width - rect.width));
        rect.y = std::max(work.y, std::min(rect.y, work.y + work.height - rect.height));
    }
    return rect;
}

int32_t LApplication::CreateMainWindow(int32_t rendererKind)
{
    // The check runs before the base makes any window.
    if (!mControlFactory || !mControlFactory->FindSubControlDescriptor(GetRootControlName()))
        ORB_THROW_RUNTIME_ERROR("Null Pointer : Invalid Control Name");
    return LApplicationBase<LApplication>::CreateMainWindow(rendererKind);
}

int32_t LApplication::RunApplicationStartup()
{
    // The control library's classes join the framework's table before the framework starts, which
    // hands that table to the factory.
    RegisterControlLibraryClasses();
    // The base's own negative code is not passed on; E_FAIL replaces it.
    if (LApplicationBase<LApplication>::RunApplicationStartup() < 0)
        return E_FAIL;
    // Without a hot-key manager S_OK stands in. A failed load returns its code before the editor's
    // classes are registered.
    const int32_t hotKeys =
        GetHotKeyManager() ? GetHotKeyManager()->LoadFromStringTable(GetApplicationStringTable(), u"GHK_WIN")
                           : S_OK;
    if (hotKeys < 0)
        return hotKeys;
    RegisterEditorControlClasses(*mControlFactory);
    if (mCreateEngine)
    {
        // Makers given in Parts take precedence over the real ones. The MIDI manager is made
        // before the engine, mirroring the release order.
        mMidiManager = mMakeMidiManager ? mMakeMidiManager() : LMidiManager::Create();
        mEngine = mMakeEngine ? mMakeEngine() : LRootModuleEngine::Create();
        // Without the client library or a controller the editor still runs; the engine tells its
        // state through its notifications.
        mEngine->Initialize(0);
    }
    // The hot-key result is returned, so a non-negative code other than S_OK reaches the caller.
    return hotKeys;
}

int32_t LApplication::ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                          const RCPtr<LNotification>& notification)
{
    // A refused exit request is answered S_OK and never reaches the base. As declared, CanExit
    // always returns true, so every request is passed on.
    if (notification && GetNIDName(notification->GetId()) == WString(u"NID_APP_EXIT_REQ") && !CanExit())
        return S_OK;
    return LApplicationBase<LApplication>::ReceiveNotification(sender, notification);
}

void LApplication::QueueHandOver(std::string utf8CommandLine)
{
    {
        std::lock_guard lock(mHandOverLock);
        mHandOvers.push_back(std::move(utf8CommandLine));
        // The flag is stored after the push under the lock; its release pairs with the acquire
        // exchange in DeliverHandOvers, so the delivery sees the pushed text.
        mHandOverWaiting.store(true, std::memory_order_release);
    }
    Platform::HostMessage wake;
    wake.kind = Platform::HostMessageKind::Wake;
    // The wake message lets the event loop reach an idle pass even when no other event arrives.
    GetEventLoop().Post(std::move(wake));
}

void LApplication::DeliverHandOvers()
{
    // Asked at every idle tick: without a hand-over waiting neither the lock nor the window is touched.
    if (!mHandOverWaiting.exchange(false, std::memory_order_acquire))
        return;
    std::vector<std::string> handOvers;
    {
        std::lock_guard lock(mHandOverLock);
        // All queued texts are taken at once. A text queued after the swap sets the flag again and
        // is delivered on the next pass.
        handOvers.swap(mHandOvers);
    }
    OSWindow* main = GetMainWindow();
    // Without a main window the texts already taken are dropped, not requeued.
    if (handOvers.empty() || main == nullptr)
        return;
    Platform::NativeWindow& native = main->GetNative();
    // The window is restored only when minimized; it is raised in every case.
    if (native.GetPlacement().showCommand == uint32_t(Platform::ShowCommand::ShowMinimized))
        native.Show(Platform::ShowCommand::Restore);
    native.Raise();
    // A modal window open over the main window stays in front of it.
    if (RCPtr<LRootWindow> active = GetActiveLRootWindow())
        if (OSWindow* popup = FindOSWindow(active.Get()); popup != nullptr && popup != main)
            popup->GetNative().Raise();
    for (std::string& text : handOvers)
    {
        // An empty text only brings the window forward; no command-line message is posted for it.
        if (text.empty())
            continue;
        Platform::HostMessage message;
        message.kind = Platform::HostMessageKind::CommandLine;
        message.windowId = main->GetId();
        message.dataId = Platform::WindowHost::CommandLineDataId;
        // The bytes go to the main window under CommandLineDataId, one message per text, in queue
        // order.
        message.data.assign(text.begin(), text.end());
        GetEventLoop().Post(std::move(message));
    }
}

bool LApplication::OnIdle(bool first)
{
    // std::exchange clears the member before the call, so the action runs once. An action that
    // sets a new one keeps it for a later pass.
    if (mFirstFrameAction && GetMainWindow() != nullptr)
        std::exchange(mFirstFrameAction, nullptr)();
    // Hand-overs are handled before the base's idle work on every pass.
    DeliverHandOvers();
    return LApplicationBase<LApplication>::OnIdle(first);
}

WString LApplication::GetAppString(const WString& id)
{
    WString text;
    // Without a string table the result is an empty string.
    if (const RCPtr<LStringTable>& table = GetApplicationStringTable())
        table->GetString(id.GetData(), text);
    return text;
}

int32_t LApplication::AppMessageBox(const WString& text, const WString& caption, uint32_t style)
{
    return MessageBox(text, caption, style);
}
