/*
 * Shows a menu descriptor's items as rows of a checked list box, opens head items as child popups,
 * and turns a chosen item into a notification for a command target. The popups of one menu form a
 * chain. Each submenu is a child control of the level above, which holds it in mOpenSubmenu and
 * holds the item it came from in mOpenSubmenuItem. GetTopPopup climbs mParent, and
 * GetDeepestSubmenu follows mOpenSubmenu. A key reaching a level that has an open submenu is
 * passed down to it. Hover opens a head after a delay counted on idle ticks. RebuildItems must run
 * after any change to the item count or to labels, so that rows, widths and height match the
 * descriptor.
 */
#include "OrbFramework/Controls/PopupMenu/LPopupMenu.h"

#include "OrbFramework/Application/FrameworkApp.h"
#include "OrbFramework/Application/LRootWindow.h"
#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"
#include "OrbFramework/Controls/Button/LButton.h"
#include "OrbFramework/Controls/ComboMenu/LComboMenu.h"
#include "OrbFramework/Controls/MainMenu/LMainMenu.h"
#include "OrbFramework/Controls/MenuItem/LMenuListBoxItem.h"
#include "OrbFramework/Controls/PopupMenu/LMenuActivationParam.h"
#include "OrbFramework/Controls/PopupMenu/MenuPlacement.h"
#include "OrbFramework/Controls/PopupMenu/MenuShortcuts.h"
#include "OrbFramework/Renderer/LMeasurementRenderer.h"
#include "OrbFramework/Renderer/MeasurementRendererSource.h"
#include "OrbFramework/System/Keys/LGlobalHotKeyManager.h"

#include <algorithm>
#include <cmath>

