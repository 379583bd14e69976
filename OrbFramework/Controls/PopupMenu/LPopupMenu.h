// The popup menu ("Framework.PopupMenu"): one level of a menu tree shown as menu rows in the list box's
// popup mode. It opens submenus beside itself (by resting the pointer on a head for 250 ms, by Right,
// or by choosing the head), follows the pointer and the keys across the open levels, and when a command
// is chosen hands the item's notification id with an LMenuActivationParam to its command target: an
// explicit target queue (the menu bar's popups post into the root window's queue) or the nearest
// control above it. Before it shows, each command item is offered to its item updater's control
// (UpdateMenuItem). A self-closing popup (a context menu) closes on a choice, Escape or losing the focus;
// a combo menu's popup is shown and hidden by its combo menu. While the pointer rests on a row, the
// item's status text is the application's status text; leaving the row puts the bar's own text back.
#pragma once

#include "OrbFramework/ControlBase/Control/PopupControls.h"
#include "OrbFramework/Controls/CheckedListBox/LCheckedListBox.h"
#include "OrbFramework/Controls/MenuDescriptor/LMenuDescriptor.h"
#include "OrbFramework/Notification/LNotificationQueue.h"

namespace Orb
{

class LMenuListBoxItem;

class LPopupMenu : public LControlClass<LPopupMenu, LCheckedListBox>, public IPopupMenuControl
{
public:
    // How long the pointer rests before a submenu opens or closes.
    static constexpr uint32_t kSubmenuDelayMs = 250;

    LPopupMenu(LControl* parent, const WString& name);

    // ---- Menu ----
    // Keeps a copy of the menu; E_INVALIDARG for null.
    int32_t SetMenuDescriptor(const RCPtr<LMenuDescriptor>& menu);
    int32_t SetMenuDescriptor(const RCPtr<IMenuDescription>& menu) override;
    const RCPtr<LMenuDescriptor>& GetMenuDescriptor() const { return mMenuDescriptor; }
    // A submenu takes item index of its parent popup as its menu; E_INVALIDARG unless the parent is a
    // popup and that item has items.
    int32_t SetMenuDescriptorFromParent(uint32_t index);
    // E_INVALIDARG for null; E_FAIL when a target is set already.
    int32_t SetTargetQueue(const RCPtr<LNotificationQueue>& queue);
    void SetItemUpdater(const RCPtr<LMenuItemUpdater>& updater) { mItemUpdater = updater; }
    void SetClosesItself(bool closesItself) { mClosesItself = closesItself; }
    bool GetClosesItself() const { return mClosesItself; }
    bool IsClosed() const { return mClosed; }
    // The explicit target, else the nearest control above that is no popup; null when none.
    RCPtr<LNotificationReceiver> GetCommandTarget();

    // ---- Showing and closing ----
    int32_t ShowAtCursor() override;
    // Closes the whole chain of popups from its top. (The control base's Close detaches a control.)
    int32_t CloseMenu();
    int32_t CloseSubmenus();
    // E_INVALIDARG for an item without items.
    int32_t OpenSubmenu(uint32_t index);
    const RCPtr<LPopupMenu>& GetOpenSubmenu() const { return mOpenSubmenu; }
    RCPtr<LPopupMenu> GetParentPopup() const;
    // The deepest open submenu of the chain below this popup (this popup without one).
    RCPtr<LPopupMenu> GetDeepestSubmenu();

    // ---- Items ----
    // 0, or 1 without a row.
    int32_t RebuildItems();
    // E_FAIL without menu or target.
    int32_t AssignShortcutTexts(LMenuDescriptor& menu);
    int32_t RefreshItemStates();
    virtual int32_t MeasureItemWidth(uint32_t index);
    RCPtr<LMenuListBoxItem> GetMenuRow(uint32_t rowIndex) const;
    int32_t GetSeparatorRowHeight() const { return mSeparatorRowHeight; }

    // ---- Overrides ----
    int32_t SetFocus(bool forward) override;
    int32_t OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    int32_t ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor) override;
    int32_t OnFocusRequest(LControl* requester) override;
    int32_t OnMouseMoveHook(const ConstRCPtr<LPointWithModifiersParam>& param) override;
    int32_t OnLeftButtonUp(const ConstRCPtr<LMouseButtonParam>& param) override;
    int32_t OnKeyHook(const ConstRCPtr<LKeyParam>& key) override;
    int32_t OnTick() override;
    int32_t Initialize() override;
    int32_t OnCreated() override;
    int32_t OnSelectionChanged() override;
    int32_t OnItemActivated(int32_t index) override;
    int32_t AddRow() override;
    int32_t UpdateRow(uint32_t itemIndex, int32_t& rowIndex) override;
    int32_t GetItemsHeight() const override;
    bool IsItemSelectable(uint32_t index) const override;
    // Menu items are never reordered: sorting answers E_NOTIMPL and moves neither caret nor anchor.
    void SwapItems(uint32_t a, uint32_t b) override;
    int32_t SortItemRange(uint32_t start, uint32_t count) override;

protected:
    ~LPopupMenu() override = default;

private:
    // A row's hover bit: on posts its item's status text (when it has one), off the default text.
    int32_t OnRowHoverChange(const RCPtr<LNotificationDistributor>& sender,
                             const RCPtr<LNotification>& notification);
    RCPtr<LMenuItemDescriptor> ItemAt(int32_t index) const;
    bool IsHead(int32_t index) const;
    // Opens the head's submenu with its first item highlighted; keeps this popup open.
    void OpenHead(uint32_t index);
    void ApplySizeLimits();
    void StartTimer();
    void StopTimer();
    // The parent popup highlights the item whose submenu is open.
    void SyncParentHighlight();
    RCPtr<LPopupMenu> GetTopPopup();
    bool InChain(const LPopupMenu* popup);

    RCPtr<LMenuDescriptor> mMenuDescriptor;
    RCPtr<LPopupMenu> mOpenSubmenu;
    RCPtr<LMenuDescriptor> mOpenSubmenuItem;
    RCPtr<LNotificationReceiver> mTargetReceiver;
    RCPtr<LMenuItemUpdater> mItemUpdater;
    bool mHoverTimerRunning = false;
    uint32_t mHoverTimerStart = 0;
    bool mKeepOpenOnFocusChange = false;
    bool mClosesItself = true;
    bool mClosed = false;
    int32_t mSeparatorRowHeight = 0;
    int32_t mSeparatorCount = 0;
};

} // namespace Orb
