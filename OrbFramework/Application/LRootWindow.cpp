/*
 * Manages a root window. It holds the root control, the focus, hover, capture and tooltip links
 * into that control's tree, and the global hot keys loaded with that control. It reaches the
 * native window only through the IWindowOSServices pointer, which ReleaseInternalReferences sets
 * to null, and most OS-facing methods fall back to an empty or failing result once it is gone.
 * Closing is deferred: Close only records the result, and ProcessNotifications ends the native
 * window after its next pump. One internal reference is counted while a root control is held.
 */
#include "OrbFramework/Application/LRootWindow.h"

#include "OrbFramework/ControlBase/Control/LControl.h"
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"
#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"
#include "OrbFramework/System/Keys/KeyCode.h"
#include "OrbFramework/System/Keys/LGlobalHotKeyManager.h"

namespace Orb
{

namespace
{
// Installed by the control library; UI thread only.
LRootWindow::DialogCloser gDialogCloser = nullptr;

// Virtual keys of the modifier state.
constexpr int32_t kVirtualKeyShift = 0x10;
constexpr int32_t kVirtualKeyControl = 0x11;
constexpr int32_t kVirtualKeyMenu = 0x12;

} // namespace

void LRootWindow::SetDialogCloser(DialogCloser closer)
{
    // A later call replaces the earlier closer; passing null removes it.
    gDialogCloser = closer;
}

// os may be null; each method that talks to it checks it first.
LRootWindow::LRootWindow(const RCPtr<LRenderer>& renderer, IWindowOSServices* os)
    : mRenderer(renderer), mOS(os)
{
    // A bound key posts its notification into this window's own queue.
    mHotKeys = RCPtr<LGlobalHotKeyManager>(new LGlobalHotKeyManager(GetPostingReceiver()));
    // Its queue delivers through itself; that reference is the window's hold on itself while it lives.
    AttachSelfAsDistributor(this);
}

LRootWindow::~LRootWindow()
{
    mFocus.Reset();
    mLastFocus.Reset();
    mHover.Reset();
    mToolTipOwner.Reset();
    mCapture.Reset();
    mHotKeys.Reset();
    mRootControl.Reset();
    mRenderer.Reset();
    mDirtyRegion.Clear();
}

int32_t LRootWindow::ReleaseInternalReferences()
{
    // The order matters: clients are detached and the OS pointer dropped first, so closing the
    // root control (the empty name clears it) makes no OS calls from this window.
    DetachAllClients();
    mOS = nullptr;
    CreateRootControl(WString());
    Shutdown();
    // Success means nothing internal still holds the window and only the caller's reference
    // remains.
    return GetInternalReferenceCount() == 0 && GetReferenceCount() == 1 ? S_OK : E_FAIL;
}

int32_t LRootWindow::CreateRootControl(const WString& name)
{
    RCPtr<LControl> control;
    IFrameworkApp* app = GetFrameworkApp();
    // Each step can fail silently: no app, no factory, no descriptor or no create function all
    // leave control null.
    if (!name.IsEmpty() && app)
        if (LControlFactory* factory = app->GetControlFactory())
            if (const RCPtr<LControlDescriptor> descriptor = factory->PrepareTopLevelControl(name))
                if (const ControlCreateFunction create = descriptor->GetCreateFunction())
                {
                    create(control, nullptr, descriptor);
                    if (control)
                        control->SetRootWindow(this);
                }
    // A name that makes no control leaves the window as it was: an empty window is no success.
    if (!name.IsEmpty() && !control)
        return E_FAIL;
    // An empty name reaches here with a null control and clears the root control.
    return SetRootControl(control.Get());
}

int32_t LRootWindow::SetRootControl(LControl* control)
{
    // Keeps this window alive through the detach of the old control, which drops its link to it.
    const RCPtr<LRootWindow> hold(this);
    // Every link into the old control tree is dropped before that tree is closed.
    mFocus.Reset();
    mLastFocus.Reset();
    mHover.Reset();
    mCapture.Reset();
    mToolTipOwner.Reset();
    if (mRootControl)
    {
        const RCPtr<LControl> old = std::move(mRootControl);
        // Gives back the internal reference taken when this control was set.
        AddInternalReferences(-1);
        old->Close();
        // The old control's hot keys go with it.
        mHotKeys->GetBindings().Clear();
    }
    if (control == nullptr)
        return S_OK;

    mRootControl = RCPtr<LControl>(control);
    if (const RCPtr<LStringTable> table = control->GetStringTable())
        mHotKeys->LoadFromStringTable(table, u"GHK");
    if (!control->GetRootWindow())
        control->SetRootWindow(this);

    // The root control fills the client area, whatever its descriptor says.
    PositionSpec positions[2];
    SizeSpec sizes[2];
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        if (const RCPtr<LLayoutDescriptor>& layout = control->GetLayout())
            layout->GetLayout(axis, positions[axis], sizes[axis]);
        // Only the anchor, reference kinds and values are overwritten, so other fields keep the
        // descriptor's values. A descriptor asking for 300 by 200 at (10, 10) becomes 100 % of the
        // client at (0, 0).
        positions[axis].anchor = 0.0f;
        positions[axis].referenceKind = PositionToClient;
        positions[axis].rel = 0.0f;
        positions[axis].abs = 0.0;
        sizes[axis].referenceKind = SizeToClient;
        sizes[axis].rel = 1.0f;
        sizes[axis].abs = 0.0;
    }
    control->SetLayoutBothAxes(positions[0], sizes[0], positions[1], sizes[1]);

