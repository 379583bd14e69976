// The framework's view of the running application. It owns what every window and control shares (the
// control factory, the string tables, the root windows, the default font, the global hot keys, the
// clipboard service), runs the framework's start-up (control classes, hot keys, clipboard, skin), the
// idle pump that delivers queued notifications, the main loop with its last-resort error box, the
// exit request and the shut-down.
// It is abstract: the application supplies every operating-system service through the operations
// left pure here (LApplicationBase gives the program's Linux forms of most of them).
#pragma once

#include "OrbFramework/Application/FrameworkAppInterface.h"
#include "OrbFramework/Application/LRootWindow.h"
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"
#include "OrbFramework/Utilities/Graphics/LFont.h"
#include "OrbFramework/Notification/LNotificationClient.h"
#include "OrbFramework/Renderer/MeasurementRendererSource.h"
#include "OrbFramework/Renderer/RendererAlerts.h"
#include "OrbFramework/Renderer/RendererClock.h"
#include "OrbFramework/Utilities/Storage/RCPtrArray.h"
#include "OrbFramework/Utilities/Storage/String.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace Orb
{

class IIniFileManager;
class LControl;
class LControlFactory;
class LIniFileManager;
class LStringTable;

class LFrameworkApp : public LNotificationClient,
                      public IFrameworkApp,
                      public IMeasurementRendererSource,
                      public IRendererAlerts,
                      public IRendererClock
{
public:
    // Kinds of settings files.
    static constexpr int32_t kApplicationSettings = 0;
    static constexpr int32_t kUserSettings = 1;

    LFrameworkApp(const RCPtr<LControlFactory>& factory, const RCPtr<LStringTable>& frameworkStrings,
                  const NString& commandLine);

    // ---- Operations in the order of the application interface ----
    // The exit request (the application subscribes the object and decides first; see there).
    int32_t ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                const RCPtr<LNotification>& notification) override;
    virtual int32_t HandleCommandLineBeforeStartup(const WString& commandLine);
    virtual int32_t HandleCommandLineAfterStartup(const WString& commandLine);
    virtual int32_t HandleForwardedCommandLine(const WString& commandLine);
    virtual bool Run();
    virtual bool IsExitRequested() { return mExitRequested; }
    virtual WString GetCompanyName() = 0;
    virtual WString GetProductName() = 0;
    virtual WString GetVersion() = 0;
    virtual WString GetSettingsVersion() = 0;
    virtual WString GetApplicationName() = 0;
    virtual WString GetRootControlName() = 0;
    // GetCursor (IFrameworkApp).
    // The application status bar (null until SetStatusBar gives one).
    virtual RCPtr<LControl> GetStatusBar();
    virtual uint16_t GetLanguageId() = 0;
    // 0 and the system font (face, points, style bits 1 bold, 2 italic, 4 underline, 8 strike-out), or
    // E_FAIL with the outputs unchanged.
    virtual int32_t GetSystemFont(WString& face, float& size, int32_t& style) = 0;
    // GetWorkArea (IFrameworkApp).
    virtual WString GetFolder(int32_t folderId) = 0;
    RCPtr<LMeasurementRenderer> GetMeasurementRenderer() override;
    // The renderers' alerts: the framework string table's texts, and a message box owned by no window.
    WString GetFrameworkString(const WString& id) override;
    int32_t ShowUnownedMessageBox(const WString& text, const WString& caption, uint32_t flags) override = 0;
    virtual int32_t GetCurrentSkinIndex();
    virtual int32_t SetSkin(int32_t skinIndex);
    // GetElapsedSeconds, GetMilliseconds (IFrameworkApp).
    // The renderers' clock of their cache purges: GetMilliseconds.
    uint32_t GetRendererMilliseconds() override { return GetMilliseconds(); }
    virtual int32_t GetSystemTime(int32_t (&fields)[8]) = 0;
    // GetKeyState (IFrameworkApp).
    // A modal message box owned by the active root window (else the first, else none).
    virtual int32_t MessageBox(const WString& text, const WString& caption, uint32_t flags) = 0;
    // A dialog of another program (the file dialogs) over the active root window, which takes no input
    // until it has ended; whileWaiting, called by the dialog as it waits, keeps the windows painted and
    // answers false once the program is asked to quit (the dialog then ends at once). A dialog asked
    // for after that is not run. Without an event loop the windows are only repainted.
    virtual void RunDialogOverActiveWindow(const std::function<void(const std::function<bool()>&)>& dialog);
    // The index of the window in the list (appended when new).
    virtual int32_t AddRootWindow(const RCPtr<LRootWindow>& rootWindow);
    virtual int32_t RemoveRootWindow(const RCPtr<LRootWindow>& rootWindow);
    virtual IIniFileManager* GetIniFileManager();
    virtual LIniFileManager* GetApplicationIniFileManager() = 0;
    // The handle of a settings file (0 none).
    virtual int32_t GetSettingsFile(int32_t kind) = 0;
    virtual int32_t CreateTopLevelControl(RCPtr<LControl>& out, const WString& name) = 0;
    virtual int32_t RunModal(const RCPtr<LControl>& control, int32_t flags) = 0;
    // A window of its own for the control, shown; the new root window's index in the list, or E_FAIL.
    virtual int32_t CreateModelessWindow(const RCPtr<LControl>& control) = 0;
    virtual int32_t ShowCursor(bool show) = 0;
    virtual int32_t SetCursorPos(int32_t x, int32_t y) = 0;
    PointI GetCursorPos() override;
    uint32_t GetMouseButtons() override;
    // Pumps every notification centre and every root window's queue; "NID_IDLE" on the first call of
    // an idle period. True when notifications remain.
    virtual bool OnIdle(bool first);
    virtual int32_t GetRendererType() = 0;
    virtual intptr_t OnPowerBroadcast(uint32_t event, intptr_t data) = 0;
    virtual int32_t CreateMainWindow(int32_t rendererKind) = 0;
    virtual int32_t RunApplicationStartup();
    virtual void BeforeMessageLoop() {}
    virtual void RunMessageLoop() = 0;
    virtual int32_t RunApplicationShutdown();
    // The application's icon as a PNG image, shown by every window the application opens; empty for
    // none (the desktop's own icon then shows).
    virtual std::span<const uint8_t> GetIcon() = 0;

    // ---- IFrameworkApp members ----
    LControlFactory* GetControlFactory() override { return mControlFactory.Get(); }
    RCPtr<IRootWindowServices> GetActiveRootWindow() override;
    uint32_t GetRootWindowCount() override { return mRootWindows.GetCount(); }
    RCPtr<IRootWindowServices> GetRootWindow(uint32_t index) override;
    RCPtr<LFont> GetDefaultFont() override { return mDefaultFont; }
    RCPtr<LGlobalHotKeyManager> GetHotKeyManager() override { return mHotKeys; }

    // ---- Implemented by the framework, not virtual ----
    // The active root window of the highest index, or null.
    RCPtr<LRootWindow> GetActiveLRootWindow();
    // Searched from the last; -1 when absent.
    int32_t IndexOfRootWindow(const LRootWindow* rootWindow) const;
    const RCPtrArray<LRootWindow>& GetRootWindows() const { return mRootWindows; }
    // Makes a status bar control (IStatusBarControl) the application's; null takes it away. E_INVALIDARG
    // for a control that is no status bar, which leaves the former one.
    int32_t SetStatusBar(const RCPtr<LControl>& statusBar);
    // Shows the text on the application status bar: at once with a repaint when immediate, else posted
    // for the next frame. The bar's answer; E_FAIL without root window or status bar.
    int32_t SetStatusText(const WString& text, bool immediate);
    // The same with the bar's default text.
    int32_t RefreshStatusText(bool immediate);
    const NString& GetCommandLine() const { return mCommandLine; }
    const RCPtr<LStringTable>& GetFrameworkStringTable() const { return mFrameworkStrings; }
    const RCPtr<LStringTable>& GetApplicationStringTable() const { return mApplicationStrings; }

protected:
    ~LFrameworkApp() override;

    // The system's pointer position on the screen, for when no window of the program is active.
    virtual PointI GetSystemCursorPos() = 0;

    RCPtr<LControlFactory> mControlFactory;
    NString mCommandLine;
    RCPtrArray<LRootWindow> mRootWindows;
    RCPtr<LStringTable> mFrameworkStrings;
    RCPtr<LStringTable> mApplicationStrings;
    bool mExitRequested = false;
    RCPtr<LFont> mDefaultFont;
    RCPtr<LGlobalHotKeyManager> mHotKeys;
    RCPtr<LControl> mStatusBar;
};

// The process-wide application object; null before it exists and after it is gone.
LFrameworkApp* GetApplication();

// Scope of a long operation on the UI thread: the wait cursor on the active (else the first) root
// window and a status text, shown at once; both restored at the end.
class WaitCursor
{
public:
    explicit WaitCursor(const WString& statusText);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    RCPtr<LRootWindow> mRootWindow;
    CursorHandle mPreviousCursor = 0;
};

} // namespace Orb