namespace Orb
{

namespace
{
constexpr uint32_t kLeftKey = 0x25;
constexpr uint32_t kRightKey = 0x27;
constexpr uint32_t kEscapeKey = 0x1B;
constexpr uint32_t kEnterKey = 0x0D;

// Gives zero when there is no text, font or measurer, so a missing shortcut adds no width.
double TextWidth(const WString& text, const RCPtr<LFont>& font)
{
    const RCPtr<LMeasurementRenderer> measurer = GetMeasurementRenderer();
    if (text.IsEmpty() || !font || !measurer)
        return 0.0;
    return measurer->MeasureText(text, *font).width;
}
} // namespace

LPopupMenu::LPopupMenu(LControl* parent, const WString& name)
    : LControlClass<LPopupMenu, LCheckedListBox>(parent, name)
{
}

// ---------------------------------------------------------------------------------------------------
// Menu and target

RCPtr<LMenuItemDescriptor> LPopupMenu::ItemAt(int32_t index) const
{
    // A negative index, such as a caret of -1 when nothing is selected, gives null instead of
    // wrapping to a huge unsigned index.
    if (!mMenuDescriptor || index < 0)
        return nullptr;
    return mMenuDescriptor->GetItem(uint32_t(index));
}

bool LPopupMenu::IsHead(int32_t index) const
{
    // A head is an item that has items of its own, and only heads open submenus.
    const RCPtr<LMenuItemDescriptor> item = ItemAt(index);
    return item && item->GetItemCount() > 0;
}

int32_t LPopupMenu::SetMenuDescriptor(const RCPtr<LMenuDescriptor>& menu)
{
    if (!menu)
        return E_INVALIDARG;
    // Open submenus show items of the old descriptor, so they close before it is replaced.
    CloseSubmenus();
    // A copy of its own: the shortcut texts and the item states it writes stay in this popup.
    menu->Clone(mMenuDescriptor);
    AssignShortcutTexts(*mMenuDescriptor);
    return RebuildItems();
}

int32_t LPopupMenu::SetMenuDescriptor(const RCPtr<IMenuDescription>& menu)
{
    // A description that is not an LMenuDescriptor casts to null, which the overload above refuses
    // with E_INVALIDARG.
    LMenuDescriptor* descriptor = dynamic_cast<LMenuDescriptor*>(menu.Get());
    return SetMenuDescriptor(RCPtr<LMenuDescriptor>(descriptor));
}

int32_t LPopupMenu::SetMenuDescriptorFromParent(uint32_t index)
{
    const RCPtr<LPopupMenu> parent = GetParentPopup();
    // Only a head of the parent popup can feed a submenu.
    if (!parent || !parent->IsHead(int32_t(index)))
        return E_INVALIDARG;
    CloseSubmenus();
    // Unlike SetMenuDescriptor, this uses the parent's head item object itself, not a clone.
    // States and shortcut texts written here therefore land in the parent's item tree.
    mMenuDescriptor = RCPtr<LMenuDescriptor>(parent->ItemAt(int32_t(index)).Get());
    AssignShortcutTexts(*mMenuDescriptor);
    return RebuildItems();
}

int32_t LPopupMenu::SetTargetQueue(const RCPtr<LNotificationQueue>& queue)
{
    if (!queue)
        return E_INVALIDARG;
    // The queue can be set only once. A second call fails and keeps the first receiver.
    if (mTargetReceiver)
        return E_FAIL;
    mTargetReceiver = RCPtr<LNotificationReceiver>(queue->GetPostingReceiver().Get());
    // Shortcut texts depend on the target, so a menu that is already set is relabelled and
    // rebuilt.
    if (mMenuDescriptor)
    {
        AssignShortcutTexts(*mMenuDescriptor);
        RebuildItems();
    }
    return S_OK;
}

RCPtr<LNotificationReceiver> LPopupMenu::GetCommandTarget()
{
    if (mTargetReceiver)
        return mTargetReceiver;
    // Without a queue, commands go to the nearest ancestor that is not a popup. Every level of a
    // chain therefore reaches the same control.
    for (LControl* control = mParent.Get(); control != nullptr; control = control->GetParent())
        if (dynamic_cast<LPopupMenu*>(control) == nullptr)
            return RCPtr<LNotificationReceiver>(control);
    return nullptr;
}

int32_t LPopupMenu::AssignShortcutTexts(LMenuDescriptor& menu)
{
    const RCPtr<LNotificationReceiver> target = GetCommandTarget();
    if (!target)
        return E_FAIL;
    const RCPtr<IRootWindowServices> root = GetRootWindow();
    // With a queue, the root window is needed to tell whether the queue is the root's own.
    if (mTargetReceiver && !root)
        return E_FAIL;
    // Sources are pushed in this order: the target control's local keys (only without a queue),
    // then the root window's hot keys (without a queue, or when the queue is the root's), then the
    // application's hot keys.
    std::vector<MenuKeySource> sources;
    const auto managerSource = [](const RCPtr<LGlobalHotKeyManager>& keys) -> MenuKeySource
    {
        // A missing manager still pushes a source, but an empty one.
        if (!keys)
            return nullptr;
        return [keys](const WString& id, uint32_t& keyWord)
        {
            if (!keys->HasHotKey(id))
                return false;
            // Only the first key code bound to the id is shown.
            keyWord = keys->GetFirstKeyCode(id).GetKeyWord();
            return true;
        };
    };
    const RCPtr<LNotificationQueue> rootQueue = DynamicCast<LNotificationQueue>(root);
    const bool targetIsRootQueue =
        mTargetReceiver && rootQueue && rootQueue->GetPostingReceiver().Get() == mTargetReceiver.Get();
    if (!mTargetReceiver)
    {
        const RCPtr<LControl> control = DynamicCast<LControl>(target);
        if (control)
            sources.push_back(
                [control](const WString& id, uint32_t& keyWord)
                {
                    if (!control->HasLocalHotKey(id))
                        return false;
                    keyWord = control->GetLocalHotKey(id);
                    return true;
                });
    }
    if ((!mTargetReceiver || targetIsRootQueue) && root)
        sources.push_back(managerSource(root->GetHotKeyManager()));
    if (IFrameworkApp* app = GetFrameworkApp())
        sources.push_back(managerSource(app->GetHotKeyManager()));
    Orb::AssignShortcutTexts(menu, sources);
    return S_OK;
}

// ---------------------------------------------------------------------------------------------------
// Items and rows

RCPtr<LMenuListBoxItem> LPopupMenu::GetMenuRow(uint32_t rowIndex) const
{
    // Gives null for a row that is not a menu row.
    return RCPtr<LMenuListBoxItem>(dynamic_cast<LMenuListBoxItem*>(GetRow(rowIndex)));
}

int32_t LPopupMenu::RebuildItems()
{
    if (!mMenuDescriptor)
        return S_OK;
    // Keeps this popup alive through the calls below, even if one of them drops every other
    // reference to it.
    const RCPtr<LControl> hold(this);
    const uint32_t count = mMenuDescriptor->GetItemCount();
    SetItemCount(count);
    if (GetRowCount() == 0)
        return 1;
    // The last row serves as the template for measuring; its children give the room around the
    // label.
    LControl* row = GetRow(GetRowCount() - 1);
    const RCPtr<LControl> checkBox = row->FindChildByName(u"checkBox");
    const RCPtr<LControl> hotKey = row->FindChildByName(u"hotKeyLabel");
    // A negative base width, as ApplySizeLimits leaves it, means it has not been measured yet.
    // Example: a check box at x 4 with width 16 gives left 20; a shortcut label ending at 160 in a
    // 180-wide row gives right 20; the base is 20 + 20 + 20 = 60.
    if (GetRowBaseWidth() < 0)
    {
        // Room left of the label, right of the shortcut and between them.
        const int32_t left = checkBox ? int32_t(checkBox->GetX() + checkBox->GetWidth()) : 0;
        const int32_t right = hotKey ? int32_t(row->GetWidth() - (hotKey->GetX() + hotKey->GetWidth())) : 0;
        SetRowBaseWidth(left + right + 20);
    }
    // A separator's height is found by blanking the template row and laying it out. The row's text
    // and blank state are then put back.
    if (LListBoxItem* listRow = dynamic_cast<LListBoxItem*>(row))
    {
        const WString text = row->GetText();
        const bool blank = listRow->IsBlank();
        row->LControl::SetText(WString());
        listRow->SetBlank(true);
        row->UpdateLayout();
        mSeparatorRowHeight = int32_t(row->GetHeight());
        listRow->SetBlank(blank);
        row->LControl::SetText(text);
    }
    // The count and the widest width start over, so a rebuild with fewer or shorter items shrinks
    // the popup.
    mSeparatorCount = 0;
    StoreWidestItemWidth(0);
    for (uint32_t i = 0; i < count; ++i)
    {
        const RCPtr<LMenuItemDescriptor> item = mMenuDescriptor->GetItem(i);
        // The item descriptor itself becomes the row's tag; having sub-items and being a separator
        // are passed as flags.
        SetItem(i, ConstRCPtr<LTaggableObject>(item.Get()), 0.0, item->GetItemCount() > 0,
                item->mSeparator != 0);
        SetItemChecked(i, item->mChecked != 0);
        SetItemBlank(i, item->mSeparator != 0);
        if (item->mSeparator != 0)
            ++mSeparatorCount;
        StoreWidestItemWidth(std::max(GetWidestItemWidth(), MeasureItemWidth(i)));
    }
    // Each item's rows were laid out before that item was measured: without this, a self-sized row
    // template kept the width of all items but the last, and a widest last item lost its shortcut.
    UpdateContentExtent();
    // The width is the widest item plus room for the scroll bar; the height covers separators and
    // normal rows apart.
    SetClientWidth(GetScrollBarSize().x + GetWidestItemWidth());
    SetClientHeight(GetItemsHeight());
    RefreshRowsFrom(0);
    return S_OK;
}

int32_t LPopupMenu::MeasureItemWidth(uint32_t index)
{
    const RCPtr<LMenuItemDescriptor> item = ItemAt(int32_t(index));
    // With no rows there is no font to measure with, so the width is 0.
    if (!item || GetRowCount() == 0)
        return 0;
    LControl* row = GetRow(GetRowCount() - 1);
    const RCPtr<LControl> hotKey = row->FindChildByName(u"hotKeyLabel");
    const double width = TextWidth(item->mLabel, row->GetFont()) +
                         TextWidth(item->mShortcutText, hotKey ? hotKey->GetFont() : row->GetFont());
    // Example: a label of 80.4 and a shortcut of 40.3 round to 121; with a base of 60 the result
    // is 181. A base still at -1 counts as 0.
    return int32_t(std::round(width)) + std::max(GetRowBaseWidth(), 0);
}

int32_t LPopupMenu::GetItemsHeight() const
{
    // Example: 10 items with 2 separators of height 7 and rows of height 20 give 2*7 + 8*20 = 174.
    // The sum is formed in 64 bits before SaturatedHeight brings it back to int32.
    const int64_t separators = mSeparatorCount;
    return SaturatedHeight(separators * mSeparatorRowHeight +
                           (int64_t(GetItemCount()) - separators) * GetRowHeight());
}

bool LPopupMenu::IsItemSelectable(uint32_t index) const
{
    const RCPtr<LMenuItemDescriptor> item = ItemAt(int32_t(index));
    // Disabled items and separators cannot be chosen.
    return item && item->mEnabled != 0 && item->mSeparator == 0;
}

// Item order is fixed by the descriptor: swapping does nothing and sorting reports E_NOTIMPL.
void LPopupMenu::SwapItems(uint32_t, uint32_t) {}

int32_t LPopupMenu::SortItemRange(uint32_t, uint32_t)
{
    return E_NOTIMPL;
}

int32_t LPopupMenu::AddRow()
{
    const int32_t result = LCheckedListBox::AddRow();
    // Each new row is hooked for hover changes, so the status text follows it. Initialize hooks
    // the rows that existed before.
    if (GetRowCount() > 0 && mClassHandler)
        mClassHandler->AddHandler(&LPopupMenu::OnRowHoverChange,
                                  RCPtr<LNotificationDistributor>(GetRow(GetRowCount() - 1)),
                                  u"NID_HOVER_CONDITION_CHANGE");
    return result;
}

int32_t LPopupMenu::UpdateRow(uint32_t itemIndex, int32_t& rowIndex)
{
    const int32_t result = LCheckedListBox::UpdateRow(itemIndex, rowIndex);
    // The base class fills the row first, and the menu fields are applied on top. A negative row
    // index means the item has no row shown.
    if (result < 0 || rowIndex < 0)
        return result;
    const RCPtr<LMenuListBoxItem> row = GetMenuRow(uint32_t(rowIndex));
    if (!row)
        return result;
    const RCPtr<LMenuItemDescriptor> item = ItemAt(int32_t(itemIndex));
    if (item && itemIndex < GetItemCount())
    {
        row->SetHotKeyText(item->mShortcutText);
        row->SetBlank(item->mSeparator != 0);
        row->SetEnabled(item->mEnabled != 0);
        const bool hovered = row->IsHovered();
        // Checked items get one of two check box looks depending on hover; unchecked items get
        // look 0.
        row->SetCheckBoxLook(item->mChecked != 0 ? (hovered ? 8 : 7) : 0);
    }
    else
    {
        // A spare row below the last item.
        row->SetHotKeyText(WString());
        row->SetEnabled(false);
        row->ShowLookIndex(0);
        row->SetCheckBoxLook(0);
    }
    // The shortcut text takes the text colour of the row's look, so it follows the highlight.
    if (const RCPtr<LLook> look = row->GetLook(-1))
        if (look->GetTextForegroundPart())
            row->SetHotKeyTextPart(look->GetTextForegroundPart());
    return result;
}

int32_t LPopupMenu::RefreshItemStates()
{
    // The updater is looked up once from the command target and kept. A submenu receives its
    // parent's updater in OpenSubmenu.
    if (!mItemUpdater)
        if (const RCPtr<LControl> target = DynamicCast<LControl>(GetCommandTarget()))
            mItemUpdater = target->GetMenuItemUpdater();
    LControl* control = mItemUpdater ? mItemUpdater->GetControl() : nullptr;
    if (control == nullptr || !mMenuDescriptor)
        return S_OK;
    const RCPtr<LControl> hold(this);
    ClearSelection();
    bool relabelled = false;
    // Walks from the last item to the first. Heads and separators are skipped.
    for (uint32_t i = mMenuDescriptor->GetItemCount(); i-- > 0;)
    {
        const RCPtr<LMenuItemDescriptor> item = mMenuDescriptor->GetItem(i);
        if (!item || item->GetItemCount() > 0 || item->mSeparator != 0)
            continue;
        LMenuItemState state;
        // The state starts from the item's current values and the control may change it. Items
        // whose enabled, checked and label values stay the same are left alone.
        mMenuDescriptor->GetItemInfo(i, state);
        control->UpdateMenuItem(mMenuDescriptor.Get(), int32_t(i), item->mNotificationId, state);
        if (state.enabled == item->mEnabled && state.checked == item->mChecked && state.label == item->mLabel)
            continue;
        item->mEnabled = state.enabled;
        item->mChecked = state.checked;
        SetItemChecked(i, state.checked != 0);
        // A changed label alters widths, so it waits for one full RebuildItems after the loop.
        // Other changes only refresh that item's row.
        if (state.label != item->mLabel)
        {
            item->mLabel = state.label;
            relabelled = true;
        }
        int32_t row = -1;
        UpdateRow(i, row);
    }
    if (relabelled)
        RebuildItems();
    return S_OK;
}

// ---------------------------------------------------------------------------------------------------
// Showing, submenus and closing

RCPtr<LPopupMenu> LPopupMenu::GetParentPopup() const
{
    // A level's parent in the chain is its parent control when that control is a popup; the top
    // level has none.
    return RCPtr<LPopupMenu>(dynamic_cast<LPopupMenu*>(mParent.Get()));
}

RCPtr<LPopupMenu> LPopupMenu::GetTopPopup()
{
    RCPtr<LPopupMenu> top(this);
    while (const RCPtr<LPopupMenu> parent = top->GetParentPopup())
        top = parent;
    return top;
}

RCPtr<LPopupMenu> LPopupMenu::GetDeepestSubmenu()
{
    RCPtr<LPopupMenu> deepest(this);
    while (deepest->mOpenSubmenu)
        deepest = deepest->mOpenSubmenu;
    return deepest;
}

bool LPopupMenu::InChain(const LPopupMenu* popup)
{
    // True only for the top level and the levels open below it, following mOpenSubmenu downward.
    for (LPopupMenu* level = GetTopPopup().Get(); level != nullptr; level = level->mOpenSubmenu.Get())
        if (level == popup)
            return true;
    return false;
}

int32_t LPopupMenu::ShowAtCursor()
{
    const RCPtr<LControl> hold(this);
    const RCPtr<IRootWindowServices> root = GetRootWindow();
    const PointI pointer = root ? root->GetCursorPos() : PointI(0, 0);
    const PointI client = root ? root->GetClientSize() : PointI(0, 0);
    PointD parentOrigin;
    if (mParent)
    {
        parentOrigin = mParent->GetRootPosition();
        const RectD clientRect = mParent->GetClientRect(-1);
        parentOrigin.x += clientRect.x;
        parentOrigin.y += clientRect.y;
    }
    const double extents[2] = {GetWidth(), GetHeight()};
    const double pointers[2] = {double(pointer.x), double(pointer.y)};
    const double clients[2] = {double(client.x), double(client.y)};
    const double origins[2] = {parentOrigin.x, parentOrigin.y};
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        PositionSpec position;
        SizeSpec size;
        mLayout->GetLayout(axis, position, size);
        // Each axis is placed in root-window coordinates by PlaceAtPointerAxis, then made relative
        // to the parent's client origin, which is what the layout position is measured from.
        position.abs = PlaceAtPointerAxis(pointers[axis], extents[axis], clients[axis]) - origins[axis];
        position.rel = 0.0f;
        position.docked = true;
        SetLayout(axis, position, size);
    }
    SetVisible(true);
    // The popup takes the focus on showing, so keys reach it.
    if (!mHasFocus)
        SetFocus(true);
    return S_OK;
}

