// The control object itself: construction and release, the child list with its two lazy orders, the
// tree operations and the per-control services.
#include "OrbFramework/ControlBase/Control/LControl.h"
#include "OrbFramework/ControlBase/Control/LMenuItemState.h"

#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"
#include "OrbFramework/ControlBase/Control/LControlServices_p.h"
#include "OrbFramework/ControlBase/Control/LMenuItemUpdater.h"
#include "OrbFramework/Notification/NotificationId.h"
#include "OrbFramework/Utilities/Storage/ArrayUtils.h"

#include <algorithm>
#include <climits>

namespace Orb
{

namespace
{
// Holds a reference to a control for a scope, except while it is still being constructed (no
// reference yet): releasing that one would destroy it.
class SelfHold
{
public:
    // A reference count of zero means the constructor is still running: holding and then releasing
    // such a control would destroy it, so no hold is taken.
    explicit SelfHold(LControl* control) : mControl(control->GetReferenceCount() > 0 ? control : nullptr) {}

private:
    RCPtr<LControl> mControl;
};

// True when the control is the top control or lies below it.
bool IsWithin(const LControl* control, const LControl* top)
{
    // Walks the parent links upward, so a control counts as lying within itself.
    for (; control != nullptr; control = control->GetParent())
        if (control == top)
            return true;
    return false;
}
} // namespace

// ---------------------------------------------------------------------------------------------------
// Construction and release

LControl::LControl(LControl* parent, const WString& name) : mName(name), mChildren(this)
{
    mConditions = LConditionsParam::Create(0, 0, PointD());
    // A constructor cannot return the refusal of a parent that already has a child of this name: the
    // control then stays detached, which its creator sees from GetParent.
    if (parent != nullptr)
        SetParent(parent);
    // The table is looked up with the given parent even when SetParent refused it, so a detached
    // control can still carry that parent's table.
    mStringTable = LookUpControlStringTable(parent, name);
}

LControl::~LControl()
{
    // Only a derived constructor that throws destroys a control that is still in its parent's list
    // (otherwise the list's reference keeps it alive): take it out without letting that reference
    // delete it a second time.
    if (mParent)
    {
        AddRef();
        mParent->mChildren.Remove(this);
    }
}

int32_t LControl::ReleaseInternalReferences()
{
    // Order: clients first, then the menu item updater, whose reference counts as an internal one,
    // then the children, each of whose removal drops one internal reference, then the
    // subscriptions.
    DetachAllClients();
    if (mMenuItemUpdater)
    {
        mMenuItemUpdater->ClearControl();
        AddInternalReferences(-1);
        mMenuItemUpdater.Reset();
    }
    mChildren.RemoveAll();
    UnsubscribeAll();
    // Success means nothing inside still holds the control and the caller holds the single
    // remaining reference.
    return GetInternalReferenceCount() == 0 && GetReferenceCount() == 1 ? S_OK : E_FAIL;
}

int32_t LControl::ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                      const RCPtr<LNotification>& notification)
{
    // Answers 0, unhandled, when there is no handler or notifications are off.
    if (!mHandler || !mNotificationsEnabled)
        return 0;
    return mHandler->HandleNotification(sender, notification);
}

int32_t LControl::Unsubscribe(const RCPtr<LNotificationDistributor>& distributor, const char16_t* name)
{
    // The handler's entry for the distributor and name goes before the base unsubscribes.
    if (mHandler)
        mHandler->RemoveHandler(distributor, name);
    return LNotificationClient::Unsubscribe(distributor, name);
}

void LControl::DistributeNotification(const char16_t* name, const ConstRCPtr<LRefCountedObject>& parameter)
{
    const RCPtr<LNotification> notification = LNotification::Create(name, parameter);
    // Nothing is sent when the notification could not be created.
    if (notification)
        Distribute(notification);
}

// ---------------------------------------------------------------------------------------------------
// Child list

