// The framework application on the Linux desktop: the event loop, SDL windows with their renderers,
// message boxes, the saved main-window placement, cursors, the clock and the key state. The editor's
// application class derives from LApplicationBase<itself> and adds its names, settings files and
// start-up work; tests put a scripted event source, clock, message box and native windows in.
#pragma once

#include "OrbFramework/Application/FrameworkApp.h"
#include "OrbFramework/Application/OSWindow.h"
#include "Platform/Window/EventLoop.h"
#include "Platform/Window/MessageBox.h"
#include "Platform/Window/NativeWindow.h"
#include "Platform/Window/Profile.h"

#include <functional>
#include <memory>

namespace Platform
{
class QuitSignals;
class SdlVideo;
} // namespace Platform

namespace Orb
{

class LDesktopApplication : public LFrameworkApp
{
public:
    // What a new window looks like before the framework attaches to it.
    struct WindowOptions
    {
        std::string title;
        RectI clientRect{100, 100, 800, 600}; // screen coordinates
        bool resizable = true;
    };
    using NativeWindowMaker = std::function<std::unique_ptr<Platform::NativeWindow>(const WindowOptions&)>;

    // The desktop's own services by default; each can be replaced (tests).
    struct Services
    {
        Platform::EventSource* eventSource = nullptr;
        Platform::EventClock* clock = nullptr;
        Platform::MessageBoxService* messageBox = nullptr;
        NativeWindowMaker makeWindow;
        // Where the main window's placement is kept; null: the profile file beside the application's
        // settings (<local application data>/<company>/<product>/Profile.ini).
        Platform::Profile* profile = nullptr;
    };

    LDesktopApplication(const RCPtr<LControlFactory>& factory, const RCPtr<LStringTable>& frameworkStrings,
                        const NString& commandLine, Services services);
    LDesktopApplication(const RCPtr<LControlFactory>& factory, const RCPtr<LStringTable>& frameworkStrings,
                        const NString& commandLine);

    Platform::EventLoop& GetEventLoop() { return *mLoop; }
    // The OS window of a root window, or null.
    OSWindow* FindOSWindow(const LRootWindow* rootWindow) const;
    OSWindow* GetMainWindow() const;

    // ---- The application's operations, in their desktop form ----
    int32_t ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                const RCPtr<LNotification>& notification) override;
    int32_t RunApplicationStartup() override;
    CursorHandle GetCursor(const WString& name) override;
    int32_t GetSystemFont(WString& face, float& size, int32_t& style) override;
    RectI GetWorkArea() override;
    WString GetFolder(int32_t folderId) override;
    double GetElapsedSeconds() override;
    uint32_t GetMilliseconds() override;
    int32_t GetSystemTime(int32_t (&fields)[8]) override;
    int32_t GetKeyState(int32_t virtualKey, bool& down, bool& toggled) override;
    int32_t MessageBox(const WString& text, const WString& caption, uint32_t flags) override;
    int32_t ShowUnownedMessageBox(const WString& text, const WString& caption, uint32_t flags) override;
    void RunDialogOverActiveWindow(const std::function<void(const std::function<bool()>&)>& dialog) override;
    int32_t CreateTopLevelControl(RCPtr<LControl>& out, const WString& name) override;
    int32_t RunModal(const RCPtr<LControl>& control, int32_t flags) override;
    int32_t CreateModelessWindow(const RCPtr<LControl>& control) override;
    int32_t ShowCursor(bool show) override;
    int32_t SetCursorPos(int32_t x, int32_t y) override;
    int32_t GetRendererType() override { return kRendererRaster; }
    intptr_t OnPowerBroadcast(uint32_t, intptr_t) override { return 1; }
    // A window of the initial rectangle, titled with the company's name, with the saved placement
    // applied when there is one; either way kept inside the work area. The root control, and with it
    // its size limits, comes only after the window. Negative when no window can be made.
    int32_t CreateMainWindow(int32_t rendererKind) override;
    void RunMessageLoop() override;
    // The icon embedded in the executable as icon 2002; empty when it has none.
    std::span<const uint8_t> GetIcon() override;

    // The client rectangle of a new main window before its saved placement is applied.
    virtual RectI GetInitialMainWindowRect() { return RectI(100, 100, 1200, 750); }

protected:
    ~LDesktopApplication() override;
    PointI GetSystemCursorPos() override;

private:
    // A window for the control where it stands over the active window, kept inside the work area and
    // drawn by that window's renderer; a modal one is owned by that window and has a fixed frame. Null
    // when none can be made; a modeless window for a control without a descriptor throws.
    OSWindow* CreateWindowFor(const RCPtr<LControl>& control, bool modal);
    // A window with a root window drawn by the given renderer.
    OSWindow* MakeWindow(const WindowOptions& options, const RCPtr<LRenderer>& renderer);
    // The native window of every window the application opens, with the application's icon.
    std::unique_ptr<Platform::NativeWindow> MakeNativeWindow(const WindowOptions& options);
    // The window boxes and dialogs are owned by: the active root window's, else the first; 0 for none.
    uint32_t GetDialogOwnerId();
    void RestorePlacement(OSWindow& window);
    Platform::Profile& GetProfile();

    std::unique_ptr<Platform::SdlVideo> mVideo;
    std::unique_ptr<Platform::EventSource> mOwnSource;
    std::unique_ptr<Platform::EventClock> mOwnClock;
    std::unique_ptr<Platform::MessageBoxService> mOwnMessageBox;
    std::unique_ptr<Platform::Profile> mOwnProfile;
    Services mServices;
    std::unique_ptr<Platform::EventLoop> mLoop;
    // With the desktop's own event source: the session's and the terminal's quit signals.
    std::unique_ptr<Platform::QuitSignals> mQuitSignals;
};

// The template through which the application class derives; its one instance is the application's.
template <class LApplication> class LApplicationBase : public LDesktopApplication
{
public:
    using LDesktopApplication::LDesktopApplication;

    // The application object (it must exist).
    static LApplication& Get() { return *static_cast<LApplication*>(GetApplication()); }
};

} // namespace Orb