void LPopupMenu::StartTimer()
{
    // Idle is requested only on the first start, so a running timer holds one idle request, which
    // StopTimer releases. Restarting only moves the start time.
    if (!mHoverTimerRunning)
        RequestIdle();
    mHoverTimerRunning = true;
    mHoverTimerStart = NowMilliseconds();
}

void LPopupMenu::StopTimer()
{
    if (mHoverTimerRunning)
    {
        mHoverTimerRunning = false;
        ReleaseIdle();
    }
}

int32_t LPopupMenu::CloseSubmenus()
{
    const RCPtr<LControl> hold(this);
    StopTimer();
    if (mOpenSubmenu)
    {
        // Hiding the submenu can hand the focus back here; the flag keeps that focus change from
        // closing this popup.
        mKeepOpenOnFocusChange = true;
        const RCPtr<LPopupMenu> submenu = mOpenSubmenu;
        // The link is cleared before recursing. The submenu closes its own levels first, is then
        // hidden, and is removed later.
        mOpenSubmenu = nullptr;
        submenu->CloseSubmenus();
        submenu->SetVisible(false);
        RemoveChildDeferred(submenu.Get());
    }
    mOpenSubmenuItem = nullptr;
    return S_OK;
}

int32_t LPopupMenu::OpenSubmenu(uint32_t index)
{
    if (!IsHead(int32_t(index)))
        return E_INVALIDARG;
    const RCPtr<LControl> hold(this);
    CloseSubmenus();
    LControlFactory* factory = GetFrameworkApp() ? GetFrameworkApp()->GetControlFactory() : nullptr;
    if (factory == nullptr || !mDescriptor)
        return E_FAIL;
    FlushDeferredRemovals();
    RCPtr<LControlDescriptor> descriptor;
    // The submenu is built from a copy of this popup's own control descriptor and layout, under
    // the name submenu.
    factory->CloneControlDescriptor(descriptor, mDescriptor, mLayout->Clone(), u"submenu");
    RCPtr<LControl> created;
    // A new popup takes the focus while it is made and gives it back when it hides itself; neither
    // may close this one.
    mKeepOpenOnFocusChange = true;
    factory->CreateControl(created, descriptor, RCPtr<LControl>(this));
    const RCPtr<LPopupMenu> submenu = DynamicCast<LPopupMenu>(created);
    if (submenu)
    {
        // The keys reach a submenu through this popup, which keeps the focus.
        mKeepOpenOnFocusChange = true;
        submenu->SetFocusable(true);
        // If the new submenu ended up with the focus, this popup takes it back, with the flag set
        // so that doing so does not close it.
        if (!mHasFocus && (submenu->HasFocus() || submenu->ContainsFocus()))
            SetFocus(true);
    }
    mKeepOpenOnFocusChange = false;
    // A created control that is not a popup is detached, and the call fails.
    if (!submenu)
    {
        if (created)
            created->SetParent(nullptr);
        return E_FAIL;
    }
    mOpenSubmenu = submenu;
    mOpenSubmenuItem = RCPtr<LMenuDescriptor>(ItemAt(int32_t(index)).Get());
    // The submenu inherits the target, the updater and the closing behaviour, so its commands and
    // item states work as on this level.
    submenu->mTargetReceiver = mTargetReceiver;
    submenu->mItemUpdater = mItemUpdater;
    submenu->mClosesItself = mClosesItself;
    submenu->SetMenuDescriptorFromParent(index);
    // Beside the item's row, kept inside the window.
    // The row as far as the popup shows it: rows may be laid out wider than the popup clips them.
    RectD row = GetItemRect(index);
    // Example: a row at x 2 laid out 300 wide in a 200-wide popup counts as 198 wide, so the
    // submenu sits next to the visible edge.
    row.width = std::min(row.width, GetWidth() - row.x);
    const RCPtr<IRootWindowServices> root = GetRootWindow();
    const PointI client = root ? root->GetClientSize() : PointI(0, 0);
    const PointI place =
        PlaceSubmenu(row, PointD(submenu->GetWidth(), submenu->GetHeight()), GetRootPosition(), client);
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        PositionSpec position;
        SizeSpec size;
        submenu->GetLayout()->GetLayout(axis, position, size);
        position.anchor = 0.0f;
        position.referenceKind = PositionToParent;
        position.rel = 0.0f;
        // The positions are absolute offsets from this popup, which is the submenu's parent.
        position.abs = axis == 0 ? place.x : place.y;
        submenu->SetLayout(axis, position, size);
    }
    submenu->SetVisible(true);
    return S_OK;
}