int32_t LControl::ChildControlList::Add(LControl* child)
{
    if (child == nullptr)
        return E_INVALIDARG;
    // Names compare by data pointer first, a shortcut when both share one buffer, then by value;
    // any match refuses the child.
    for (uint32_t i = mChildren.GetCount(); i-- > 0;)
    {
        const LControl* present = mChildren.GetAt(i).Get();
        if (present->mName.GetData() == child->mName.GetData() || present->mName == child->mName)
        {
            // A skin that names two siblings alike would lose the second without a trace.
            ReportRefusedChild(*mOwner, *child);
            return E_FAIL;
        }
    }
    // The owner's unclipped count rises by the child's own count plus one if the child is
    // unclipped, and each step walks to the root: an unclipped child with two unclipped
    // descendants adds 3 to the owner and to every ancestor.
    for (int32_t i = 0; i < child->mUnclippedCount; ++i)
        mOwner->IncrementUnclippedCount();
    if (!child->LayoutClipToParent())
        mOwner->IncrementUnclippedCount();
    child->mParent = RCPtr<LControl>(mOwner);
    // Each child counts as one internal reference of its owner, undone in Remove.
    mOwner->AddInternalReferences(1);
    mChildren.Append(RCPtr<LControl>(child));
    // Bumping the counter marks the tab and paint orders stale for SortIfStale.
    ++mChangeCounter;
    return S_OK;
}

int32_t LControl::ChildControlList::Remove(LControl* child)
{
    const int32_t index = IndexOf(child);
    // Returns -1, not an error code, when the control is not in this list; otherwise the insertion
    // index it had.
    if (index < 0)
        return -1;
    // The list's reference goes with the removal below; this one keeps the child alive through
    // OnChildRemoved.
    const RCPtr<LControl> held(child);
    for (int32_t i = 0; i < child->mUnclippedCount; ++i)
        mOwner->DecrementUnclippedCount();
    if (!child->LayoutClipToParent())
        mOwner->DecrementUnclippedCount();
    mOwner->AddInternalReferences(-1);
    child->mParent.Reset();
    mChildren.Remove(uint32_t(index), 1);
    ++mChangeCounter;
    mOwner->OnChildRemoved(child, index);
    return index;
}

int32_t LControl::ChildControlList::RemoveAll()
{
    if (mChildren.GetCount() == 0)
        return 1;
    // Removing from the end keeps the remaining indexes valid; the answer is 1 when the list was
    // already empty and 0 after removing.
    while (mChildren.GetCount() > 0)
        Remove(mChildren.GetAt(mChildren.GetCount() - 1).Get());
    return 0;
}

const RCPtr<LControl>& LControl::ChildControlList::GetAt(uint32_t index, int32_t order)
{
    // Out-of-range indexes and unknown orders throw; the paint and tab orders map a position to an
    // insertion index.
    if (index >= mChildren.GetCount())
        ORB_THROW_RUNTIME_ERROR();
    switch (order)
    {
    case kInsertionOrder:
        return mChildren.GetAt(index);
    case kPaintOrder:
        SortIfStale();
        return mChildren.GetAt(mPaintOrder[index]);
    case kTabOrder:
        SortIfStale();
        return mChildren.GetAt(mTabOrder[index]);
    default:
        ORB_THROW_RUNTIME_ERROR();
    }
}

int32_t LControl::ChildControlList::IndexOf(const LControl* child) const
{
    // Searches from the end; -1 when absent.
    for (uint32_t i = mChildren.GetCount(); i-- > 0;)
        if (mChildren.GetAt(i).Get() == child)
            return int32_t(i);
    return -1;
}

int32_t LControl::ChildControlList::TabPositionOf(const LControl* child)
{
    SortIfStale();
    // Gives the position in tab order, not the insertion index; -1 when the control is not a
    // child.
    for (uint32_t i = uint32_t(mTabOrder.size()); i-- > 0;)
        if (mChildren.GetAt(mTabOrder[i]).Get() == child)
            return int32_t(i);
    return -1;
}

