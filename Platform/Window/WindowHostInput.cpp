// The window host's handling of input, focus, sizes, moves and the close box: what each message means
// for the framework side.
#include "Platform/Window/EventLoop.h"
#include "Platform/Window/VirtualKeys.h"
#include "Platform/Window/WindowHost.h"

namespace Platform
{

namespace
{
bool LeftSide(SizingEdge edge)
{
    return edge == SizingEdge::Left || edge == SizingEdge::TopLeft || edge == SizingEdge::BottomLeft;
}

bool TopSide(SizingEdge edge)
{
    return edge == SizingEdge::Top || edge == SizingEdge::TopLeft || edge == SizingEdge::TopRight;
}
} // namespace

uint32_t WindowHost::MouseModifiers(const HostMessage& m)
{
    uint32_t modifiers = 0;
    if (m.mouseKeys & MouseKeyFlag::Control)
        modifiers |= ModifierSet::Control;
    if (m.mouseKeys & MouseKeyFlag::Shift)
        modifiers |= ModifierSet::Shift;
    if (m.keysDown & ModifierKeyDown::AnyAlt)
        modifiers |= ModifierSet::Alt;
    return modifiers;
}

uint32_t WindowHost::KeyModifiers(const HostMessage& m)
{
    const uint32_t down = m.keysDown;
    uint32_t modifiers = 0;
    if (down & ModifierKeyDown::AnyShift)
    {
        modifiers |= ModifierSet::Shift;
        if (down & ModifierKeyDown::LeftShift)
            modifiers |= ModifierSet::LeftShift;
        if (down & ModifierKeyDown::RightShift)
            modifiers |= ModifierSet::RightShift;
    }
    if (down & ModifierKeyDown::AnyControl)
    {
        modifiers |= ModifierSet::Control;
        if (down & ModifierKeyDown::LeftControl)
            modifiers |= ModifierSet::LeftControl;
        if (down & ModifierKeyDown::RightControl)
            modifiers |= ModifierSet::RightControl;
    }
    if (down & ModifierKeyDown::LeftWin)
        modifiers |= ModifierSet::Win | ModifierSet::LeftWin;
    if (down & ModifierKeyDown::RightWin)
        modifiers |= ModifierSet::Win | ModifierSet::RightWin;
    // Alt counts only for keys that came with Alt held, so that a key released after Alt is plain.
    if (m.altHeld)
    {
        modifiers |= ModifierSet::Alt;
        if (down & ModifierKeyDown::LeftAlt)
            modifiers |= ModifierSet::LeftAlt;
        if (down & ModifierKeyDown::RightAlt)
            modifiers |= ModifierSet::RightAlt;
    }
    return modifiers;
}

void WindowHost::Activate()
{
    mNative->Activate();
    if (!mActive)
    {
        mActive = true;
        if (mClient)
            mClient->OnSetFocus();
    }
}

void WindowHost::OnButtonDown(const HostMessage& m, MouseAction action)
{
    // The root window ignores the mouse of an inactive window, and the system may report a press on
    // an inactive window before the window's activation: the press activates it first.
    if (!mActive)
        Activate();
    mLastPoint = m.point;
    if (mClient && !mClient->HasFocusHolder())
        mNative->Activate();
    mButtonsHeld |= m.button;
    if (!mClient)
        return;
    if (mButtonDowns++ == 0 && !mCaptureHeld)
        TakeCapture();
    mClient->OnMouseButton(action, m.button, MouseModifiers(m), mLastPoint);
}

void WindowHost::OnButtonUp(const HostMessage& m)
{
    mButtonsHeld &= ~m.button;
    mLastPoint = m.point;
    if (!mClient)
        return;
    const uint32_t modifiers = MouseModifiers(m);
    if (!mNative->IsPointerOverWindow(ClientToScreen(m.point)) && mNative->GetMouseButtonsDown() == 0 &&
        mButtonDowns != 0)
    {
        mButtonDowns = 0;
        mCaptureHeld = false;
        mClient->OnMouseButton(MouseAction::Release, m.button, modifiers, mLastPoint);
        ReleaseCaptureNow();
        return;
    }
    mClient->OnMouseButton(MouseAction::Release, m.button, modifiers, mLastPoint);
}

bool WindowHost::IsInFrame(WindowPoint clientPoint) const
{
    const WindowPoint screen = ClientToScreen(clientPoint);
    return mNative->GetFrameRect().Contains(screen) && !mNative->GetClientRect().Contains(screen);
}

void WindowHost::OnMouseMove(const HostMessage& m)
{
    // The window keeps the pointer while it hovers the client area, so that it sees the pointer leave.
    const WindowPoint screen = ClientToScreen(m.point);
    if (mCaptureHeld)
    {
        if (mNative->GetMouseButtonsDown() == 0 &&
            (!mNative->IsPointerOverWindow(screen) || IsInFrame(m.point)))
            ReleaseCaptureNow();
    }
    else if (mNative->IsForeground() && mNative->IsPointerOverWindow(screen) && !IsInFrame(m.point))
    {
        // (A move reaches a window without the capture only while the pointer is over it; the check
        // keeps a move reported after the pointer left from taking the pointer back.)
        TakeCapture();
    }
    mLastPoint = m.point;
    if (mClient)
        mClient->OnMouseMove(mLastPoint, MouseModifiers(m));
}

void WindowHost::OnWheel(const HostMessage& m)
{
    const int axis = m.horizontal ? 1 : 0;
    int32_t& remainder = mWheelRemainder[axis];
    remainder += m.wheelDelta;
    const int32_t steps = remainder / 120;
    remainder -= steps * 120;
    mLastPoint = ScreenToClient(m.point);
    if (!mClient || steps == 0)
        return;
    const int32_t direction = m.horizontal ? (steps > 0 ? 3 : 2) : (steps > 0 ? 1 : 0);
    const uint32_t modifiers = MouseModifiers(m);
    // Every whole notch is one step, however many arrive in one message.
    for (int32_t i = 0; i < (steps > 0 ? steps : -steps); ++i)
        mClient->OnMouseWheel(mLastPoint, modifiers, direction);
}

void WindowHost::OnKey(const HostMessage& m, bool pressed, bool system)
{
    if (!mClient)
        return;
    HostKey key;
    key.pressed = pressed;
    key.alreadyDown = pressed ? (m.repeat ? 1 : 0) : 1;
    key.modifiers = KeyModifiers(m);
    if (m.virtualKey != 0)
    {
        key.kind = HostKey::Kind::VirtualKey;
        key.code = m.virtualKey;
    }
    else if (system)
    {
        key.kind = HostKey::Kind::ModifiersOnly;
    }
    else if ((key.modifiers & (ModifierSet::Control | ModifierSet::Alt)) ==
             (ModifierSet::Control | ModifierSet::Alt))
    {
        key.kind = HostKey::Kind::Character;
        key.code = 0;
    }
    else
    {
        return;
    }
    mClient->OnKey(key);
}

void WindowHost::OnCharacter(const HostMessage& m)
{
    if (!mClient || (m.keysDown & ModifierKeyDown::AnyWin))
        return;
    HostKey key;
    key.kind = HostKey::Kind::Character;
    key.code = m.unit;
    key.pressed = true;
    if (m.keysDown & ModifierKeyDown::AnyShift)
        key.modifiers |= ModifierSet::Shift;
    if (m.keysDown & ModifierKeyDown::AnyControl)
        key.modifiers |= ModifierSet::Control;
    mClient->OnKey(key);
}

void WindowHost::OnFocusGained()
{
    // A press may have activated the window already; a second activation would move the focus the
    // press has just given to a control.
    if (mActive)
        return;
    mActive = true;
    if (mClient)
        mClient->OnSetFocus();
}

void WindowHost::OnFocusLost()
{
    mActive = false;
    if (mCaptureHeld)
        ReleaseCaptureNow();
    if (mClient)
        mClient->OnKillFocus();
}

void WindowHost::OnExposed()
{
    // Uncovered parts that no control invalidated are shown again, not painted again.
    if (mPictureCurrent)
        mNative->ShowAgain();
    else
        InvalidateAll();
}

void WindowHost::OnSize(const HostMessage& m)
{
    mLastClientRect = mNative->GetClientRect();
    // The picture no longer fits: the window is drawn anew at its new size.
    mPictureCurrent = false;
    if (m.sizeType != SizeType::Minimized)
        InvalidateAll();
    if (!mClient)
        return;
    if (m.sizeType == SizeType::Restored || m.sizeType == SizeType::Maximized)
    {
        mClient->OnSize(m.width, m.height);
        mClient->SetRepaintAll();
    }
    mClient->OnViewportChanged(m.width, m.height);
}

void WindowHost::OnSizing(const HostMessage& m)
{
    // The user resized the window to m.rect (client area on the screen). The edge dragged is the one
    // that moved; the limits then move that edge, as they would have while dragging.
    const WindowRect before = mLastClientRect;
    const WindowRect client = mNative->GetClientRect();
    const WindowRect frameRect = mNative->GetFrameRect();
    const int32_t left = client.x - frameRect.x;
    const int32_t top = client.y - frameRect.y;
    const int32_t frameWidth = frameRect.width - client.width;
    const int32_t frameHeight = frameRect.height - client.height;
    const bool leftMoved = m.rect.x != before.x;
    const bool topMoved = m.rect.y != before.y;
    SizingEdge edge = SizingEdge::BottomRight;
    if (leftMoved && topMoved)
        edge = SizingEdge::TopLeft;
    else if (leftMoved)
        edge = SizingEdge::BottomLeft;
    else if (topMoved)
        edge = SizingEdge::TopRight;
    WindowRect frame{m.rect.x - left, m.rect.y - top, m.rect.width + frameWidth, m.rect.height + frameHeight};
    if (ConstrainSizingRect(frame, edge))
        mNative->SetClientRect(
            {frame.x + left, frame.y + top, frame.width - frameWidth, frame.height - frameHeight});
    mLastClientRect = mNative->GetClientRect();
}

bool WindowHost::ConstrainSizingRect(WindowRect& frame, SizingEdge edge)
{
    if (!mClient)
        return false;
    const WindowRect client = mNative->GetClientRect();
    const WindowRect current = mNative->GetFrameRect();
    const int32_t frameWidth = current.width - client.width;
    const int32_t frameHeight = current.height - client.height;
    int32_t width = frame.width - frameWidth;
    int32_t height = frame.height - frameHeight;
    if (!mClient->ConstrainClientSize(width, height))
        return false;
    const int32_t right = frame.Right();
    const int32_t bottom = frame.Bottom();
    frame.width = width + frameWidth;
    frame.height = height + frameHeight;
    if (LeftSide(edge))
        frame.x = right - frame.width;
    if (TopSide(edge))
        frame.y = bottom - frame.height;
    return true;
}

void WindowHost::OnMove()
{
    if (!mClient)
        return;
    mLastClientRect = mNative->GetClientRect();
    if (mOffWorkArea)
    {
        mClient->SetRepaintAll();
        mOffWorkArea = false;
    }
    if (!mNative->GetWorkArea().ContainsRect(mNative->GetFrameRect()))
        mOffWorkArea = true;
}

void WindowHost::OnCloseBox()
{
    if (mClient)
        mClient->OnCloseBox();
    else
        // A window without framework side has nobody to decide: it closes.
        mLoop.PostClose(mId);
}

void WindowHost::OnCommandLine(const HostMessage& m)
{
    if (m.dataId != CommandLineDataId)
        return;
    // The text ends at its terminator or at the end of the data, whichever comes first: the data come
    // from another process and need not be terminated.
    std::string text;
    for (uint8_t byte : m.data)
    {
        if (byte == 0)
            break;
        text.push_back(static_cast<char>(byte));
    }
    if (mEnabled && mClient)
        mClient->OnCommandLine(text);
}

void WindowHost::TakeCapture()
{
    mNative->SetCapture();
    mCaptureHeld = true;
}

void WindowHost::ReleaseCaptureNow()
{
    mNative->ReleaseCapture();
    LoseCapture();
}

void WindowHost::LoseCapture()
{
    mCaptureHeld = false;
    mButtonDowns = 0;
    if (mClient)
        mClient->OnCaptureLost();
}

} // namespace Platform