void LPopupMenu::OpenHead(uint32_t index)
{
    // The submenu is reopened unless the one for this head is already open. Either way, its first
    // item gets selected.
    if (mOpenSubmenuItem.Get() != ItemAt(int32_t(index)).Get() || !mOpenSubmenu)
        OpenSubmenu(index);
    if (mOpenSubmenu)
        mOpenSubmenu->SelectItems(0, 0, true);
}

int32_t LPopupMenu::CloseMenu()
{
    const RCPtr<LControl> hold(this);
    // Any level marks itself closed and hands the close to the top, so the whole chain goes at
    // once. The top closes its submenus and is then removed from its parent later, or only hidden
    // when it has no parent.
    mClosed = true;
    if (const RCPtr<LPopupMenu> parent = GetParentPopup())
        return parent->CloseMenu();
    StopTimer();
    CloseSubmenus();
    if (mParent)
        return mParent->RemoveChildDeferred(this);
    SetVisible(false);
    return S_OK;
}

void LPopupMenu::SyncParentHighlight()
{
    const RCPtr<LPopupMenu> parent = GetParentPopup();
    // Keeps the parent's caret on the head whose submenu this is, and stops the parent's hover
    // timer so it does not replace this submenu.
    if (!parent || !parent->mOpenSubmenuItem || !parent->mMenuDescriptor)
        return;
    for (uint32_t i = 0; i < parent->mMenuDescriptor->GetItemCount(); ++i)
        if (parent->mMenuDescriptor->GetItem(i).Get() == parent->mOpenSubmenuItem.Get())
        {
            if (parent->GetCaretIndex() != int32_t(i))
                parent->SelectItems(int32_t(i), int32_t(i), true);
            parent->StopTimer();
            return;
        }
}