void LControl::ChildControlList::SortIfStale()
{
    // The orders are rebuilt only when mChangeCounter differs from the stamp of the last sort; a
    // change the counter does not record keeps the old orders.
    if (mSortedStamp == mChangeCounter)
        return;
    const uint32_t count = mChildren.GetCount();
    const RCPtr<LControl>* children = mChildren.GetData();
    mTabOrder.resize(count);
    mPaintOrder.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        mTabOrder[i] = mPaintOrder[i] = i;
    // Stable sorts of the insertion indexes: equal keys keep insertion order.
    std::stable_sort(mTabOrder.begin(), mTabOrder.end(),
                     [children](uint32_t a, uint32_t b)
                     { return children[a]->LayoutTabStop() < children[b]->LayoutTabStop(); });
    std::stable_sort(mPaintOrder.begin(), mPaintOrder.end(),
                     [children](uint32_t a, uint32_t b)
                     {
                         const LControl& first = *children[a];
                         const LControl& second = *children[b];
                         const bool firstClipped = first.LayoutClipToParent();
                         const bool secondClipped = second.LayoutClipToParent();
                         // Clipped children come before unclipped ones, then fewer docked axes,
                         // then lower z-order; PaintChildren's runs rely on this grouping.
                         if (firstClipped != secondClipped)
                             return firstClipped;
                         const int32_t firstDocked = first.GetDockedAxisCount();
                         const int32_t secondDocked = second.GetDockedAxisCount();
                         if (firstDocked != secondDocked)
                             return firstDocked < secondDocked;
                         return first.LayoutZOrder() < second.LayoutZOrder();
                     });
    mSortedStamp = mChangeCounter;
    // mSortCount counts the rebuilds.
    ++mSortCount;
}

int32_t LControl::ChildControlList::RenameChild(LControl* child, const WString& newName)
{
    // Renaming to the current name answers 1 without a search.
    if (child != nullptr && child->mName == newName)
        return 1;
    int32_t index = -1;
    for (uint32_t i = mChildren.GetCount(); i-- > 0;)
    {
        LControl* present = mChildren.GetAt(i).Get();
        // Any sibling already using the name refuses with E_FAIL; a child not in the list gives
        // E_INVALIDARG when no sibling had the name.
        if (present->mName == newName)
            return E_FAIL;
        if (present == child)
            index = int32_t(i);
    }
    if (index < 0)
        return E_INVALIDARG;
    const WString oldName = child->mName;
    child->mName = newName;
    // Only siblings after the renamed child in insertion order get their layout references
    // updated.
    for (uint32_t i = uint32_t(index) + 1; i < mChildren.GetCount(); ++i)
        mChildren.GetAt(i)->RenameLayoutReferences(oldName, newName);
    return S_OK;
}

// ---------------------------------------------------------------------------------------------------
// Tree

int32_t LControl::SetParent(LControl* parent)
{
    // Answers 1 when the parent is unchanged, including null to null.
    if (parent == mParent.Get())
        return 1;
    // Removal from the old parent may drop the last outside reference; the hold keeps this control
    // alive until the method ends.
    SelfHold hold(this);
    if (parent != nullptr)
    {
        // Children queued for removal go first: one of them may hold the name this control brings.
        parent->FlushDeferredRemovals();
        // A parent whose child already has this name refuses the control. That is a failure and is
        // returned as one, before anything changes: the control stays where it was (with its old parent,
        // or detached with its root window), instead of being left detached and reported as attached.
        if (parent->FindChildByName(mName))
        {
            ReportRefusedChild(*parent, *this);
            return E_FAIL;
        }
    }
    if (mParent)
    {
        // The old area is invalidated while the control is still in the tree, so the parent
        // redraws there.
        InvalidateLocal(RectD(0, 0, mRect.width, mRect.height), LayoutClipToParent());
        mParent->mChildren.Remove(this);
    }
    else
    {
        // Reached only when a detached control joins a parent: the root window is kept only on the
        // top control, and GetRootWindow then finds the new root's.
        mRootWindow.Reset();
    }
    if (parent != nullptr)
        return parent->mChildren.Add(this);
    return S_OK;
}

