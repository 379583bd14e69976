/*
 * Handles one native window's host messages: it drops all of them once the window is destroyed,
 * and drops input while the window is disabled. It sends each remaining message to a handler or
 * straight to the client. Invalidated rectangles, clipped to the client area, collect in mInvalid
 * until Paint hands them to the client. RunModalLoop disables the owner and lets the event loop
 * run until EndModal clears mContinueModal, then re-enables the owner and destroys this window.
 * DestroyWindow runs once, guarded by mDestroyed; deletion of the object is left to the event loop
 * through DeleteWindowLater.
 */
#include "Platform/Window/WindowHost.h"

#include "Platform/Window/EventLoop.h"
#include "Platform/Window/Profile.h"
#include "Platform/Window/VirtualKeys.h"

namespace Platform
{

namespace
{
// The cursor shown by the program, shared by all its windows (UI thread only).
CursorHandle gCurrentCursor = 0;
} // namespace

WindowHost::WindowHost(EventLoop& loop, std::unique_ptr<NativeWindow> native)
    : mLoop(loop), mNative(std::move(native)), mId(mNative->GetId())
{
    // Seeds the rectangle that OnSizing compares against to tell which edge was dragged.
    mLastClientRect = mNative->GetClientRect();
}

WindowHost::~WindowHost()
{
    // Stops this id's timers also when the object goes without DestroyWindow having run; otherwise
    // this repeats the stop done there.
    mLoop.StopTimers(mId);
}

void WindowHost::SetPlacementStore(Profile* profile, std::string section)
{
    mPlacementStore = profile;
    mPlacementSection = std::move(section);
}

bool WindowHost::IsInput(HostMessageKind kind)
{
    switch (kind)
    {
    case HostMessageKind::ButtonDown:
    case HostMessageKind::ButtonDoubleClick:
    case HostMessageKind::ButtonUp:
    case HostMessageKind::MouseMove:
    case HostMessageKind::Wheel:
    case HostMessageKind::KeyDown:
    case HostMessageKind::KeyUp:
    case HostMessageKind::SystemKeyDown:
    case HostMessageKind::SystemKeyUp:
    case HostMessageKind::Character:
    case HostMessageKind::CloseBox:
        return true;
    default:
        return false;
    }
}

void WindowHost::HandleMessage(const HostMessage& message)
{
    if (mDestroyed)
        return;
    // A window under a modal window or box takes no input; the system would not deliver it either. A
    // close click is input, the session's quit request is not.
    if (!mEnabled && IsInput(message.kind))
        return;
    switch (message.kind)
    {
    case HostMessageKind::ButtonDown:
        OnButtonDown(message, MouseAction::Press);
        break;
    case HostMessageKind::ButtonDoubleClick:
        OnButtonDown(message, MouseAction::DoubleClick);
        break;
    case HostMessageKind::ButtonUp:
        OnButtonUp(message);
        break;
    case HostMessageKind::MouseMove:
        OnMouseMove(message);
        break;
    case HostMessageKind::Wheel:
        OnWheel(message);
        break;
    case HostMessageKind::KeyDown:
        OnKey(message, true, false);
        break;
    case HostMessageKind::KeyUp:
        OnKey(message, false, false);
        break;
    case HostMessageKind::SystemKeyDown:
        OnKey(message, true, true);
        break;
    case HostMessageKind::SystemKeyUp:
        OnKey(message, false, true);
        break;
    case HostMessageKind::Character:
        OnCharacter(message);
        break;
    case HostMessageKind::FocusGained:
        OnFocusGained();
        break;
    case HostMessageKind::FocusLost:
        OnFocusLost();
        break;
    case HostMessageKind::CaptureLost:
        // Reaches the client only when the host believed it held the pointer or counted presses;
        // LoseCapture resets both, so a second loss is silent.
        if (mCaptureHeld || mButtonDowns != 0)
            LoseCapture();
        break;
    case HostMessageKind::Size:
        OnSize(message);
        break;
    case HostMessageKind::Sizing:
        OnSizing(message);
        break;
    case HostMessageKind::Move:
        OnMove();
        break;
    case HostMessageKind::Exposed:
        OnExposed();
        break;
    case HostMessageKind::CloseBox:
    case HostMessageKind::QuitRequest:
        // A quit request takes the close-box path, so the client decides in both cases; unlike the
        // close box, it still arrives while the window is disabled.
        OnCloseBox();
        break;
    case HostMessageKind::Close:
        DestroyWindow();
        // Only the native window ends here; the object outlives this call, which is still running
        // on it.
        mLoop.DeleteWindowLater(this);
        break;
    case HostMessageKind::DisplayChange:
        if (mClient)
            mClient->OnDisplayChange();
        break;
    case HostMessageKind::CommandLine:
        OnCommandLine(message);
        break;
    case HostMessageKind::ClipboardLost:
        if (mClient)
            mClient->OnClipboardLost();
        break;
    case HostMessageKind::PowerBroadcast:
        if (mClient)
            mClient->OnPowerBroadcast(message.powerEvent);
        break;
    case HostMessageKind::Paint:
        Paint();
        break;
    default:
        break;
    }
}

WindowPoint WindowHost::ScreenToClient(WindowPoint screen) const
{
    const WindowRect client = mNative->GetClientRect();
    // The native client rectangle's x and y are its screen position: a client at (100, 50) turns
    // screen point (130, 70) into (30, 20).
    return {screen.x - client.x, screen.y - client.y};
}

WindowPoint WindowHost::ClientToScreen(WindowPoint point) const
{
    const WindowRect client = mNative->GetClientRect();
    return {point.x + client.x, point.y + client.y};
}

WindowRect WindowHost::GetClientArea() const
{
    const WindowRect client = mNative->GetClientRect();
    return {0, 0, client.width, client.height};
}

WindowPoint WindowHost::GetCursorPos()
{
    // While the capture is held, the point comes from the last message instead of a poll.
    if (!mCaptureHeld)
        mLastPoint = ScreenToClient(mNative->GetPointerPosition());
    return mLastPoint;
}

uint32_t WindowHost::GetMouseButtons()
{
    if (!mCaptureHeld)
        mButtonsHeld = mNative->GetMouseButtonsDown();
    return mButtonsHeld;
}

CursorHandle WindowHost::SetCursor(CursorHandle cursor)
{
    const CursorHandle previous = gCurrentCursor;
    // Calls the native side only on a change; since the value is shared, a cursor set through
    // another window counts as current here.
    if (cursor != gCurrentCursor)
    {
        mNative->SetCursor(cursor);
        gCurrentCursor = cursor;
    }
    return previous;
}

void WindowHost::InvalidateRect(const WindowRect& rect)
{
    const WindowRect clipped = rect.Intersect(GetClientArea());
    // A rectangle wholly outside the client area leaves both mInvalid and mNeedsPaint as they
    // were.
    if (clipped.IsEmpty())
        return;
    mInvalid = mInvalid.Union(clipped);
    mNeedsPaint = true;
}

void WindowHost::InvalidateAll()
{
    const WindowRect area = GetClientArea();
    if (area.IsEmpty())
        return;
    mInvalid = area;
    mNeedsPaint = true;
}

void WindowHost::Paint()
{
    // The area is taken and cleared before OnPaint, so invalidations made while painting wait for
    // the next paint instead of being lost.
    const WindowRect update = mInvalid;
    mInvalid = {};
    mNeedsPaint = false;
    // Without a client, or after destruction, the invalid area is dropped all the same.
    if (mClient && !mDestroyed)
    {
        ++mPaintCount;
        mClient->OnPaint(update);
        mPictureCurrent = true;
    }
}

int32_t WindowHost::RunModalLoop()
{
    mModal = true;
    mInModalLoop = true;
    mContinueModal = true;
    mModalResult = 0;
    // A window still hidden is marked to be shown by ShowIfPending rather than shown at once.
    mShowPending = !mNative->IsVisible();
    bool ownerDisabled = false;
    // The owner is disabled only when it exists, is not this window and is enabled; ownerDisabled
    // makes sure this loop re-enables only what it disabled.
    if (WindowHost* owner = mLoop.FindWindow(mOwnerId); owner && owner != this && owner->IsEnabled())
    {
        owner->SetEnabled(false);
        ownerDisabled = true;
    }
    // The modal window itself takes input even if it was disabled before.
    mEnabled = true;

    const bool ended = mLoop.RunModalLoop(*this);

    // The clean-up runs also when a quit ended the loop, so that the owner is usable and the window is
    // gone whatever the outer loop does next.
    mInModalLoop = false;
    mModal = false;
    // The owner is looked up again by id, since it may have gone during the loop.
    if (WindowHost* owner = mLoop.FindWindow(mOwnerId); ownerDisabled && owner && !owner->IsDestroyed())
    {
        owner->SetEnabled(true);
        if (mActive)
            owner->Activate();
    }
    // A loop that did not end through EndModal gives -1 whatever mModalResult holds.
    const int32_t result = ended ? mModalResult : -1;
    DestroyWindow();
    mLoop.DeleteWindowLater(this);
    return result;
}

void WindowHost::EndModal(int32_t result)
{
    // Inside the loop only flags change; RunModalLoop's clean-up destroys the window.
    if (mInModalLoop)
    {
        mModalResult = result;
        mContinueModal = false;
        mModal = false;
        return;
    }
    DestroyWindow();
    mLoop.DeleteWindowLater(this);
}

bool WindowHost::KickIdle(bool first)
{
    // Without a client, no further idle work is asked for.
    return mClient ? mClient->OnKickIdle(first) : false;
}

void WindowHost::ShowIfPending()
{
    if (!mShowPending || mDestroyed)
        return;
    mShowPending = false;
    mNative->Show(ShowCommand::Show);
    // A window shown over its owner takes the keyboard, as its owner no longer does.
    mNative->Activate();
    // Painting right after showing draws what collected while the window was hidden.
    if (mNeedsPaint)
        Paint();
}

void WindowHost::DestroyWindow()
{
    if (mDestroyed)
        return;
    // The placement is read while the native window still exists.
    if (mClient && mPlacementStore && mClient->IsMainWindow())
    {
        const auto bytes = mNative->GetPlacement().Encode();
        mPlacementStore->WriteBinary(mPlacementSection, PlacementValueName, bytes);
    }
    mLoop.StopTimers(mId);
    // Releases the pointer only if this window took it.
    if (mCaptureHeld)
        mNative->ReleaseCapture();
    mCaptureHeld = false;
    mNative->Destroy();
    mDestroyed = true;
    mActive = false;
}

} // namespace Platform