int32_t LPopupMenu::OnSelectionChanged()
{
    const RCPtr<LControl> hold(this);
    SyncParentHighlight();
    // Moving onto a different head starts the delay only when the pointer is over that row, so
    // keyboard moves do not open it. Moving back to the open head cancels a pending change. Moving
    // to any other item while a submenu is open starts the timer that closes it.
    const int32_t caret = GetCaretIndex();
    const RCPtr<LMenuItemDescriptor> item = ItemAt(caret);
    if (item && item->GetItemCount() > 0)
    {
        if (item.Get() != mOpenSubmenuItem.Get())
        {
            const RectD row = GetItemRect(uint32_t(caret));
            const RCPtr<IRootWindowServices> root = GetRootWindow();
            PointD pointer;
            if (root)
            {
                const PointI cursor = root->GetCursorPos();
                pointer = PointD(cursor.x, cursor.y);
                const PointD origin = GetRootPosition();
                // Turns the cursor into content coordinates by subtracting the popup's root
                // position and adding the scroll offset, the same space as GetItemRect.
                pointer.x -= origin.x - GetScrollOffset().x;
                pointer.y -= origin.y - GetScrollOffset().y;
            }
            if (pointer.x >= row.x && pointer.x < row.x + row.width && pointer.y >= row.y &&
                pointer.y < row.y + row.height)
                StartTimer();
        }
        else
        {
            StopTimer();
        }
    }
    else if (mOpenSubmenu)
    {
        StartTimer();
    }
    return LCheckedListBox::OnSelectionChanged();
}