int32_t LControl::SetRootWindow(IRootWindowServices* rootWindow)
{
    // Only a top control holds a root window; a control with a parent is refused.
    if (mParent)
        return E_FAIL;
    mRootWindow = RCPtr<IRootWindowServices>(rootWindow);
    if (mRootWindow)
    {
        // The window's root control and title take this control's text, then idle subscriptions
        // are made for the whole subtree.
        const RCPtr<LControl> current = mRootWindow->GetRootControl();
        if (current)
            current->SetText(mText);
        mRootWindow->SetTitle(mText);
        RegisterNotifications();
    }
    return S_OK;
}

int32_t LControl::Close()
{
    // Hiding and clipping come first, which drop the control from its ancestors' unclipped counts;
    // then capture, input held inside and every idle request are released before it leaves its
    // parent or window.
    SetVisible(false);
    SetClipToParent(true);
    if (mCapture)
        ReleaseMouseCapture();
    ReleaseInputHeldInside();
    while (mIdleRequests > 0)
        ReleaseIdle();
    if (mParent)
        return SetParent(nullptr);
    return SetRootWindow(nullptr);
}

RCPtr<LControl> LControl::FindChildByName(const WString& name)
{
    // Searches from the end; null when no child has the name.
    for (uint32_t i = mChildren.GetCount(); i-- > 0;)
    {
        const RCPtr<LControl>& child = mChildren.GetAt(i);
        if (child->mName == name)
            return child;
    }
    return nullptr;
}

RCPtr<LControl> LControl::GetRootControl()
{
    LControl* control = this;
    while (control->mParent)
        control = control->mParent.Get();
    return RCPtr<LControl>(control);
}

RCPtr<IRootWindowServices> LControl::GetRootWindow() const
{
    const LControl* control = this;
    while (control->mParent)
        control = control->mParent.Get();
    // Only the top control stores a root window, so every control answers with its top control's.
    return control->mRootWindow;
}

int32_t LControl::CollectDescendants(RCPtrArray<LControl>& list, bool skipHidden, bool includeSelf)
{
    const uint32_t before = list.GetCount();
    const bool hidden = IsHidden();
    // Unclipped controls are listed when includeSelf is set; clipped ones are not, but their
    // subtree is still walked.
    if (!LayoutClipToParent())
    {
        if (skipHidden && hidden)
            return 0;
        if (includeSelf)
            list.Append(RCPtr<LControl>(this));
    }
    // With skipHidden, a hidden control ends the walk for its subtree, clipped or not.
    if (skipHidden && hidden)
        return int32_t(list.GetCount() - before);
    for (uint32_t i = 0; i < mChildren.GetCount(); ++i)
        mChildren.GetAt(i, ChildControlList::kPaintOrder)->CollectDescendants(list, skipHidden, true);
    return int32_t(list.GetCount() - before);
}

void LControl::IncrementUnclippedCount()
{
    // Adjusts this control and every ancestor, so each count covers the unclipped controls
    // anywhere below it.
    for (LControl* control = this; control != nullptr; control = control->mParent.Get())
        ++control->mUnclippedCount;
}

void LControl::DecrementUnclippedCount()
{
    for (LControl* control = this; control != nullptr; control = control->mParent.Get())
        --control->mUnclippedCount;
}

bool LControl::SetClipToParent(bool clip)
{
    const bool stored = LayoutClipToParent();
    if (stored == clip)
        return stored;
    // Becoming clipped invalidates first, while the area may still lie outside the parent;
    // becoming unclipped invalidates afterwards, so the floating area is redrawn either way.
    if (clip)
        InvalidateLocal(RectD(0, 0, mRect.width, mRect.height), false);
    SetLayoutClipFlag(clip);
    if (mParent)
    {
        // The parent's paint order depends on the flag, and its and its ancestors' unclipped
        // counts move by one.
        mParent->mChildren.Touch();
        if (clip)
            mParent->DecrementUnclippedCount();
        else
            mParent->IncrementUnclippedCount();
    }
    if (!clip)
        InvalidateLocal(RectD(0, 0, mRect.width, mRect.height), false);
    return LayoutClipToParent();
}

