/*
 * OSWindow joins a platform window host to the framework: it registers as the host's client, and
 * AttachRenderer, which InitializeWindow calls after creating a renderer for the native handle and
 * starting the wake timer, sets up the render context and an LRootWindow and adds that to the
 * application. It is the IWindowOSServices the root window calls back for title, invalidation,
 * coordinates, visibility, the modal loop, the cursor and activation. The host's mouse, key,
 * focus, capture and size events are forwarded to the root window, keys first packed into a key
 * word. A paint merges the root window's dirty region with the system's update rectangle and draws
 * between RenderStart and RenderFinish; destruction removes the root window from the application
 * and detaches it.
 */
#include "OrbFramework/Application/OSWindow.h"


#include "OrbFramework/Application/FrameworkApp.h"
#include "OrbFramework/ControlBase/Control/LControl.h"
#include "OrbFramework/ControlBase/Control/LKeyParam.h"
#include "OrbFramework/Notification/LNotification.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/System/ClipBoard/LClipboard.h"
#include "OrbFramework/System/Keys/KeyCode.h"
#include "OrbFramework/Utilities/Storage/Utf8Text.h"
#include "Platform/Window/EventLoop.h"

namespace Orb
{

namespace
{
// Set once by the application during start-up; UI thread only. Built on first use and never destroyed
// (windows may read it at exit); UI-layer global, after the framework core's globals.
WString& MainWindowClassName()
{
    static auto* name = new WString();
    return *name;
}
} // namespace

const WString& GetMainWindowClassName()
{
    return MainWindowClassName();
}

void SetMainWindowClassName(const WString& name)
{
    MainWindowClassName() = name;
}

OSWindow::OSWindow(Platform::EventLoop& loop, std::unique_ptr<Platform::NativeWindow> native)
    : WindowHost(loop, std::move(native))
{
    // From here the host delivers its events to this object.
    SetClient(this);
}

OSWindow::~OSWindow()
{
    // Unregistering first means no host event arrives while the members are torn down.
    SetClient(nullptr);
    if (mRootWindow)
    {
        if (LFrameworkApp* app = GetApplication())
            app->RemoveRootWindow(mRootWindow);
        // Whoever still holds the root window must not reach this object through it.
        mRootWindow->DetachOSServices();
    }
    mContext.Reset();
    mRenderer.Reset();
    mRootWindow.Reset();
}

void OSWindow::SetVisible(bool visible)
{
    GetNative().Show(visible ? Platform::ShowCommand::Show : Platform::ShowCommand::Hide);
}

int32_t OSWindow::InitializeWindow(int32_t rendererKind)
{
    const Platform::WindowRect client = GetClientArea();
    const RCPtr<LRenderer> renderer = LRenderer::Create(
        rendererKind, RectI(client.x, client.y, client.width, client.height), GetNativeHandle());
    // The wake timer runs under this window's id.
    GetLoop().StartTimer(GetId(), kWakeTimerId, kWakeTimerPeriod);
    return AttachRenderer(renderer);
}

int32_t OSWindow::AttachRenderer(const RCPtr<LRenderer>& renderer)
{
    mRenderer = renderer;
    const Platform::WindowRect client = GetClientArea();
    // Without a renderer no render context is set up here, and OnPaint then does nothing.
    if (mRenderer)
        mRenderer->InitRenderContextInfo(RectI(0, 0, client.width, client.height), GetNativeHandle(), 0,
                                         mContext);
    // The root window shares this renderer and calls back into this object; the application's list
    // position decides IsMainWindow, where index 0 is the main window.
    mRootWindow = RCPtr<LRootWindow>(new LRootWindow(mRenderer, this));
    if (LFrameworkApp* app = GetApplication())
        app->AddRootWindow(mRootWindow);
    return S_OK;
}

// ---- IWindowOSServices ----

int32_t OSWindow::SetTitle(const WString& title)
{
    // A destroyed window refuses with E_FAIL; the title goes to the platform as UTF-8.
    if (IsDestroyed())
        return E_FAIL;
    GetNative().SetTitle(title.ToUTF8().GetData());
    return S_OK;
}

int32_t OSWindow::InvalidateAll()
{
    WindowHost::InvalidateAll();
    return S_OK;
}

// Coordinates are not passed on: any non-empty rectangle only asks for a paint, and an empty one
// is ignored.
int32_t OSWindow::InvalidateRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The root window keeps the exact region it invalidated and hands it to the next paint.
    if (width > 0 && height > 0)
        WindowHost::RequestPaint();
    return S_OK;
}

int32_t OSWindow::GetClientRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height)
{
    const Platform::WindowRect area = GetClientArea();
    x = area.x;
    y = area.y;
    width = area.width;
    height = area.height;
    return S_OK;
}

