// The base of every visible element: a reference-counted node of a control tree with its geometry,
// looks, value, text and font, input, focus, conditions, idle ticks, tooltips, context menus and
// dragging. The topmost control of a tree is attached to a root window, through which the tree
// repaints and receives its input. The sources are split along these concerns (LControl*.cpp).
#pragma once

#include "OrbFramework/Application/FrameworkAppInterface.h"
#include "OrbFramework/ControlBase/Control/IMenuDescription.h"
#include "OrbFramework/ControlBase/Control/LConditionsParam.h"
#include "OrbFramework/ControlBase/Control/LKeyParam.h"
#include "OrbFramework/ControlBase/Control/LPointParam.h"
#include "OrbFramework/ControlBase/Control/LMenuItemUpdater.h"
#include "OrbFramework/ControlBase/Control/UITarget.h"
#include "OrbFramework/ControlBase/ControlFactory/LControlDescriptor.h"
#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"
#include "OrbFramework/ControlBase/Look/Look.h"
#include "OrbFramework/Notification/LNotificationClient.h"
#include "OrbFramework/Notification/LNotificationDistributor.h"
#include "OrbFramework/Notification/NotificationHandler.h"
#include "OrbFramework/System/Keys/HotKeyMap.h"
#include "OrbFramework/Utilities/Graphics/LFont.h"
#include "OrbFramework/Utilities/Geometry/Geometry.h"
#include "OrbFramework/Utilities/Storage/RCPtrArray.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/LTaggableObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Orb
{

class IRootWindowServices;
class LBitmap;
class LControlDescriptor;
class LFont;
class LLayoutDescriptor;
class LLook;
class IMenuDescription;
class LMenuItemUpdater;
struct LMenuItemState;
class LRenderer;
class LStringTable;
class RectRegion;
class HotKeyMap;
struct PositionSpec;
struct SizeSpec;
struct SizeLimitSpec;

// Condition bits (ComputeConditions).
enum ControlCondition : uint32_t
{
    kConditionHasFocus = 0x0001,
    kConditionContainsFocus = 0x0002,
    kConditionHover = 0x0004,
    kConditionCapture = 0x0008,
    kConditionPressedLeft = 0x0010,
    kConditionPressedMiddle = 0x0020,
    kConditionPressedRight = 0x0040,
    kConditionDragLeft = 0x0080,
    kConditionDragMiddle = 0x0100,
    kConditionDragRight = 0x0200,
    kConditionEnabled = 0x0400,
    kConditionVisible = 0x0800,
    kConditionHoverOrForced = 0x1000,
};

class LControl : public LNotificationClient,
                 public LNotificationDistributor,
                 public LTaggableObject,
                 public UITarget
{
public:
    using Handler = LNotificationHandler<LControl>;

    // The children of one control in insertion order, with the paint and tab orders sorted lazily.
    class ChildControlList
    {
    public:
        enum Order : int32_t
        {
            kInsertionOrder = 0,
            kPaintOrder = 1,
            kTabOrder = 2
        };

        explicit ChildControlList(LControl* owner) : mOwner(owner) {}
        ChildControlList(const ChildControlList&) = delete;
        ChildControlList& operator=(const ChildControlList&) = delete;

        // 0; E_INVALIDARG for null; E_FAIL when a child of the same name is present.
        int32_t Add(LControl* child);
        // The former index, or -1 when the child is not here.
        int32_t Remove(LControl* child);
        // 1 when there was no child, else 0.
        int32_t RemoveAll();
        // Throws the runtime error for an index at or beyond the count and for an unknown order.
        const RCPtr<LControl>& GetAt(uint32_t index, int32_t order = kInsertionOrder);
        uint32_t GetCount() const { return mChildren.GetCount(); }
        // 0; 1 when the name is the child's own; E_FAIL when a sibling has it; E_INVALIDARG when the
        // control is not a child.
        int32_t RenameChild(LControl* child, const WString& newName);
        // The insertion index (searched from the last), or -1.
        int32_t IndexOf(const LControl* child) const;
        // The position in the tab order, or -1.
        int32_t TabPositionOf(const LControl* child);
        // Marks both orders stale.
        void Touch() { ++mChangeCounter; }
        // How often the orders were sorted; for tests of their laziness.
        uint32_t GetSortCount() const { return mSortCount; }

    private:
        void SortIfStale();

        LControl* mOwner;
        RCPtrArray<LControl> mChildren;
        std::vector<uint32_t> mTabOrder;
        std::vector<uint32_t> mPaintOrder;
        uint32_t mChangeCounter = 1;
        uint32_t mSortedStamp = 0;
        uint32_t mSortCount = 0;
    };

    LControl(LControl* parent, const WString& name);

    // ---- Object, child list and tree ----
    const WString& GetName() const { return mName; }
    ChildControlList& GetChildren() { return mChildren; }
    uint32_t GetChildCount() const { return mChildren.GetCount(); }
    LControl* GetParent() const { return mParent.Get(); }
    // 1 when the control already has that parent. E_FAIL when the new parent has a child of this
    // control's name: nothing changes then. 0 when attached to the new parent (or detached, for null).
    int32_t SetParent(LControl* parent);
    int32_t SetRootWindow(IRootWindowServices* rootWindow);
    int32_t SetRootWindow(const RCPtr<IRootWindowServices>& rootWindow)
    {
        return SetRootWindow(rootWindow.Get());
    }
    RCPtr<LControl> FindChildByName(const WString& name);
    RCPtr<LControl> GetRootControl();
    RCPtr<IRootWindowServices> GetRootWindow() const;
    int32_t CollectDescendants(RCPtrArray<LControl>& list, bool skipHidden, bool includeSelf);
    void IncrementUnclippedCount();
    void DecrementUnclippedCount();
    int32_t GetUnclippedDescendantCount() const { return mUnclippedCount; }
    int32_t GetEffectiveZOrder() const;
    int32_t RemoveChildDeferred(LControl* child);
    int32_t FlushDeferredRemovals();
    WString GetString(const WString& id) const;
    RCPtr<LMenuItemUpdater> GetMenuItemUpdater();
    // Gates the handler table: set by the creator once the control is made.
    void SetNotificationsEnabled(bool enabled) { mNotificationsEnabled = enabled; }
    bool AreNotificationsEnabled() const { return mNotificationsEnabled; }
    const RCPtr<Handler>& GetNotificationHandler() const { return mHandler; }
    bool IsCreated() const { return mCreated; }
    // The creator's sequence after construction: ApplyDescriptor, CreateChildren, Initialize, OnCreated,
    // then notifications on and the created mark. A step that throws takes the control out of its
    // parent's list before the exception goes on.
    int32_t CompleteCreation(const RCPtr<LControlDescriptor>& descriptor);
    void SetCreated(bool created) { mCreated = created; }
    // Tells the paint walk which drawing hooks the control's class has. T names the class the control
    // was made as (its creator knows it): a hook that T leaves to this base draws nothing, so no update
    // rectangle is clipped for it. Decided once from the class, never from what a paint did. Unless T is
    // exactly the control's class, nothing changes; a control nobody declared has both hooks called.
    template <class T> void DeclarePaintHooksOf();

    // ---- Geometry ----
    const RectD& GetRect() const { return mRect; }
    double GetX() const { return mRect.x; }
    double GetY() const { return mRect.y; }
    double GetWidth() const { return mRect.width; }
    double GetHeight() const { return mRect.height; }
    const PointD& GetScrollOffset() const { return mScrollOffset; }
    const RCPtr<LLayoutDescriptor>& GetLayout() const { return mLayout; }
    // The control's own copy of its layout (normally a clone of its descriptor's).
    void SetLayoutDescriptor(const RCPtr<LLayoutDescriptor>& layout);
    int32_t UpdateLayout();
    int32_t SetBounds(const PointD& position, const PointD& size);
    int32_t SetLayout(int32_t axis, const PositionSpec& position, const SizeSpec& size);
    int32_t SetLayoutBothAxes(const PositionSpec& xPosition, const SizeSpec& xSize,
                              const PositionSpec& yPosition, const SizeSpec& ySize);
    int32_t SetMinMaxSize(int32_t axis, const SizeLimitSpec& minimum, const SizeLimitSpec& maximum);
    RectD GetChildrenBounds();
    RectD GetClientRect(int32_t lookIndex = -1) const;
    PointD GetRootPosition() const;
    int32_t ConvertPointFrom(const LControl* other, PointD& point) const;
    bool IsDockedOnAxis(int32_t axis) const;
    bool IsDockedOnAnyAxis() const { return IsDockedOnAxis(0) || IsDockedOnAxis(1); }
    int32_t GetDockedAxisCount() const;

    // ---- Layout solver ----
    // Places a control by its layout: against its parent, or for a top-level control against the
    // given screen rectangle, client extent and fallback point.
    int32_t ComputeLayoutRect(const LLayoutDescriptor* layout, LControl* parent, const RectD& parentRect,
                              const PointD& clientExtent, const PointD& fallbackPoint, RectD& out);
    int32_t ApplyLayoutMinSize(PointD& position, PointD& size);
    int32_t ApplyLayoutMaxSize(PointD& position, PointD& size);

    // ---- Painting, looks, invalidation ----
    const RCPtrArray<LLook>& GetLooks() const { return mLooks; }
    const std::vector<float>& GetLookWeights() const { return mLookWeights; }
    RCPtr<LLook> GetLook(int32_t index) const;
    // The text-foreground part of look `index` (-1: the shown look) becomes `part`; E_INVALIDARG for a
    // null part, E_FAIL without that look. Nothing is invalidated.
    int32_t SetLookTextPart(const RCPtr<LVisualPart>& part, int32_t index);
    int32_t GetShownLookIndex() const;
    int32_t SetLookWeight(int32_t index, float weight, bool exclusive);
    int32_t ClearLookRegions();
    int32_t ClearLookRegion(int32_t index);
    int32_t SetLookRegion(int32_t index, const RectRegion& region);
    int32_t SetLookRegionExcluding(int32_t index, int32_t excludedIndex);
    // The look's extra image (null clears it): 1 when clearing an image that was not there, E_FAIL
    // without such a look; the control repaints when the look is the shown one.
    int32_t SetLookImage(const RCPtr<LBitmap>& bitmap, int32_t resizeType, int32_t lookIndex, bool replace);
    bool IsTextTruncated() const;
    void InvalidateFloatingDescendants();
    float GetOpacity() const { return mOpacity; }
    void SetLabelTextScrolls(bool scrolls) { mLabelTextScrolls = scrolls; }
    bool IsContentCacheOn() const { return mContentCacheOn; }
    // The three runs of clipped children in paint order, each advancing index past its run.
    int32_t PaintUndockedChildren(LRenderer& renderer, const RectRegion& region,
                                  RCPtrArray<LControl>& floating, const RectD& origin, const RectD& clip,
                                  uint32_t& index);
    int32_t PaintPartlyDockedChildren(LRenderer& renderer, const RectRegion& region,
                                      RCPtrArray<LControl>& floating, const RectD& origin, const RectD& clip,
                                      uint32_t& index);
    int32_t PaintFullyDockedChildren(LRenderer& renderer, const RectRegion& region,
                                     RCPtrArray<LControl>& floating, const PointD& translation,
                                     uint32_t& index);

    // ---- Value, text, fonts ----
    double GetNormalizedValue() const { return mNormalizedValue; }
    double GetValue() const { return NormalizedToValue(mNormalizedValue); }
    double GetMinValue() const { return mMinValue; }
    double GetMaxValue() const { return mMaxValue; }
    int32_t GetTaper() const { return mTaper; }
    double NormalizedToValue(double t) const;
    double ValueToNormalized(double v) const;
    const WString& GetText() const { return mText; }
    bool SetText(const WString& text, bool relayout);
    int32_t SetFont(const RCPtr<LFont>& font);
    int32_t SetFontFromDescription(const WString& face, float size, int32_t style, bool relative);
    const RCPtr<LFont>& GetFont() const { return mFont; }
    void SetFontInheritsFromParent(bool inherits) { mFontInheritsFromParent = inherits; }
    void SetFontSizeIsRelative(bool relative) { mFontSizeIsRelative = relative; }

    // ---- Creation ----
    const RCPtr<LControlDescriptor>& GetDescriptor() const { return mDescriptor; }
    bool IsReapplying() const { return mReapplying; }
    bool GetUseParentToolTip() const { return mUseParentToolTip; }
    void SetUseParentToolTip(bool use) { mUseParentToolTip = use; }
    bool GetWantsTab() const { return mWantsTab; }

    // ---- Mouse ----
    int32_t SetDragThreshold(int32_t pixels);
    int32_t GetDragThreshold() const { return mDragThreshold; }
    int32_t SetCursor(CursorHandle cursor);
    CursorHandle ApplyCursor();
    bool HasCapture() const { return mCapture; }
    bool IsHovered() const { return mHover; }
    void SetHitTestExcluded(bool excluded) { mHitTestExcluded = excluded; }
    const PointD& GetPressPoint() const { return mPressPoint; }
    const PointD& GetDragDelta() const { return mDragDelta; }
    const PointD& GetVelocity() const { return mVelocity; }
    // The control under the point (control coordinates) that takes an event, or null.
    virtual RCPtr<LControl> HitTest(const PointI& point, bool insideAncestors, PointI& localPoint,
                                    int32_t& level);

    // ---- Keyboard and focus ----
    bool HasFocus() const { return mHasFocus; }
    bool ContainsFocus() const { return mContainsFocus; }
    bool IsFocusable();
    // IsFocusable or HasFocusableDescendant: the control itself or something inside it can take the
    // focus.
    bool CanBeFocused();
    bool IsNotFocusable() const { return mNotFocusable; }
    bool IsNotFocusableInChain(bool checkParents) const;
    void SetFocusBoundary(bool boundary) { mFocusBoundary = boundary; }
    void SetWantsTab(bool wantsTab) { mWantsTab = wantsTab; }
    RCPtr<LControl> GetFocusedChild();
    RCPtr<LControl> GetFirstFocusableChild();
    RCPtr<LControl> GetLastFocusableChild();
    bool OnChildFocus(LControl* child);
    uint32_t GetLocalHotKey(const WString& notificationId) const;
    bool HasLocalHotKey(const WString& notificationId) const;
    int32_t OnLocalHotKey(const RCPtr<LNotificationDistributor>& sender,
                          const RCPtr<LNotification>& notification);

    // ---- Conditions, idle, kinetic scrolling ----
    uint32_t ComputeConditions() const;
    void UpdateConditions();
    const RCPtr<LConditionsParam>& GetConditionsParam() const { return mConditions; }
    void SetForcedHover(bool forced);
    bool IsVisibleInChain(bool checkParents) const;
    bool IsEnabledInChain(bool checkParents) const;
    bool IsVisible() const;
    bool IsEnabled() const;
    int32_t RequestIdle();
    int32_t ReleaseIdle();
    int32_t GetIdleRequestCount() const { return mIdleRequests; }
    int32_t OnIdle(const RCPtr<LNotificationDistributor>& sender, const RCPtr<LNotification>& notification);
    int32_t StartKineticScroll(int32_t axis, double speed, double maximum, double minimum, LControl* linked);
    int32_t StopKineticScroll(int32_t axis);
    bool IsKineticScrollActive(int32_t axis) const { return mKinetic[axis & 1].active; }
    double GetKineticSpeed(int32_t axis) const { return mKinetic[axis & 1].speed; }
    void SetDeceleration(double pixelsPerSecondSquared) { mDeceleration = pixelsPerSecondSquared; }

    // ---- Tooltips and context menus ----
    int32_t ShowContextMenu(const RCPtr<IMenuDescription>& menu);
    int32_t SetContextMenu(const RCPtr<IMenuDescription>& menu);
    int32_t UpdateMenuHotKeys(const IMenuDescription* menu, bool registerKeys);
    int32_t OnMenuHotKey(const RCPtr<LNotificationDistributor>& sender,
                         const RCPtr<LNotification>& notification);
    int32_t GetContextMenuDescriptors(RCPtrArray<IMenuDescription>& out);
    void SetToolTipText(const WString& text) { mToolTipText = text; }

    // ---- Dragging ----
    int32_t GetDragMode() const { return mDragMode; }
    int32_t GetDragFlags() const { return mDragFlags; }
    const RCPtr<LControl>& GetDropTarget() const { return mDropTarget; }

    // ---- Virtual operations, in table order ----
    virtual int32_t SetText(const WString& text);
    virtual double SetNormalizedValue(double t);
    virtual int32_t OnValueChanged();
    virtual int32_t SetValueRange(double minimum, double maximum, int32_t taper);
    virtual int32_t OnBeginResize();
    virtual int32_t OnEndResize();
    virtual int32_t ScrollContent(const PointD& oldOffset, const PointD& newOffset);
    virtual int32_t OnChildChanged(LControl* child);
    virtual PointD GetMinimumSize();
    virtual PointD GetMaximumSize();
    virtual bool SetClipToParent(bool clip);
    virtual const PointD& SetScrollOffset(const PointD& offset);
    virtual RCPtr<LStringTable> GetStringTable() const;
    virtual bool IsEditTarget() const;
    virtual RCPtr<LControl> GetEditTarget();
    virtual bool CanPerformEdit(int32_t operation);
    virtual int32_t PerformEdit(int32_t operation);
    virtual int32_t SetDragMode(int32_t mode, int32_t flags);
    virtual int32_t BeginDrag();
    virtual int32_t RebaseDrag();
    virtual int32_t DragMoveResize(const ConstRCPtr<LPointWithModifiersParam>& param);
    virtual int32_t OnDragMoved(const ConstRCPtr<LPointWithModifiersParam>& param);
    virtual int32_t EndDrag();
    virtual int32_t FindDropTarget(RCPtr<LControl>& out, LControl* dragged, const PointD& point);
    virtual bool CanAcceptDrop(LControl* dragged);
    virtual uint32_t GetDropAutoScrollDirections(LControl* dragged);
    virtual RectD GetContentExtent(LControl* asker);
    virtual RectD GetClientSize() const;
    virtual int32_t AdjustDragRect(RectD& rect);
    virtual int32_t OnDragEnter(LControl* dragged);
    virtual int32_t OnDragOver(LControl* dragged, const PointD& point);
    virtual int32_t OnDragLeave(LControl* dragged);
    virtual int32_t Drop(LControl* dragged);
    virtual int32_t SetFocus(bool forward);
    virtual int32_t SetFocusable(bool notFocusable);
    virtual bool HasFocusableDescendant();
    virtual int32_t OnConditionsChanged(const RCPtr<LConditionsParam>& conditions);
    virtual int32_t Close();
    virtual int32_t RegisterNotifications();
    virtual int32_t OnChildRemoved(LControl* child, int32_t index);
    virtual bool SetVisible(bool visible);
    virtual bool IsTransparentAt(const PointI& point);
    virtual int32_t GetLookColorAt(uint32_t& color, const PointI& point, int32_t lookIndex);
    virtual int32_t IsCommandEnabled(const IMenuDescription* menu, int32_t itemIndex,
                                     const WString& notificationId, int32_t& itemState);
    // Asked before a menu shows a command item: the control may change the item's enabled flag, check
    // mark and label. 0 when it answered, 1 when it leaves the item as it is. The base passes the
    // question on to IsCommandEnabled, whose answer sets the enabled flag.
    virtual int32_t UpdateMenuItem(const IMenuDescription* menu, int32_t itemIndex,
                                   const WString& notificationId, LMenuItemState& state);
    virtual const RCPtr<IMenuDescription>& GetContextMenu() const;
    virtual int32_t OnContextMenuPopup(LControl* popupMenu);
    virtual int32_t ShowLook(int32_t index);
    virtual int32_t AddLook(const RCPtr<LLook>& look);
    virtual int32_t GetInitialWindowRect(RectD& rect);
    virtual int32_t SetEnabled(bool enabled);
    virtual int32_t ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor);
    virtual int32_t Paint(LRenderer& renderer, const RectRegion& region, RCPtrArray<LControl>& floating,
                          bool floatingPass);
    virtual int32_t InvalidateRect(const RectD& rootRect, bool clip, const RectD& localRect);
    virtual int32_t InvalidateLocal(const RectD& rect, bool clip);
    virtual int32_t OnFontChanged();
    virtual int32_t OnFocusRequest(LControl* requester);
    virtual int32_t OnLeftButtonDown(const ConstRCPtr<LMouseButtonParam>& param);
    virtual int32_t OnLeftButtonUp(const ConstRCPtr<LMouseButtonParam>& param);
    virtual int32_t OnMiddleButtonDown(const ConstRCPtr<LMouseButtonParam>& param);
    virtual int32_t OnMiddleButtonUp(const ConstRCPtr<LMouseButtonParam>& param);
    virtual int32_t OnRightButtonDown(const ConstRCPtr<LMouseButtonParam>& param);
    virtual int32_t OnRightButtonUp(const ConstRCPtr<LMouseButtonParam>& param);
    virtual int32_t OnMouseMoveHook(const ConstRCPtr<LPointWithModifiersParam>& param);
    virtual int32_t OnVerticalWheel(const ConstRCPtr<LMouseWheelParam>& param);
    virtual int32_t OnHorizontalWheel(const ConstRCPtr<LMouseWheelParam>& param);
    virtual int32_t OnClick(const ConstRCPtr<LMouseButtonParam>& param);
    virtual int32_t OnLeftClick(const ConstRCPtr<LMouseButtonParam>& param);
    virtual int32_t OnMiddleClick(const ConstRCPtr<LMouseButtonParam>& param);
    virtual int32_t OnRightClick(const ConstRCPtr<LMouseButtonParam>& param);
    virtual int32_t OnLeftClickHook(const ConstRCPtr<LMouseButtonParam>& param);
    virtual int32_t OnMiddleClickHook(const ConstRCPtr<LMouseButtonParam>& param);
    virtual int32_t OnRightClickHook(const ConstRCPtr<LMouseButtonParam>& param);
    virtual bool ContainsPoint(const PointI& point) const;
    virtual RCPtr<LControl> GetNextChildInTabOrder(LControl* child, bool backwards);
    virtual int32_t OnKeyHook(const ConstRCPtr<LKeyParam>& key);
    virtual int32_t OnSiblingKey(const ConstRCPtr<LKeyParam>& key);
    virtual int32_t OnKey(const ConstRCPtr<LKeyParam>& key);
    virtual int32_t OnTabKey(const ConstRCPtr<LKeyParam>& key);
    // Receivers: the clients of one sibling-key offer; out: their indexes in offering order.
    virtual int32_t SortByTabOrder(const LKeyParam& key, const std::vector<LNotificationClient*>& receivers,
                                   std::vector<uint32_t>& order);
    virtual int32_t ApplyParentFont();
    virtual int32_t OnParentScrolled(const PointD& oldOffset, const PointD& newOffset);
    virtual int32_t OnChildBoundsChanged(LControl* child);
    virtual int32_t OnTick();
    virtual int32_t PaintBehindChildren(LRenderer& renderer);
    virtual int32_t PaintOverChildren(LRenderer& renderer);
    virtual int32_t CreateChildren(const RCPtr<LControlDescriptor>& descriptor);
    virtual int32_t Initialize();
    virtual int32_t ApplyCreateParams();
    virtual int32_t AddChildFromDescriptor(LControl* child, const RCPtr<LControlDescriptor>& descriptor);
    virtual int32_t OnCreated();
    virtual WString GetToolTipText() const;
    virtual int32_t ShowToolTip(bool show);
    virtual RectD GetVisibleContentRect() const;

    // ---- UITarget ----
    int32_t OnMouseEnter() override;
    int32_t OnMouseMove(const ConstRCPtr<LPointWithModifiersParam>& param) override;
    int32_t OnMouseDown(const ConstRCPtr<LMouseButtonParam>& param) override;
    int32_t OnMouseUp(const ConstRCPtr<LMouseButtonParam>& param) override;
    int32_t OnMouseLeave() override;
    int32_t CaptureMouse(uint32_t button, int32_t x, int32_t y) override;
    int32_t ReleaseMouseCapture() override;
    int32_t OnKeyDown(const ConstRCPtr<LKeyParam>& key) override;
    int32_t OnVerticalMouseWheel(const ConstRCPtr<LMouseWheelParam>& param) override;
    int32_t OnHorizontalMouseWheel(const ConstRCPtr<LMouseWheelParam>& param) override;
    int32_t OnMouseWheel(const ConstRCPtr<LMouseWheelParam>& param);
    int32_t OnSize(int32_t width, int32_t height) override;
    int32_t CanReleaseFocus() override;
    int32_t KillFocus() override;

    // ---- Reference counting and notifications ----
    int32_t ReleaseInternalReferences() override;
    int32_t ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                const RCPtr<LNotification>& notification) override;
    int32_t Unsubscribe(const RCPtr<LNotificationDistributor>& distributor, const char16_t* name) override;

    // Sends a notification of the name with the parameter to this control's subscribers, at once.
    void DistributeNotification(const char16_t* name,
                                const ConstRCPtr<LRefCountedObject>& parameter = nullptr);

