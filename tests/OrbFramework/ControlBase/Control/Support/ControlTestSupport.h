// Headless stand-ins for what a control tree meets at run time: an application with a manual clock,
// a root window that routes input as the real one does and records what the tree asks of it, a
// recorder of notifications, and a control class whose hooks and answers the tests choose.
#pragma once

#include "OrbFramework/Application/FrameworkAppInterface.h"
#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"
#include "OrbFramework/ControlBase/Control/LControl.h"
#include "OrbFramework/Notification/LNotificationClient.h"
#include "OrbFramework/System/Keys/LGlobalHotKeyManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace OrbTest
{

using namespace Orb;

std::string Narrow(const WString& text);

// The application: a manual clock (milliseconds and seconds move together), a fixed work area and
// screen pointer, cursors numbered by name, and the root windows the tests register.
class ManualApp : public IFrameworkApp
{
public:
    ManualApp();
    ~ManualApp();

    void Advance(uint32_t milliseconds)
    {
        mMilliseconds += milliseconds;
        mSeconds += milliseconds / 1000.0;
    }

    RectI GetWorkArea() override { return mWorkArea; }
    uint32_t GetMilliseconds() override { return mMilliseconds; }
    double GetElapsedSeconds() override { return mSeconds; }
    PointI GetCursorPos() override { return mScreenPointer; }
    uint32_t GetMouseButtons() override { return 0; }
    int32_t GetKeyState(int32_t, bool& down, bool& toggled) override
    {
        down = toggled = false;
        return 0;
    }
    CursorHandle GetCursor(const WString& name) override;
    LControlFactory* GetControlFactory() override { return mFactory; }
    RCPtr<IRootWindowServices> GetActiveRootWindow() override { return nullptr; }
    uint32_t GetRootWindowCount() override { return uint32_t(mRootWindows.size()); }
    RCPtr<IRootWindowServices> GetRootWindow(uint32_t index) override
    {
        return index < mRootWindows.size() ? mRootWindows[index] : nullptr;
    }
    RCPtr<LFont> GetDefaultFont() override { return mDefaultFont; }
    RCPtr<LGlobalHotKeyManager> GetHotKeyManager() override { return mHotKeys; }

    // The name a cursor handle stands for.
    std::string CursorName(CursorHandle cursor) const;

    RectI mWorkArea{0, 0, 1920, 1040};
    PointI mScreenPointer{0, 0};
    uint32_t mMilliseconds = 1000;
    double mSeconds = 1.0;
    RCPtr<LFont> mDefaultFont;
    LControlFactory* mFactory = nullptr;
    RCPtr<LGlobalHotKeyManager> mHotKeys;
    std::vector<RCPtr<IRootWindowServices>> mRootWindows;

private:
    std::map<std::string, CursorHandle> mCursors;
};

// A root window without an OS window: it routes presses, moves, wheel steps and keys as the real one
// does (capture holder, else the control under the pointer; keys to the focus holder), keeps the
// focus, capture and hover holders, and records invalidations, titles and cursors.
class FakeRootWindow : public IRootWindowServices
{
public:
    FakeRootWindow() = default;

    // Attaches the control as the root control (and it to this window).
    void SetRootControl(LControl* control);

    // Input as the window host hands it in.
    void Press(uint32_t button, PointI clientPoint, uint32_t modifiers = 0);
    void Release(uint32_t button, PointI clientPoint, uint32_t modifiers = 0);
    void Move(PointI clientPoint, uint32_t modifiers = 0);
    // Returns the result of the control that took the step last.
    int32_t Wheel(PointI clientPoint, uint32_t direction);
    void Key(uint32_t keyWord, uint32_t sideSet = 0, uint8_t alreadyDown = 0);
    // One idle tick: "NID_IDLE" to every subscriber.
    void Idle();

    int32_t InvalidateRect(const RectI& rect) override;
    RectI GetClientRect() override { return mClientRect; }
    int32_t SetClientRect(const RectI& rect) override
    {
        mClientRect = rect;
        ++mSetClientRectCalls;
        return S_OK;
    }
    PointI GetClientSize() override { return PointI(mClientRect.width, mClientRect.height); }
    int32_t SetTitle(const WString& title) override
    {
        mTitle = title;
        return S_OK;
    }
    RCPtr<LControl> GetRootControl() override { return mRootControl; }
    RCPtr<LControl> GetFocusControl() override { return mFocus; }
    int32_t SetFocusControl(LControl* control) override
    {
        mFocus = RCPtr<LControl>(control);
        return S_OK;
    }
    int32_t ClearFocusControl() override
    {
        mFocus.Reset();
        return S_OK;
    }
    RCPtr<LControl> GetCaptureControl() override { return mCapture; }
    int32_t SetCaptureControl(LControl* control) override;
    int32_t ClearCaptureControl() override
    {
        mCapture.Reset();
        return S_OK;
    }
    int32_t SetHoverControl(LControl* control) override;
    RCPtr<LControl> HitTest(const PointI& clientPoint, PointI& localPoint, bool trackHover) override;
    PointI GetCursorPos() override { return mPointer; }
    uint32_t GetMouseButtons() override { return mButtons; }
    uint32_t GetModifierKeys() override { return mModifiers; }
    CursorHandle SetCursor(CursorHandle cursor) override
    {
        const CursorHandle previous = mCursor;
        mCursor = cursor;
        mCursorLog.push_back(cursor);
        return previous;
    }
    int32_t FocusNextWindow(const ConstRCPtr<LKeyParam>& key) override
    {
        mFocusNextWindowKeys.push_back(key);
        return S_OK;
    }
    RCPtr<LGlobalHotKeyManager> GetHotKeyManager() override { return mHotKeys; }

    // The rectangles invalidated since the last call (client coordinates), cleared.
    std::vector<RectI> TakeInvalidated();
    // The union of everything invalidated since the last TakeInvalidated, without clearing.
    RectI InvalidatedBounds() const;

    RCPtr<LControl> mRootControl;
    RCPtr<LControl> mFocus;
    RCPtr<LControl> mCapture;
    RCPtr<LControl> mHover;
    RectI mClientRect{100, 50, 400, 300};
    WString mTitle;
    PointI mPointer{0, 0};
    uint32_t mButtons = 0;
    uint32_t mModifiers = 0;
    CursorHandle mCursor = 0;
    std::vector<CursorHandle> mCursorLog;
    std::vector<ConstRCPtr<LKeyParam>> mFocusNextWindowKeys;
    std::vector<RectI> mInvalidated;
    int32_t mSetClientRectCalls = 0;
    RCPtr<LGlobalHotKeyManager> mHotKeys;

protected:
    ~FakeRootWindow() override = default;

private:
    PointI RelativeTo(LControl* control, PointI clientPoint) const;
};

// Records the notifications a control distributes, with copies of their parameters' values.
class NotificationRecorder : public LNotificationClient
{
public:
    struct Entry
    {
        std::string name;
        int32_t x = 0;
        int32_t y = 0;
        uint32_t previous = 0;
        uint32_t current = 0;
        double normalized = 0.0;
        double value = 0.0;
    };

    // Subscribes to every name of the list on the control.
    void Listen(LControl* control, const std::vector<const char16_t*>& names);
    int32_t ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                const RCPtr<LNotification>& notification) override;

    std::vector<std::string> Names() const;
    void Clear() { mEntries.clear(); }

    std::vector<Entry> mEntries;
};