int32_t LControl::GetEffectiveZOrder() const
{
    // Gives the highest z-order among this control and its unclipped ancestors; INT32_MIN when all
    // of them are clipped.
    int32_t level = INT32_MIN;
    for (const LControl* control = this; control != nullptr; control = control->mParent.Get())
        if (!control->LayoutClipToParent())
            level = std::max(level, control->LayoutZOrder());
    return level;
}

int32_t LControl::RemoveChildDeferred(LControl* child)
{
    // Only this control's own children are accepted.
    if (child == nullptr || child->mParent.Get() != this)
        return E_INVALIDARG;
    if (child->mCapture)
        child->ReleaseMouseCapture();
    child->SetVisible(false);
    child->ReleaseInputHeldInside();
    const int32_t index = mDeferredRemovals.Append(RCPtr<LControl>(child));
    if (index < 0)
        return E_INVALIDARG;
    // Only the first queued child requests idle, so one idle request covers the batch and is
    // released in FlushDeferredRemovals.
    if (index == 0)
        RequestIdle();
    return S_OK;
}

int32_t LControl::FlushDeferredRemovals()
{
    const uint32_t count = mDeferredRemovals.GetCount();
    if (count == 0)
        return S_OK;
    // The loop runs at most for the children queued when it started; the count check stops it if
    // the queue empties first.
    for (uint32_t i = 0; i < count && mDeferredRemovals.GetCount() > 0; ++i)
    {
        const RCPtr<LControl> child = mDeferredRemovals.GetAt(0);
        child->Close();
        mDeferredRemovals.Remove(0, 1);
    }
    // Children queued during the closes keep the idle request for the next flush.
    if (mDeferredRemovals.GetCount() > 0)
        return S_OK;
    ReleaseIdle();
    return S_OK;
}

void LControl::ReleaseInputHeldInside()
{
    const RCPtr<IRootWindowServices> root = GetRootWindow();
    if (!root)
        return;
    // A capture held anywhere in the subtree is released; if the window still records it
    // afterwards, the record is cleared.
    if (const RCPtr<LControl> capture = root->GetCaptureControl(); capture && IsWithin(capture.Get(), this))
    {
        static_cast<UITarget*>(capture.Get())->ReleaseMouseCapture();
        if (root->GetCaptureControl().Get() == capture.Get())
            root->ClearCaptureControl();
    }
    if (const RCPtr<LControl> focus = root->GetFocusControl(); !focus || !IsWithin(focus.Get(), this))
        return;
    // Hiding the subtree has handed the focus to the parent when it could; a holder that refused to
    // let go loses it all the same, and the window has no focus holder until the next request.
    if (const RCPtr<LControl> top = GetRootControl())
        static_cast<UITarget*>(top.Get())->KillFocus();
    if (const RCPtr<LControl> still = root->GetFocusControl(); still && IsWithin(still.Get(), this))
        root->ClearFocusControl();
}

int32_t LControl::OnChildRemoved(LControl*, int32_t)
{
    return S_OK;
}

// ---------------------------------------------------------------------------------------------------
// Per-control services

RCPtr<LStringTable> LControl::GetStringTable() const
{
    return mStringTable;
}

WString LControl::GetString(const WString& id) const
{
    return LookUpString(mStringTable.Get(), id);
}

RCPtr<LMenuItemUpdater> LControl::GetMenuItemUpdater()
{
    if (!mMenuItemUpdater)
    {
        // Made on first request; its reference counts as an internal one, given back in
        // ReleaseInternalReferences.
        mMenuItemUpdater = RCPtr<LMenuItemUpdater>(new LMenuItemUpdater(this));
        AddInternalReferences(1);
    }
    return mMenuItemUpdater;
}