protected:
    ~LControl() override;

    // GetLook's choice without a reference of its own: the look stays owned by the control.
    LLook* FindLook(int32_t index) const;
    // True when the tree the control is in has a root window at its top.
    bool HasRootWindow() const;

    // The kinetic motion of one axis of the scroll offset.
    struct KineticAxis
    {
        bool active = false;
        bool fling = false;
        double startTime = 0.0;
        double speed = 0.0;
        double minimum = 0.0;
        double maximum = 0.0;
        // The part of a step that did not yet make a whole pixel.
        double remainder = 0.0;
        RCPtr<LControl> linked;
    };

    IFrameworkApp* App() const { return GetFrameworkApp(); }
    uint32_t NowMilliseconds() const;
    double NowSeconds() const;
    bool LayoutClipToParent() const;
    bool LayoutVisible() const;
    bool LayoutEnabled() const;
    int32_t LayoutZOrder() const;
    int32_t LayoutTabStop() const;
    void SetLayoutVisibleFlag(bool visible);
    void SetLayoutEnabledFlag(bool enabled);
    void SetLayoutTabStop(int32_t tabStop);
    void SetLayoutClipFlag(bool clip);
    // A sibling renamed: this control's position and size references follow the name.
    void RenameLayoutReferences(const WString& oldName, const WString& newName);
    bool IsHidden() const;
    bool HasParentWithFocus() const;
    // IsFocusable of an enabled control, its descendants' answer given.
    bool TakesFocusItself(bool hasFocusableDescendant) const;
    // The subtree is leaving its window: a capture or focus held inside it goes, else the window would
    // keep a detached holder and take no more pointer input (or keys) from then on.
    void ReleaseInputHeldInside();
    void NotifyConditionChanges(uint32_t previous, uint32_t current);
    void StepKineticAxis(int32_t axis);
    void ForwardPendingPress();
    // A release after a kinetic pan: a fast swipe keeps the content moving.
    void StartFling();
    void ApplyDragStep(double dx, double dy);
    // The layout's position and size Abs values that a drag's displacements count from.
    void SaveDragStartLayout();
    int32_t UpdateDropTarget(const PointD& window, double& ax, double& ay, uint32_t& autoFlags,
                             LControl*& scrolled);
    void RunAutoScroll(LControl* scrolled, uint32_t autoFlags, double ax, double ay);
    bool HasStringTable() const { return static_cast<bool>(mStringTable); }
    int32_t ComputeLayoutAxis(int32_t axis, const LLayoutDescriptor& layout, LControl* parent,
                              const RectD& parentRect, const PointD& clientExtent,
                              const PointD& fallbackPoint, double& position, double& size);
    // The "Self" minimum of an axis raised so that the shown look's text fits (text overflow
    // "Expand"); size is the proposed size.
    double TextGrowthMinimum(int32_t axis, double minimum, const PointD& size);
    void ResizeLooks();
    void PaintChildren(LRenderer& renderer, const RectRegion& region, int32_t lookIndex,
                       RCPtrArray<LControl>& floating);
    int32_t PaintDockedRun(LRenderer& renderer, const RectRegion& region, RCPtrArray<LControl>& floating,
                           const RectD& origin, const RectD& clip, int32_t dockedAxes, uint32_t& index);
    static RectD LayoutRoundRect(const RectD& rect);
    // The end of a key's way up: the window's hot keys, then the application's. 0 when a binding took
    // the key, 1 when none binds it. A bound command first validates the window's focused field, as a
    // click elsewhere does (edit requests excepted: they work on the field as it is); a field that
    // refuses its text keeps it, and the command does not run.
    static int32_t OfferToHotKeys(const RCPtr<IRootWindowServices>& root, const LKeyParam& key);
    // Every look, from the last to the first, gets the control's text.
    void PassTextToLooks();
    int32_t ApplyMinMaxAgainstControl(int32_t axis, bool maximum, PointD& position, PointD& size,
                                      bool& usable);

    // Object and tree.
    RCPtr<Handler> mHandler;
    bool mNotificationsEnabled = false;
    WString mName;
    RCPtr<LLayoutDescriptor> mLayout;
    RectD mRect;
    PointD mScrollOffset;
    int32_t mUnclippedCount = 0;
    // False when the control's class leaves that hook to the base (DeclarePaintHooksOf): the paint
    // walk then does not call it.
    bool mPaintsBehindChildren = true;
    bool mPaintsOverChildren = true;
    RCPtr<LConditionsParam> mConditions;

    // Input and drag state.
    bool mHasFocus = false;
    bool mContainsFocus = false;
    bool mHover = false;
    bool mForcedHover = false;
    bool mCapture = false;
    bool mPressed[3] = {false, false, false};
    bool mDrag[3] = {false, false, false};
    bool mHitTestExcluded = false;
    int32_t mDragThreshold = 1;
    int32_t mDragMode = 0;
    int32_t mDragFlags = 0;
    PointD mPressPoint;
    ConstRCPtr<LMouseButtonParam> mPressParam;
    uint32_t mPressTime = 0;
    uint32_t mReleaseTime = 0;
    uint32_t mCurrentTime = 0;
    uint32_t mLastMoveTime = 0;
    PointD mDragDelta;
    PointD mVelocity;
    CursorHandle mCursor = 0;
    CursorHandle mSavedCursor = 0;
    bool mPressForwarding = false;
    RCPtr<LControl> mCachedHitChild;
    PointI mCachedHitPoint;
    int32_t mCachedHitLevel = 0;
    PointD mDragStartSize;
    PointD mDragStartParentScroll;
    double mDragStartLayout[4] = {0, 0, 0, 0};
    bool mDragWasUnclipped = false;
    bool mDragDockedAtStart[2] = {false, false};
    RCPtr<LControl> mDropTarget;

    // Value.
    double mNormalizedValue = 0.0;
    double mMinValue = 0.0;
    double mMaxValue = 0.0;
    int32_t mTaper = 0;

    // Painting.
    RCPtrArray<LLook> mLooks;
    std::vector<float> mLookWeights;
    float mOpacity = 1.0f;
    bool mLabelTextScrolls = false;
    bool mContentCacheOn = false;

    // Tree links and per-control services.
    RCPtr<LControl> mParent;
    RCPtr<IRootWindowServices> mRootWindow;
    RCPtr<LStringTable> mStringTable;
    RCPtr<LControlDescriptor> mDescriptor;
    RCPtr<LNotificationDistributor> mApplicationCenter;
    bool mReapplying = false;
    // While a descriptor is applied: its font is set before the control is laid out afresh at the end,
    // so setting the font lays nothing out and marks nothing for repainting.
    bool mApplyingDescriptor = false;
    std::unique_ptr<HotKeyMap> mLocalHotKeys;
    bool mNotFocusable = true;
    bool mFocusBoundary = false;
    bool mWantsTab = false;
    bool mUseParentToolTip = false;

    // Fonts and text.
    bool mFontInheritsFromParent = false;
    bool mFontNameInherited = false;
    bool mFontSizeInherited = false;
    bool mFontStyleInherited = false;
    bool mFontSizeIsRelative = false;
    float mRelativeSizeFactor = 0.0f;
    RCPtr<LFont> mFont;
    WString mText;
    RCPtr<IMenuDescription> mContextMenu;
    WString mToolTipText;

    bool mCreated = false;
    bool mInChildResizePass = false;
    int32_t mIdleRequests = 0;
    KineticAxis mKinetic[2];
    double mDeceleration = 1000.0;
    bool mIdleSuspended = false;
    RCPtrArray<LControl> mDeferredRemovals;
    RCPtr<LMenuItemUpdater> mMenuItemUpdater;
    ChildControlList mChildren;

    // Geometry pass flags.
    bool mInSetScrollOffset = false;
    bool mChildIsDocked = false;
    bool mResizing = false;
    RectD mSavedClientRect;

    friend class ChildControlList;
};

template <class T> void LControl::DeclarePaintHooksOf()
{
    static_assert(std::is_base_of_v<LControl, T>);
    if (typeid(*this) != typeid(T))
        return;
    // &T::Hook names this base's member exactly when no class from LControl down to T overrides it.
    // Anything that cannot be named so counts as drawing.
    using Hook = int32_t (LControl::*)(LRenderer&);
    mPaintsBehindChildren =
        !requires { requires std::is_same_v<decltype(&T::PaintBehindChildren), Hook>; };
    mPaintsOverChildren = !requires { requires std::is_same_v<decltype(&T::PaintOverChildren), Hook>; };
}

// The child pointer's control, or null.
inline LControl* AsControl(LNotificationClient* client)
{
    return dynamic_cast<LControl*>(client);
}

} // namespace Orb