    if (!mFocus)
    {
        // When the OS focus is already here the control takes focus at once; otherwise the window
        // asks the OS for focus.
        if (mOS && mOS->HasFocus())
            control->SetFocus(true);
        else if (mOS)
            mOS->SetFocus();
    }
    // Matched by the -1 applied when this control is replaced or cleared.
    AddInternalReferences(1);
    const RectI client = GetClientRect();
    // Local client coordinates, so the whole client area is repainted.
    InvalidateRect(RectI(0, 0, client.width, client.height));
    return S_OK;
}

PointI LRootWindow::GetCursorPos()
{
    if (!mOS)
        return PointI();
    PointI point;
    // An active window reads the pointer directly. An inactive one converts the application's
    // screen position into its client coordinates, and stays at (0, 0) without an application.
    if (mOS->IsActive())
    {
        mOS->GetCursorPos(point);
        return point;
    }
    if (IFrameworkApp* app = GetFrameworkApp())
        mOS->ScreenToClient(point, app->GetCursorPos());
    return point;
}

uint32_t LRootWindow::GetMouseButtons()
{
    if (!mOS)
        return 0;
    if (mOS->IsActive())
        return mOS->GetMouseButtons();
    IFrameworkApp* app = GetFrameworkApp();
    return app ? app->GetMouseButtons() : 0;
}

uint32_t LRootWindow::GetModifierKeys()
{
    IFrameworkApp* app = GetFrameworkApp();
    if (!app)
        return 0;
    uint32_t modifiers = 0;
    bool down = false;
    bool toggled = false;
    // A failed query counts as not pressed; holding Ctrl and Shift gives Ctrl | Shift.
    if (app->GetKeyState(kVirtualKeyControl, down, toggled) >= 0 && down)
        modifiers |= ModifierKeys::Ctrl;
    if (app->GetKeyState(kVirtualKeyShift, down, toggled) >= 0 && down)
        modifiers |= ModifierKeys::Shift;
    if (app->GetKeyState(kVirtualKeyMenu, down, toggled) >= 0 && down)
        modifiers |= ModifierKeys::Alt;
    return modifiers;
}

RectI LRootWindow::GetClientRect()
{
    // The client origin is stored in screen coordinates; without an OS window the last stored
    // rectangle is returned.
    if (mOS)
    {
        RectI r;
        mOS->GetClientRect(r.x, r.y, r.width, r.height);
        PointI origin;
        mOS->ClientToScreen(origin, PointI(0, 0));
        mClientRect = RectI(origin.x, origin.y, r.width, r.height);
    }
    return mClientRect;
}

PointI LRootWindow::GetClientSize()
{
    const RectI r = GetClientRect();
    return PointI(r.width, r.height);
}

int32_t LRootWindow::SetTitle(const WString& title)
{
    return mOS ? mOS->SetTitle(title) : E_FAIL;
}

CursorHandle LRootWindow::SetCursor(CursorHandle cursor)
{
    if (!mOS)
        return 0;
    // 0 asks for the default UI cursor. The method returns the previous cursor, or 0 without an OS
    // window.
    if (cursor == 0)
        cursor = GetUICursor(UICursorName::Default);
    return mOS->SetCursor(cursor);
}

int32_t LRootWindow::SetTextInputFocus(bool focused, LControl* control, int32_t value)
{
    if (!mOS)
        return E_FAIL;
    if (!focused)
        return mOS->SetTextInputFocus(false, nullptr, value);
    // Only the focused control may take text input. Any other control gets S_FALSE and nothing
    // reaches the OS; losing focus passes no control.
    if (control != mFocus.Get())
        return S_FALSE;
    return mOS->SetTextInputFocus(true, control, value);
}

int32_t LRootWindow::Close(int32_t result)
{
    if (!mOS)
        return E_FAIL;
    // A second Close before the next pump overwrites the result.
    mCloseResult = result;
    mClosePending = true;
    return S_OK;
}

void LRootWindow::RequestClose()
{
    // If the installed closer takes the request (returns true), the window stays open; otherwise
    // it closes with result 0.
    if (mRootControl && gDialogCloser && gDialogCloser(mRootControl.Get(), 2))
        return;
    if (mOS)
        Close(0);
}

bool LRootWindow::ProcessNotifications(bool sendIdle)
{
    // The pump may end the window, whose OS window lets go of it.
    const RCPtr<LRootWindow> hold(this);
    // Pending closes are acted on only after the pump, so a Close issued while notifications are
    // delivered takes effect once they finish.
    const bool more = Process(sendIdle);
    if (mClosePending)
    {
        mClosePending = false;
        if (mOS)
            mOS->EndModal(mCloseResult);
    }
    return more;
}

} // namespace Orb
