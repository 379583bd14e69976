// The framework side of one window: it owns the window's root control, renderer and dirty region, and
// is the one entry through which the window hands in mouse, wheel, key, focus, capture and size events.
// It decides which control gets each event (capture holder, control under the pointer, focus holder),
// tracks hover and tooltips, paints the control tree with its floating controls on top, limits the
// window's size to the root control's layout, and is the notification queue its controls post to.
#pragma once

#include "OrbFramework/Application/IWindowOSServices.h"
#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"
#include "OrbFramework/ControlBase/Control/LControl.h"
#include "OrbFramework/ControlBase/Control/LKeyParam.h"
#include "OrbFramework/Notification/LNotificationQueue.h"
#include "OrbFramework/Renderer/RectRegion.h"
#include "OrbFramework/Renderer/Renderer.h"
#include "OrbFramework/System/Keys/LGlobalHotKeyManager.h"

#include <cstdint>

namespace Orb
{

// Mouse actions of OnMouseButton.
enum RootMouseAction : int32_t
{
    kMousePress = 0,
    kMouseRelease = 1,
    kMouseDoubleClick = 2,
};

class LRootWindow : public IRootWindowServices, public LNotificationQueue
{
public:
    // Closes a dialog root control with the result; false when the control is no dialog. The control
    // library, which owns the dialog class, installs it.
    using DialogCloser = bool (*)(LControl* control, int32_t result);
    static void SetDialogCloser(DialogCloser closer);

    LRootWindow(const RCPtr<LRenderer>& renderer, IWindowOSServices* os);

    // The end of the window's life: no OS window, no root control, no queue afterwards.
    int32_t ReleaseInternalReferences() override;

    // ---- Root control ----
    // A control of the name made through the application's control factory, or none for an empty name;
    // E_FAIL (the window unchanged) when the name makes no control.
    int32_t CreateRootControl(const WString& name);
    int32_t SetRootControl(LControl* control);

    // ---- Events from the OS window ----
    void OnMouseButton(int32_t action, uint32_t button, uint32_t modifiers, const PointI& point,
                       uint32_t extra);
    void OnMouseMove(const PointI& point, uint32_t modifiers, uint32_t extra);
    void OnMouseWheel(const PointI& point, uint32_t modifiers, uint32_t direction);
    void OnKey(const ConstRCPtr<LKeyParam>& key);
    // True while a Tab key is delivered: a control gaining the focus meanwhile was reached by the
    // keyboard (a text field then selects its text, so that typing replaces it).
    bool IsTabbing() const { return mTabbing; }
    void OnSetFocus();
    void OnKillFocus();
    void OnCaptureLost();
    void OnSize(const PointI& size);

    // ---- Closing ----
    // E_FAIL without OS window; else the window ends with the result at the next pump.
    int32_t Close(int32_t result);
    // The close box of a window other than the main one.
    void RequestClose();
    // Pumps the window's queue, then carries out a pending close. True when notifications remain.
    bool ProcessNotifications(bool sendIdle);
    bool IsClosePending() const { return mClosePending; }

    // ---- Painting and size ----
    void TakeUpdateRegion(RectRegion& out);
    void Paint(const RectRegion& region);
    void PaintControls(LControl* control, const RectRegion& region, bool floatingPass);
    // 1 when it changed the size, else 0.
    int32_t ConstrainClientSize(int32_t& width, int32_t& height);
    void SetRepaintAll() { mRepaintAll = true; }
    bool IsRepaintAllSet() const { return mRepaintAll; }
    // Invalidates the whole client area and has the window repaint at once.
    void RedrawNow();
    const RectRegion& GetDirtyRegion() const { return mDirtyRegion; }

    // ---- Services ----
    const RCPtr<LRenderer>& GetRenderer() const { return mRenderer; }
    IWindowOSServices* GetOSServices() const { return mOS; }
    const RCPtr<LControl>& GetHoverControl() const { return mHover; }
    const RCPtr<LControl>& GetToolTipOwner() const { return mToolTipOwner; }
    const RCPtr<LControl>& GetLastFocusControl() const { return mLastFocus; }
    int32_t SetTextInputFocus(bool focused, LControl* control, int32_t value);
    // The OS window is going: nothing reaches it from here on.
    void DetachOSServices() { mOS = nullptr; }

    // IRootWindowServices.
    int32_t InvalidateRect(const RectI& rect) override;
    RectI GetClientRect() override;
    int32_t SetClientRect(const RectI& rect) override;
    PointI GetClientSize() override;
    int32_t SetTitle(const WString& title) override;
    RCPtr<LControl> GetRootControl() override { return mRootControl; }
    RCPtr<LControl> GetFocusControl() override { return mFocus; }
    int32_t SetFocusControl(LControl* control) override;
    int32_t ClearFocusControl() override;
    RCPtr<LControl> GetCaptureControl() override { return mCapture; }
    int32_t SetCaptureControl(LControl* control) override;
    int32_t ClearCaptureControl() override;
    int32_t SetHoverControl(LControl* control) override;
    RCPtr<LControl> HitTest(const PointI& clientPoint, PointI& localPoint, bool trackHover) override;
    PointI GetCursorPos() override;
    uint32_t GetMouseButtons() override;
    uint32_t GetModifierKeys() override;
    CursorHandle SetCursor(CursorHandle cursor) override;
    int32_t FocusNextWindow(const ConstRCPtr<LKeyParam>& key) override;
    RCPtr<LGlobalHotKeyManager> GetHotKeyManager() override { return mHotKeys; }

protected:
    ~LRootWindow() override;

private:
    bool IsActive() const { return mOS != nullptr && mOS->IsActive(); }
    // The point relative to the capture holder.
    PointI RelativeToCapture(const PointI& clientPoint) const;
    void HideToolTip();
    void PaintFloating(LControl* floating, const RectRegion& region);

    RCPtr<LRenderer> mRenderer;
    IWindowOSServices* mOS;
    RectI mClientRect{0, 0, 1024, 768};
    RCPtr<LControl> mRootControl;
    RectRegion mDirtyRegion;
    bool mRepaintAll = false;
    uint32_t mDoubleClickBits = 0;
    RCPtr<LGlobalHotKeyManager> mHotKeys;
    RCPtr<LControl> mFocus;
    RCPtr<LControl> mLastFocus;
    RCPtr<LControl> mHover;
    RCPtr<LControl> mToolTipOwner;
    RCPtr<LControl> mCapture;
    bool mClosePending = false;
    bool mTabbing = false;
    int32_t mCloseResult = 0;
    // A paint found saved states left on the render context; the next one resets them.
    bool mLeakedStatesSeen = false;
};

} // namespace Orb