int32_t LPopupMenu::OnTick()
{
    // Once kSubmenuDelayMs has passed since the last start, the open submenu closes and the
    // caret's head, if any, opens. CloseSubmenus also stops the timer.
    if (mHoverTimerRunning && NowMilliseconds() - mHoverTimerStart > kSubmenuDelayMs)
    {
        const RCPtr<LControl> hold(this);
        CloseSubmenus();
        const int32_t caret = GetCaretIndex();
        if (IsHead(caret))
            OpenSubmenu(uint32_t(caret));
    }
    return LCheckedListBox::OnTick();
}

// ---------------------------------------------------------------------------------------------------
// Choosing

int32_t LPopupMenu::OnItemActivated(int32_t index)
{
    const RCPtr<LControl> hold(this);
    // The caret wins over the activated index when there is one.
    const int32_t caret = GetCaretIndex() >= 0 ? GetCaretIndex() : index;
    const RCPtr<LMenuItemDescriptor> item = ItemAt(caret);
    if (!item)
        return LCheckedListBox::OnItemActivated(index);
    // A head opens its submenu instead of sending a command.
    if (item->GetItemCount() > 0)
    {
        OpenHead(uint32_t(caret));
        return LCheckedListBox::OnItemActivated(index);
    }
    // Under a main menu bar, the focus goes back to the control that had it before the bar, if
    // that control is still in a window.
    for (LControl* control = mParent.Get(); control != nullptr; control = control->GetParent())
        if (LMainMenu* bar = dynamic_cast<LMainMenu*>(control))
        {
            const RCPtr<LControl> previous = bar->GetPreviousFocus();
            if (previous && previous->GetRootWindow())
                previous->SetFocus(true);
            break;
        }
    // A self-closing popup hides before the command is sent and is closed after it.
    if (mClosesItself && !mClosed)
        SetVisible(false);
    if (const RCPtr<LNotificationReceiver> target = GetCommandTarget())
    {
        DistributeNotification(u"NID_ITEM_ACTIVATED");
        // The owner of the chain (a combo menu) closes its popup when a submenu's item is chosen too.
        const RCPtr<LPopupMenu> top = GetTopPopup();
        if (top.Get() != this)
            top->DistributeNotification(u"NID_ITEM_ACTIVATED");
        const RCPtr<LNotification> command = LNotification::Create(
            item->mNotificationId.GetData(),
            ConstRCPtr<LRefCountedObject>(LMenuActivationParam::Create(mMenuDescriptor, caret).Get()));
        if (command)
            target->ReceiveNotification(nullptr, command);
    }
    if (mClosesItself && !mClosed)
        CloseMenu();
    return LCheckedListBox::OnItemActivated(index);
}