int32_t OSWindow::ScreenToClient(PointI& out, const PointI& screenPoint)
{
    const Platform::WindowPoint p = WindowHost::ScreenToClient({screenPoint.x, screenPoint.y});
    out = PointI(p.x, p.y);
    return S_OK;
}

int32_t OSWindow::ClientToScreen(PointI& out, const PointI& clientPoint)
{
    const Platform::WindowPoint p = WindowHost::ClientToScreen({clientPoint.x, clientPoint.y});
    out = PointI(p.x, p.y);
    return S_OK;
}

int32_t OSWindow::SetClientRect(const RectI& rect)
{
    GetNative().SetClientRect({rect.x, rect.y, rect.width, rect.height});
    return S_OK;
}

bool OSWindow::Show(int32_t command)
{
    // Returns whether the window was visible before the command; the command value is passed
    // straight to the platform as a show command.
    const bool wasVisible = GetNative().IsVisible();
    GetNative().Show(static_cast<Platform::ShowCommand>(command));
    return wasVisible;
}

int32_t OSWindow::RedrawNow()
{
    if (IsDestroyed())
        return E_FAIL;
    // Invalidates and paints at once rather than waiting for the event loop.
    WindowHost::InvalidateAll();
    WindowHost::Paint();
    return S_OK;
}

int32_t OSWindow::BringToTop()
{
    if (IsDestroyed())
        return E_FAIL;
    GetNative().Raise();
    return S_OK;
}

int32_t OSWindow::SetTopMost(bool topMost)
{
    if (IsDestroyed())
        return E_FAIL;
    GetNative().SetTopMost(topMost);
    return S_OK;
}

int32_t OSWindow::EndModal(int32_t result)
{
    WindowHost::EndModal(result);
    return S_OK;
}

int32_t OSWindow::RunModalLoop()
{
    return WindowHost::RunModalLoop();
}

int32_t OSWindow::SetFocus()
{
    if (IsDestroyed())
        return E_FAIL;
    GetNative().Activate();
    return S_OK;
}

CursorHandle OSWindow::SetCursor(CursorHandle cursor)
{
    return WindowHost::SetCursor(cursor);
}

int32_t OSWindow::GetCursorPos(PointI& out)
{
    const Platform::WindowPoint p = WindowHost::GetCursorPos();
    out = PointI(p.x, p.y);
    return S_OK;
}

WindowHandle OSWindow::GetNativeHandle()
{
    return GetNative().GetHandle();
}

// Text input focus is accepted and ignored, always with S_OK.
int32_t OSWindow::SetTextInputFocus(bool, LControl*, int32_t)
{
    return S_OK;
}

// ---- What the window host delivers ----

bool OSWindow::HasFocusHolder()
{
    // True only with a root window that has a focus control.
    return mRootWindow && mRootWindow->GetFocusControl();
}

void OSWindow::OnMouseButton(Platform::MouseAction action, uint32_t button, uint32_t modifiers,
                             Platform::WindowPoint point)
{
    if (mRootWindow)
        mRootWindow->OnMouseButton(int32_t(action), button, modifiers, PointI(point.x, point.y), 0);
}

void OSWindow::OnMouseMove(Platform::WindowPoint point, uint32_t modifiers)
{
    if (mRootWindow)
        mRootWindow->OnMouseMove(PointI(point.x, point.y), modifiers, 0);
}

void OSWindow::OnMouseWheel(Platform::WindowPoint point, uint32_t modifiers, int32_t direction)
{
    if (mRootWindow)
        mRootWindow->OnMouseWheel(PointI(point.x, point.y), modifiers, uint32_t(direction));
}

void OSWindow::OnKey(const Platform::HostKey& key)
{
    if (!mRootWindow)
        return;
    // A virtual key carries its press and already-down state, a character is taken as one UTF-16
    // unit, and a modifiers-only event is built from the modifier bits and their sides.
    KeyCode code;
    switch (key.kind)
    {
    case Platform::HostKey::Kind::VirtualKey:
        code = KeyCode(key.code, key.pressed, key.alreadyDown, key.modifiers);
        break;
    case Platform::HostKey::Kind::Character:
        code = KeyCode(char16_t(key.code), key.modifiers);
        break;
    case Platform::HostKey::Kind::ModifiersOnly:
        code = KeyCode::FromFields(KeyCode::ModifierBits(key.modifiers),
                                   KeyCode::SideSetFromModifiers(key.modifiers), key.alreadyDown);
        break;
    }
    // Key word, side set and already-down state of the code go into one key parameter for the root
    // window.
    mRootWindow->OnKey(LKeyParam::Create(code.GetKeyWord(), code.GetSideSet(), code.GetAlreadyDown(), 1));
}

void OSWindow::OnSetFocus()
{
    if (mRootWindow)
        mRootWindow->OnSetFocus();
}

