// The base of every control whose content can be larger than its visible area: it keeps a client
// extent (the content's size), moves the content by the control's scroll offset and keeps up to two
// scroll bars in step with that offset. The bars and the corner piece between them are sub-controls of
// the skin found by name ("hBar", "vBar", "corner"); a view without them scrolls only by its offset.
// Derived classes (list boxes, text boxes, panels, dialogs) call UpdateScrollBars or SetClientExtent
// after changing their content; a list box scrolls its vertical axis in whole rows (stepped mode).
#pragma once

#include "OrbFramework/ControlBase/Control/LControl.h"
#include "OrbFramework/Controls/ScrollView/IScrollBarControl.h"
#include "OrbFramework/Notification/NotificationHandler.h"

#include <cstdint>

namespace Orb
{

class LScrollView : public LControl
{
public:
    // Automatic extent modes: which axes of the client extent follow the children's far edges.
    enum AutoExtent : int32_t
    {
        kAutoExtentOff = 0,
        kAutoExtentWidth = 1,
        kAutoExtentHeight = 2,
        kAutoExtentBoth = 3
    };

    LScrollView(LControl* parent, const WString& name);

    // 0 changed, 1 unchanged (both axes within the smallest double step of 1).
    int32_t SetClientExtent(double width, double height);
    const PointD& GetClientExtent() const { return mClientExtent; }
    // Stores the mode and the margins added to the children's far edges, and applies them at once; 0.
    int32_t SetAutoClientExtent(int32_t mode, int32_t marginX, int32_t marginY);
    int32_t GetAutoClientExtentMode() const { return mAutoExtentMode; }
    // 1 when the mode is off, else SetClientExtent's result.
    int32_t UpdateAutoClientExtent();
    // Shows and hides the bars by what the content needs and sets their values; 1 when re-entered.
    int32_t UpdateScrollBars();
    void UpdateScrollBarValues();
    // The room the bars take: the corner's size, else the vertical bar's width and the horizontal
    // bar's height (0 for a missing one).
    PointD GetScrollBarSize() const;

    // Stepped scrolling of the vertical axis: the bar moves in steps of step content units (a list
    // box's row height). A step of 0 or less turns stepped mode off.
    void SetVerticalStepped(bool stepped, int32_t step);
    bool IsVerticalStepped() const { return mVerticalStepped != 0; }
    int32_t GetVerticalStep() const { return mVerticalStep; }
    void SetDragScroll(bool dragScroll) { mDragScroll = dragScroll ? 1 : 0; }

    const RCPtr<LControl>& GetHorizontalBar() const { return mHorizontalBar; }
    const RCPtr<LControl>& GetVerticalBar() const { return mVerticalBar; }
    const RCPtr<LControl>& GetCorner() const { return mCorner; }
    // The thickness taken by each bar when shown (x: the vertical bar's width, y: the horizontal
    // bar's height).
    const PointD& GetBarThickness() const { return mBarThickness; }
    bool IsHorizontalBarShown() const;
    bool IsVerticalBarShown() const;

    // ---- Overrides of the control base ----
    int32_t OnBeginResize() override;
    int32_t OnEndResize() override;
    int32_t ScrollContent(const PointD& oldOffset, const PointD& newOffset) override;
    int32_t OnChildChanged(LControl* child) override;
    PointD GetMaximumSize() override;
    const PointD& SetScrollOffset(const PointD& offset) override;
    RectD GetContentExtent(LControl* asker) override;
    RectD GetClientSize() const override;
    int32_t OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    int32_t OnChildRemoved(LControl* child, int32_t index) override;
    int32_t ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor) override;
    int32_t OnVerticalWheel(const ConstRCPtr<LMouseWheelParam>& param) override;
    int32_t OnHorizontalWheel(const ConstRCPtr<LMouseWheelParam>& param) override;
    int32_t Initialize() override;
    int32_t ApplyCreateParams() override;
    RectD GetVisibleContentRect() const override;

    int32_t ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                const RCPtr<LNotification>& notification) override;
    int32_t Unsubscribe(const RCPtr<LNotificationDistributor>& distributor, const char16_t* name) override;

    // ---- Operations of its own ----
    // The extent changed: the bars follow (and the content cache, when on).
    virtual int32_t OnClientExtentChanged();
    // The area inside the bars changed size; nothing here.
    virtual int32_t OnClientRectChanged();
    // A bar appeared or went (vertical: which one); nothing here.
    virtual int32_t OnScrollBarVisibilityChanged(bool vertical);

protected:
    ~LScrollView() override;

    using ViewHandler = LNotificationHandler<LScrollView>;
    const RCPtr<ViewHandler>& GetViewHandler() const { return mViewHandler; }

private:
    int32_t OnBarValueChanged(const RCPtr<LNotificationDistributor>& sender,
                              const RCPtr<LNotification>& notification);
    void BindScrollBars();
    void ShowBar(bool vertical, bool show);
    bool BarTakesRoom(bool vertical) const;
    PointI ChildrenFarEdge();
    int32_t ApplyWheel(LControl* bar, bool add, uint32_t modifiers);
    void UpdateBarValue(bool vertical);
    static IScrollBarControl* AsBar(LControl* control);

    RCPtr<ViewHandler> mViewHandler;
    bool mUpdatingBars = false;
    bool mSettingOffset = false;
    bool mResizingView = false;
    RCPtr<LControl> mHorizontalBar;
    RCPtr<LControl> mVerticalBar;
    RCPtr<LControl> mCorner;
    PointD mClientExtent;
    PointD mBarThickness;
    int32_t mHorizontalStepped = 0;
    int32_t mVerticalStepped = 0;
    int32_t mHorizontalStep = 0;
    int32_t mVerticalStep = 0;
    int32_t mAutoExtentMode = 0;
    int32_t mExtentMarginX = 0;
    int32_t mExtentMarginY = 0;
    int32_t mDragScroll = 0;
};

} // namespace Orb