int32_t LPopupMenu::OnLeftButtonUp(const ConstRCPtr<LMouseButtonParam>& param)
{
    // A head chosen with the pointer opens its submenu and the menu stays open.
    if (param)
    {
        const int32_t item = GetItemAtPoint(PointI(param->GetX(), param->GetY()));
        // Releasing the button on a head that can be chosen selects and opens it, releases the
        // capture and skips the base handling.
        if (IsHead(item) && IsItemSelectable(uint32_t(item)))
        {
            const RCPtr<LControl> hold(this);
            SelectItems(item, item, true);
            OpenHead(uint32_t(item));
            if (mCapture)
                ReleaseMouseCapture();
            return S_OK;
        }
    }
    return LCheckedListBox::OnLeftButtonUp(param);
}

int32_t LPopupMenu::OnKeyHook(const ConstRCPtr<LKeyParam>& key)
{
    // A null key returns 1, as the unused Escape below does.
    if (!key)
        return 1;
    const RCPtr<LControl> hold(this);
    // The keys walk the deepest open level; the focus stays with the popup that has it.
    if (mOpenSubmenu)
        return mOpenSubmenu->OnKeyHook(key);
    const uint32_t word = key->GetKeyWord();
    if (!IsVirtualKeyPress(word))
        return LCheckedListBox::OnKeyHook(key);
    const uint32_t virtualKey = GetVirtualKeyOf(word);
    // A key counts as plain only when none of the bits in 0x0F000000 are set. Only plain presses
    // get the arrow, Escape and Enter handling.
    const bool plain = (word & 0x0F000000u) == 0;
    if (plain && virtualKey == kLeftKey)
    {
        // Left closes this level through its parent. At the top level it closes nothing but is
        // still consumed.
        if (const RCPtr<LPopupMenu> parent = GetParentPopup())
            parent->CloseSubmenus();
        return 0;
    }
    if (plain && virtualKey == kRightKey)
    {
        const int32_t caret = GetCaretIndex();
        // Right opens the caret's head even if that head is disabled, and it is consumed either
        // way.
        if (IsHead(caret))
            OpenHead(uint32_t(caret));
        return 0;
    }
    if (plain && virtualKey == kEscapeKey)
    {
        if (mClosesItself && !mClosed)
        {
            CloseMenu();
            return 0;
        }
        // A combo menu's popup leaves Escape to its combo menu; in a submenu it closes this level.
        if (const RCPtr<LPopupMenu> parent = GetParentPopup())
        {
            parent->CloseSubmenus();
            return 0;
        }
        // At the top of a chain that does not close itself, Escape is left unhandled.
        return 1;
    }
    if (plain && virtualKey == kEnterKey)
    {
        const int32_t caret = GetCaretIndex();
        // Enter opens a head only if it is selectable; otherwise it falls through to the base
        // class.
        if (IsHead(caret) && IsItemSelectable(uint32_t(caret)))
        {
            OpenHead(uint32_t(caret));
            return 0;
        }
    }
    return LCheckedListBox::OnKeyHook(key);
}

// ---------------------------------------------------------------------------------------------------
// Focus, conditions, pointer

int32_t LPopupMenu::SetFocus(bool forward)
{
    // A self-closing popup that has or contains the focus closes on any focus change, unless
    // mKeepOpenOnFocusChange is set. That flag lasts for one call only.
    if (mClosesItself && !mKeepOpenOnFocusChange && !mClosed && (mHasFocus || mContainsFocus))
        CloseMenu();
    mKeepOpenOnFocusChange = false;
    return LCheckedListBox::SetFocus(forward);
}

int32_t LPopupMenu::OnFocusRequest(LControl*)
{
    // Focus requests are answered with S_OK and no other action.
    return S_OK;
}

int32_t LPopupMenu::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    const RCPtr<LControl> hold(this);
    const uint32_t previous = conditions ? conditions->GetPrevious() : 0;
    const uint32_t current = conditions ? conditions->GetCurrent() : 0;
    const uint32_t changed = previous ^ current;
    // Only the top level closes on losing the focus. It does not close when it is hidden, has zero
    // size or is already closed.
    const bool topLevel = !GetParentPopup();
    if ((changed & (kConditionHasFocus | kConditionContainsFocus)) != 0 && topLevel)
    {
        const bool focused = (current & (kConditionHasFocus | kConditionContainsFocus)) != 0;
        if (!focused && IsVisible() && GetWidth() > 0 && GetHeight() > 0 && mClosesItself && !mClosed)
            CloseMenu();
    }
    if ((changed & kConditionVisible) != 0)
    {
        // Showing refreshes the item states from the updater; hiding the top level closes its
        // submenus.
        if ((current & kConditionVisible) != 0)
            RefreshItemStates();
        else if (topLevel)
            CloseSubmenus();
    }
    return S_OK;
}