void OSWindow::OnKillFocus()
{
    if (mRootWindow)
        mRootWindow->OnKillFocus();
}

void OSWindow::OnCaptureLost()
{
    if (mRootWindow)
        mRootWindow->OnCaptureLost();
}

void OSWindow::OnSize(int32_t width, int32_t height)
{
    if (mRootWindow)
        mRootWindow->OnSize(PointI(width, height));
}

void OSWindow::OnViewportChanged(int32_t width, int32_t height)
{
    // The render viewport follows the new size; without a context nothing happens.
    if (mContext)
        mContext->SetViewport(RectI(0, 0, width, height));
}

void OSWindow::SetRepaintAll()
{
    if (mRootWindow)
        mRootWindow->SetRepaintAll();
}

bool OSWindow::ConstrainClientSize(int32_t& width, int32_t& height)
{
    // True only when the root window reports that it changed the size.
    return mRootWindow && mRootWindow->ConstrainClientSize(width, height) == 1;
}

void OSWindow::OnPaint(const Platform::WindowRect& systemUpdate)
{
    if (!mRootWindow || !mRenderer || !mContext)
        return;
    const RCPtr<LRootWindow> root = mRootWindow;
    RectRegion local;
    root->TakeUpdateRegion(local);
    // The context's dirty region becomes the root window's region plus the system's update
    // rectangle; when both are empty nothing is rendered.
    RectRegion& dirty = mContext->GetDirtyRegion();
    dirty.Clear();
    dirty.Append(local);
    if (!systemUpdate.IsEmpty())
        dirty.AddRect(systemUpdate.x, systemUpdate.y, systemUpdate.Right(), systemUpdate.Bottom());
    if (dirty.IsEmpty())
        return;
    mRenderer->RenderStart(mContext);
    // Parts the system asks to show again but no control invalidated are presented from the renderer's
    // surface, not painted again.
    const RectI viewport = mContext->GetViewport();
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    // Only when the merged region is one rectangle equal to the viewport is it all painted;
    // otherwise just the region the controls invalidated. Example: viewport 0, 0, 800, 600 and a
    // system request for the whole window paint everything.
    const bool everything = dirty.GetCount() == 1 && dirty.GetBounds(left, top, right, bottom) &&
                            RectI(left, top, right - left, bottom - top) == viewport;
    root->Paint(everything ? dirty : local);
    mRenderer->RenderFinish(mContext);
}

void OSWindow::OnCloseBox()
{
    // Without a root window the close box closes the window straight away.
    if (!mRootWindow)
    {
        GetLoop().PostClose(GetId());
        return;
    }
    // The main window only posts NID_APP_EXIT_REQ; any other window asks its root window to close.
    if (IsMainWindow())
    {
        // The application decides whether and how to close.
        if (const RCPtr<LNotificationCenter> center = GetApplicationNotificationCenter())
            center->Post(ConstRCPtr<LNotification>(LNotification::Create(u"NID_APP_EXIT_REQ")));
        return;
    }
    mRootWindow->RequestClose();
}

void OSWindow::OnCommandLine(const std::string& utf8CommandLine)
{
    if (LFrameworkApp* app = GetApplication())
        // Bytes that are not text are replaced, not allowed to end the line early.
        app->HandleForwardedCommandLine(TextFromUTF8Replacing(utf8CommandLine));
}

void OSWindow::InvalidateWholeClient()
{
    if (!mRootWindow)
        return;
    // Going through the root window records the region for the next paint and also requests that
    // paint.
    const RectI client = mRootWindow->GetClientRect();
    mRootWindow->InvalidateRect(RectI(0, 0, client.width, client.height));
}

void OSWindow::OnDisplayChange()
{
    InvalidateWholeClient();
}

void OSWindow::OnClipboardLost()
{
    // Clipboard loss is passed on only when the framework has a clipboard.
    if (LClipboard* clipboard = GetClipboard())
        clipboard->OnClipboardLost();
}

void OSWindow::OnPowerBroadcast(uint32_t powerEvent)
{
    // The main window tells the application (whose answer no system asks for here); every window is
    // drawn again whole, as after a display change: what it showed may be gone after a sleep.
    if (LFrameworkApp* app = GetApplication(); app && IsMainWindow())
        app->OnPowerBroadcast(powerEvent, 0);
    InvalidateWholeClient();
}

bool OSWindow::OnKickIdle(bool first)
{
    LFrameworkApp* app = GetApplication();
    // Without an application there is no idle work and false is returned.
    return app != nullptr && app->OnIdle(first);
}

bool OSWindow::IsMainWindow()
{
    LFrameworkApp* app = GetApplication();
    // A window is the main one when its root window is first in the application's list.
    return mRootWindow && app && app->IndexOfRootWindow(mRootWindow.Get()) == 0;
}

} // namespace Orb