// A control whose hooks log and whose answers are set by the test.
class TestControl : public LControl
{
public:
    TestControl(LControl* parent, const WString& name);

    // Paint hooks append "name" (behind) and "name+" (over) with the drawing origin.
    std::vector<std::string>* mPaintLog = nullptr;
    // When set, the paint behind the children appends "name set" or "name clear": whether the render
    // state it paints in counts a stencil as installed.
    std::vector<std::string>* mStencilSetLog = nullptr;
    bool mOpaque = true;
    int32_t mWheelAnswer = 1;
    bool mAcceptsDrop = false;
    uint32_t mDropDirections = 0;
    int32_t mKeyHookAnswer = 1;
    std::vector<std::string> mEvents;
    RectD mAdjustedDragRect{0, 0, 0, 0};
    bool mAdjustDrag = false;
    int32_t mTicks = 0;
    // Counts the calls of HasFocusableDescendant when set.
    int32_t* mDescendantQuestions = nullptr;

    int32_t PaintBehindChildren(LRenderer& renderer) override;
    int32_t PaintOverChildren(LRenderer& renderer) override;
    int32_t GetLookColorAt(uint32_t& color, const PointI& point, int32_t lookIndex) override;
    int32_t OnVerticalWheel(const ConstRCPtr<LMouseWheelParam>& param) override;
    int32_t OnHorizontalWheel(const ConstRCPtr<LMouseWheelParam>& param) override;
    bool CanAcceptDrop(LControl* dragged) override { return mAcceptsDrop; }
    uint32_t GetDropAutoScrollDirections(LControl*) override { return mDropDirections; }
    int32_t OnDragEnter(LControl* dragged) override;
    int32_t OnDragLeave(LControl* dragged) override;
    int32_t Drop(LControl* dragged) override;
    int32_t OnKeyHook(const ConstRCPtr<LKeyParam>& key) override;
    int32_t AdjustDragRect(RectD& rect) override;
    int32_t OnTick() override;
    bool HasFocusableDescendant() override;

    // The control's own string table, as the factory would have given it.
    void UseStringTable(const RCPtr<LStringTable>& table) { mStringTable = table; }
    void UseDescriptor(const RCPtr<LControlDescriptor>& descriptor) { mDescriptor = descriptor; }
    // Records "got <name>" in mEvents when the notification reaches the control's direct handlers.
    void RecordDirect(const char16_t* name);
    int32_t Record(const RCPtr<LNotificationDistributor>& sender, const RCPtr<LNotification>& notification);

    using LControl::mConditions;
    using LControl::mPressForwarding;
};

// A visible, enabled, clipped control placed at (x, y) in its parent's client area with a fixed size,
// one empty look shown (so its children are painted and hit), focusable unless told otherwise.
RCPtr<TestControl> MakeControl(LControl* parent, const char16_t* name, double x, double y, double width,
                               double height);

// Layout specs of one axis.
PositionSpec PositionOf(int32_t kind, float rel, double abs, float anchor, bool docked = false,
                        const char16_t* name = u"");
SizeSpec SizeOf(int32_t kind, float rel, double abs, const char16_t* name = u"");
// A position against the parent's client area and a fixed size.
PositionSpec ClientPosition(double abs, float rel = 0.0f, float anchor = 0.0f, bool docked = false);
SizeSpec SelfSize(double abs);

// The control's name.
std::string NameOf(const LControl* control);

// The common set-up of the control tests: an application, a window with a client area of the size
// at (0, 0), and a root control filling it.
class ControlTreeTest : public ::testing::Test
{
protected:
    void SetUp() override { BuildTree(400, 300); }
    void TearDown() override
    {
        if (mRoot)
            mRoot->Close();
    }
    void BuildTree(int32_t width, int32_t height);

    ManualApp mApp;
    RCPtr<FakeRootWindow> mWindow;
    RCPtr<TestControl> mRoot;
};

} // namespace OrbTest