int32_t LPopupMenu::OnMouseMoveHook(const ConstRCPtr<LPointWithModifiersParam>& param)
{
    const RCPtr<LControl> hold(this);
    const int32_t result = LCheckedListBox::OnMouseMoveHook(param);
    // The drag is handed on only while dragging, and only with the pointer outside this popup.
    if (!param || !mDrag[0])
        return result;
    const PointI point(param->GetX(), param->GetY());
    if (point.x >= 0 && point.y >= 0 && point.x < GetWidth() && point.y < GetHeight())
        return result;
    const RCPtr<IRootWindowServices> root = GetRootWindow();
    if (!root)
        return result;
    const PointD origin = GetRootPosition();
    PointI local;
    const RCPtr<LControl> under =
        root->HitTest(PointI(point.x + int32_t(origin.x), point.y + int32_t(origin.y)), local, false);
    // A drag goes on across the levels of the menu and into the menu bar.
    for (LControl* control = under.Get(); control != nullptr; control = control->GetParent())
    {
        if (LPopupMenu* popup = dynamic_cast<LPopupMenu*>(control))
        {
            // The capture moves to another open level of this chain or to a combo menu. The walk
            // stops at the first popup found, even one outside the chain.
            if (popup != this && InChain(popup))
                static_cast<UITarget*>(popup)->CaptureMouse(1, 0, 0);
            break;
        }
        if (dynamic_cast<LComboMenu*>(control) != nullptr)
        {
            static_cast<UITarget*>(control)->CaptureMouse(1, 0, 0);
            break;
        }
    }
    return result;
}

int32_t LPopupMenu::OnRowHoverChange(const RCPtr<LNotificationDistributor>& sender,
                                     const RCPtr<LNotification>& notification)
{
    const auto* conditions =
        notification ? dynamic_cast<const LConditionsParam*>(notification->GetParameter().Get()) : nullptr;
    LFrameworkApp* app = GetApplication();
    // Only changes to the hover-or-forced condition matter. Leaving a row refreshes the status
    // text; entering it shows the item's status text if that text is set.
    if (conditions == nullptr || app == nullptr || (conditions->GetChanged() & kConditionHoverOrForced) == 0)
        return 0;
    if ((conditions->GetCurrent() & kConditionHoverOrForced) == 0)
    {
        app->RefreshStatusText(false);
        return 0;
    }
    // The item the row shows while the pointer is over it says what it does.
    const auto* row = dynamic_cast<const LControl*>(sender.Get());
    const RCPtr<LMenuItemDescriptor> item = row != nullptr ? ItemAt(GetItemIndexOfRow(row)) : nullptr;
    if (item && !item->mStatusText.IsEmpty())
        app->SetStatusText(item->mStatusText, false);
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Creation

void LPopupMenu::ApplySizeLimits()
{
    if (!mLayout)
        return;
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        SizeLimitSpec minimum = mLayout->MinSize(axis);
        const SizeLimitSpec maximum = mLayout->MaxSize(axis);
        // An unset minimum becomes the truncated current width on x, and one row's height on y,
        // where the relative part is cleared.
        if (minimum.abs == 0.0)
        {
            minimum.abs = axis == 0 ? std::trunc(GetWidth()) : double(GetRowHeight());
            if (axis == 1)
                minimum.rel = 0.0f;
        }
        SetMinMaxSize(axis, minimum, maximum);
    }
    // Marks the row base width as unmeasured, so the next RebuildItems measures it again.
    SetRowBaseWidth(-1);
}

int32_t LPopupMenu::Initialize()
{
    const int32_t result = LCheckedListBox::Initialize();
    if (result < 0)
        return E_FAIL;
    // The class handler must exist before rows are hooked. Rows added later are hooked in AddRow.
    CreateClassHandler();
    for (uint32_t row = 0; row < GetRowCount(); ++row)
        mClassHandler->AddHandler(&LPopupMenu::OnRowHoverChange, RCPtr<LNotificationDistributor>(GetRow(row)),
                                  u"NID_HOVER_CONDITION_CHANGE");
    ApplySizeLimits();
    SetFocusBoundary(true);
    SetPopupMode(true);
    SetCheckBoxesInert(true);
    const RCPtr<LStringTable> table = GetStringTable();
    // Without a string table the popup has no menu, and 1 is returned.
    if (!table)
        return 1;
    Array<StringPair> entries;
    table->GetAllStrings(entries);
    RCPtr<LMenuDescriptor> menu;
    // Otherwise the table's string pairs become the menu.
    LMenuDescriptor::CreateFromItems(menu, entries);
    return SetMenuDescriptor(menu);
}

int32_t LPopupMenu::OnCreated()
{
    // The popup is not clipped to its parent and stays hidden until it is shown.
    SetClipToParent(false);
    SetVisible(false);
    ApplySizeLimits();
    return LCheckedListBox::OnCreated();
}

int32_t LPopupMenu::ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor)
{
    const int32_t result = LCheckedListBox::ApplyDescriptor(descriptor);
    // After a new control descriptor is applied, the selection is cleared and the items are
    // rebuilt from the menu.
    if (result >= 0 && mMenuDescriptor)
    {
        ClearSelection();
        RebuildItems();
    }
    return result;
}

} // namespace Orb