int32_t LControl::UpdateMenuItem(const IMenuDescription* menu, int32_t itemIndex, const WString& notificationId,
                                 LMenuItemState& state)
{
    int32_t enabled = state.enabled;
    const int32_t answer = IsCommandEnabled(menu, itemIndex, notificationId, enabled);
    // An answer of 0 means the command was decided, and the state then takes 1 or 0; any other
    // answer leaves the state untouched, and the default IsCommandEnabled answers 1.
    if (answer == 0)
        state.enabled = enabled != 0 ? 1 : 0;
    return answer;
}

int32_t LControl::IsCommandEnabled(const IMenuDescription*, int32_t, const WString&, int32_t&)
{
    return 1;
}

bool LControl::IsEditTarget() const
{
    return false;
}

RCPtr<LControl> LControl::GetEditTarget()
{
    if (IsEditTarget())
        return RCPtr<LControl>(this);
    // Walks up the parents to the first edit target; null when there is none.
    return mParent ? mParent->GetEditTarget() : nullptr;
}

bool LControl::CanPerformEdit(int32_t)
{
    return false;
}

int32_t LControl::PerformEdit(int32_t)
{
    // A control whose CanPerformEdit allows an edit must override this.
    ORB_THROW_LOGIC_ERROR("LControl::PerformEdit must be overridden");
}

int32_t LControl::RegisterNotifications()
{
    // An idle request survives only if the handler subscribes to the root window's NID_IDLE;
    // without a root window, or when subscribing fails, the count drops to 0.
    if (mIdleRequests > 0)
    {
        const RCPtr<IRootWindowServices> root = GetRootWindow();
        if (root && !mHandler)
            mHandler = Handler::Create(this);
        if (!root || mHandler->AddHandler(&LControl::OnIdle, RCPtr<LNotificationDistributor>(root.Get()),
                                          u"NID_IDLE") < 0)
            mIdleRequests = 0;
    }
    // Recurses into every child, so a whole subtree registers once its top gets a window.
    for (uint32_t i = mChildren.GetCount(); i-- > 0;)
        mChildren.GetAt(i)->RegisterNotifications();
    return S_OK;
}

int32_t LControl::SortByTabOrder(const LKeyParam& key, const std::vector<LNotificationClient*>& receivers,
                                 std::vector<uint32_t>& order)
{
    struct Entry
    {
        uint32_t receiver;
        int64_t position;
        bool focusable;
    };
    order.clear();
    std::vector<Entry> entries;
    entries.reserve(receivers.size());
    // Receivers that are not this control's children get positions counting up from INT32_MIN, so
    // they sort before every child (tab positions start at 0) and keep their given order.
    int64_t counter = INT32_MIN;
    for (uint32_t j = 0; j < receivers.size(); ++j)
    {
        LControl* control = receivers[j] == nullptr ? nullptr : AsControl(receivers[j]);
        Entry entry{j, 0, false};
        if (control != nullptr && control->mParent.Get() == this)
            entry.position = mChildren.TabPositionOf(control);
        else
            entry.position = counter++;
        entry.focusable = control != nullptr && !control->mNotFocusable;
        entries.push_back(entry);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.position < b.position; });
    const size_t n = entries.size();
    size_t first = 0;
    // Leading receivers that cannot take focus come first, in sorted order.
    while (first < n && !entries[first].focusable)
        order.push_back(entries[first++].receiver);
    int64_t sender = -1;
    // Without a last passed-through child, sender stays -1 and the result is the plain tab order.
    if (LControl* last = key.GetLastPassedThrough(); last != nullptr && last->mParent.Get() == this)
        sender = mChildren.TabPositionOf(last);
    size_t next = first;
    while (next < n && entries[next].position <= sender)
        ++next;
    // The focusable part is rotated to start after the last passed-through child: tab positions 0,
    // 1, 2 with the last at 1 give 2, 0, 1.
    for (size_t i = next; i < n; ++i)
        order.push_back(entries[i].receiver);
    for (size_t i = first; i < next; ++i)
        order.push_back(entries[i].receiver);
    return S_OK;
}

} // namespace Orb
