// One top-level window of the program: the window host of the platform layer joined to a root window
// and a renderer. It turns what the host delivers into calls on the root window (keys become key
// codes, the close box an exit request or a close), offers the root window the native operations
// (IWindowOSServices), paints through the renderer, and ties the window to the application (idle work
// in modal loops, the command-line hand-over, the main window's placement).
#pragma once

#include "OrbFramework/Application/IWindowOSServices.h"
#include "OrbFramework/Application/LRootWindow.h"
#include "OrbFramework/Renderer/LRenderContextInfo.h"
#include "OrbFramework/Renderer/Renderer.h"
#include "Platform/Window/WindowHost.h"

#include <memory>

namespace Orb
{

// The class name of the program's main window, set by the application before its first window; also
// the profile section of the main window's saved placement.
const WString& GetMainWindowClassName();
void SetMainWindowClassName(const WString& name);

class OSWindow : public Platform::WindowHost, public Platform::WindowHostClient, public IWindowOSServices
{
public:
    // The wake-up timer of every window: it only wakes the loop, so idle work runs about 30 times a
    // second also while nothing happens.
    static constexpr uint32_t kWakeTimerId = 1;
    static constexpr uint32_t kWakeTimerPeriod = 33;

    OSWindow(Platform::EventLoop& loop, std::unique_ptr<Platform::NativeWindow> native);
    // Unregisters the root window from the application, then lets go of the context, the renderer and
    // the root window.
    ~OSWindow() override;

    virtual void SetVisible(bool visible);
    // Makes the renderer of the kind, starts the wake-up timer and attaches the renderer.
    virtual int32_t InitializeWindow(int32_t rendererKind);
    // Keeps the renderer, makes its context for this window and a new root window over both, and
    // registers the root window with the application.
    virtual int32_t AttachRenderer(const RCPtr<LRenderer>& renderer);

    const RCPtr<LRootWindow>& GetRootWindow() const { return mRootWindow; }
    const RCPtr<LRenderer>& GetRenderer() const { return mRenderer; }
    const RCPtr<LRenderContextInfo>& GetRenderContext() const { return mContext; }

    // ---- IWindowOSServices ----
    int32_t SetTitle(const WString& title) override;
    int32_t InvalidateAll() override;
    int32_t InvalidateRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    int32_t GetClientRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) override;
    int32_t ScreenToClient(PointI& out, const PointI& screenPoint) override;
    int32_t ClientToScreen(PointI& out, const PointI& clientPoint) override;
    int32_t SetClientRect(const RectI& rect) override;
    bool Show(int32_t command) override;
    int32_t RedrawNow() override;
    int32_t BringToTop() override;
    int32_t SetTopMost(bool topMost) override;
    int32_t EndModal(int32_t result) override;
    int32_t RunModalLoop() override;
    bool IsModal() override { return WindowHost::IsModal(); }
    bool IsActive() override { return WindowHost::IsActive(); }
    bool HasFocus() override { return WindowHost::IsActive(); }
    int32_t SetFocus() override;
    CursorHandle SetCursor(CursorHandle cursor) override;
    int32_t GetCursorPos(PointI& out) override;
    uint32_t GetMouseButtons() override { return WindowHost::GetMouseButtons(); }
    WindowHandle GetNativeHandle() override;
    int32_t SetTextInputFocus(bool focused, LControl* control, int32_t value) override;

    // ---- What the window host delivers ----
    bool HasFocusHolder() override;
    void OnMouseButton(Platform::MouseAction action, uint32_t button, uint32_t modifiers,
                       Platform::WindowPoint point) override;
    void OnMouseMove(Platform::WindowPoint point, uint32_t modifiers) override;
    void OnMouseWheel(Platform::WindowPoint point, uint32_t modifiers, int32_t direction) override;
    void OnKey(const Platform::HostKey& key) override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    void OnCaptureLost() override;
    void OnSize(int32_t width, int32_t height) override;
    void OnViewportChanged(int32_t width, int32_t height) override;
    void SetRepaintAll() override;
    bool ConstrainClientSize(int32_t& width, int32_t& height) override;
    void OnPaint(const Platform::WindowRect& systemUpdate) override;
    void OnCloseBox() override;
    void OnCommandLine(const std::string& utf8CommandLine) override;
    void OnDisplayChange() override;
    void OnClipboardLost() override;
    void OnPowerBroadcast(uint32_t powerEvent) override;
    bool OnKickIdle(bool first) override;
    bool IsMainWindow() override;

private:
    void InvalidateWholeClient();

    RCPtr<LRootWindow> mRootWindow;
    RCPtr<LRenderer> mRenderer;
    RCPtr<LRenderContextInfo> mContext;
};

} // namespace Orb
