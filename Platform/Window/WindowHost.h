// One top-level window of the program, between its native window and the framework's root window.
// It turns host messages into calls on its client in the meaning the root window expects: the
// modifier sets, the already-down byte of keys, the wheel steps of 120 units, the pointer capture
// kept while the pointer hovers or a button is held, the sizing limits, the close box, the
// command-line hand-over, painting; and it offers the native operations the root window needs,
// a modal loop, and the saved placement of the main window.
#pragma once

#include "Platform/Window/HostMessage.h"
#include "Platform/Window/NativeWindow.h"
#include "Platform/Window/WindowHostClient.h"

#include <memory>
#include <string>

namespace Platform
{

class EventLoop;
class Profile;

class WindowHost
{
public:
    // Identifier of the hand-over of a second instance's command line.
    static constexpr uint32_t CommandLineDataId = 1125;
    // Name of the placement value in the profile.
    static constexpr const char* PlacementValueName = "WP";

    WindowHost(EventLoop& loop, std::unique_ptr<NativeWindow> native);
    virtual ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    uint32_t GetId() const { return mId; }
    NativeWindow& GetNative() const { return *mNative; }
    EventLoop& GetLoop() const { return mLoop; }

    // The framework side; null while the window has none (messages that need it are then ignored).
    void SetClient(WindowHostClient* client) { mClient = client; }
    WindowHostClient* GetClient() const { return mClient; }
    // The window a modal loop of this one disables.
    void SetOwner(uint32_t ownerWindowId) { mOwnerId = ownerWindowId; }
    uint32_t GetOwner() const { return mOwnerId; }
    // Where the main window's placement is written when it is destroyed.
    void SetPlacementStore(Profile* profile, std::string section);

    void HandleMessage(const HostMessage& message);

    // Painting: the area waiting to be drawn (client coordinates), collected until the next paint.
    void InvalidateRect(const WindowRect& rect);
    void InvalidateAll();
    // A paint is due for areas the client keeps itself: nothing joins the invalid area, so they are
    // not drawn again as part of one rectangle around them all.
    void RequestPaint() { mNeedsPaint = true; }
    bool NeedsPaint() const { return mNeedsPaint; }
    // Paints what is invalid now.
    void Paint();
    // Paints handed to the framework side so far (what idle-cost measurements look at).
    uint64_t GetPaintCount() const { return mPaintCount; }

    // A disabled window takes no input (a modal window or box is open over it).
    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    // The window is the active one with the keyboard focus.
    bool IsActive() const { return mActive; }
    void Activate();

    // The pointer in client coordinates: the last point while the window holds the pointer, else the
    // system's pointer (which then becomes the last point).
    WindowPoint GetCursorPos();
    // Mouse buttons held (MouseButton set), the same way.
    uint32_t GetMouseButtons();
    bool IsCaptureHeld() const { return mCaptureHeld; }
    // Sets the process-wide cursor; returns the previous one.
    CursorHandle SetCursor(CursorHandle cursor);

    WindowPoint ScreenToClient(WindowPoint screen) const;
    WindowPoint ClientToScreen(WindowPoint client) const;
    // The client rectangle at (0, 0).
    WindowRect GetClientArea() const;

    // Limits a proposed frame rectangle to the client's size rules; the edge being dragged moves, the
    // opposite one stays. True when it changed the rectangle.
    bool ConstrainSizingRect(WindowRect& frame, SizingEdge edge);

    // Runs a modal loop for this window: the owner is disabled, idle work runs through the client's
    // kick-idle until EndModal. Afterwards the owner is enabled (and activated when this window was
    // active) and this window is destroyed and deleted, also when a quit ended the loop (result -1).
    int32_t RunModalLoop();
    bool IsModal() const { return mModal; }
    // Inside the modal loop: ends it with the result. Outside: destroys the window now and deletes
    // it once no message or idle call of it runs any more.
    void EndModal(int32_t result);

    // Ends the native window; the main window's placement is saved first. The object lives on.
    virtual void DestroyWindow();
    bool IsDestroyed() const { return mDestroyed; }

    // Nesting depth of message handling for this window (the loop deletes it only at depth 0).
    int GetDispatchDepth() const { return mDispatchDepth; }
    void EnterDispatch() { ++mDispatchDepth; }
    void LeaveDispatch() { --mDispatchDepth; }

    // Used by the event loop's modal loop.
    bool ContinueModal() const { return mContinueModal; }
    bool KickIdle(bool first);
    void ShowIfPending();

    // What the wheel has accumulated and not yet turned into steps (vertical, horizontal).
    int32_t GetWheelRemainder(bool horizontal) const { return mWheelRemainder[horizontal ? 1 : 0]; }

protected:
    static uint32_t MouseModifiers(const HostMessage& message);
    static uint32_t KeyModifiers(const HostMessage& message);

private:
    void OnButtonDown(const HostMessage& message, MouseAction action);
    void OnButtonUp(const HostMessage& message);
    void OnMouseMove(const HostMessage& message);
    void OnWheel(const HostMessage& message);
    void OnKey(const HostMessage& message, bool pressed, bool system);
    void OnCharacter(const HostMessage& message);
    void OnFocusGained();
    void OnFocusLost();
    void OnSize(const HostMessage& message);
    void OnSizing(const HostMessage& message);
    void OnMove();
    void OnCloseBox();
    void OnCommandLine(const HostMessage& message);
    void OnExposed();
    void TakeCapture();
    // Gives the pointer back; the window then hears that it lost it, as any loss of the capture.
    void ReleaseCaptureNow();
    void LoseCapture();
    bool IsInFrame(WindowPoint clientPoint) const;
    static bool IsInput(HostMessageKind kind);

    EventLoop& mLoop;
    std::unique_ptr<NativeWindow> mNative;
    const uint32_t mId;
    WindowHostClient* mClient = nullptr;
    uint32_t mOwnerId = 0;
    Profile* mPlacementStore = nullptr;
    std::string mPlacementSection;

    WindowPoint mLastPoint;
    uint32_t mButtonsHeld = 0;
    int32_t mButtonDowns = 0;
    int32_t mWheelRemainder[2] = {0, 0};
    bool mCaptureHeld = false;
    bool mModal = false;
    bool mInModalLoop = false;
    bool mContinueModal = false;
    bool mShowPending = false;
    int32_t mModalResult = 0;
    bool mOffWorkArea = false;
    bool mEnabled = true;
    bool mActive = false;
    bool mDestroyed = false;
    bool mNeedsPaint = false;
    WindowRect mInvalid;
    WindowRect mLastClientRect;
    int mDispatchDepth = 0;
    uint64_t mPaintCount = 0;
    // A picture of the window's present size has been painted: an uncovered part can be shown again
    // from it without painting.
    bool mPictureCurrent = false;
};

} // namespace Platform
