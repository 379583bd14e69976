// Keys: the offer to the control's own local hot keys, its key hook, the way up the tree to the window's
// and the application's hot keys, the sibling-key offer, and Tab traversal.
#include "OrbFramework/ControlBase/Control/LControl.h"

#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"
#include "OrbFramework/ControlBase/Control/LControlServices_p.h"
#include "OrbFramework/Notification/NotificationId.h"
#include "OrbFramework/System/Keys/HotKeyMap.h"
#include "OrbFramework/System/Keys/KeyCode.h"
#include "OrbFramework/System/Keys/LGlobalHotKeyManager.h"

namespace Orb
{

namespace
{
KeyCode KeyOf(const LKeyParam& key)
{
    // Builds the key code from the key word, the side set and the already-down state.
    return KeyCode::FromFields(key.GetKeyWord(), key.GetSideSet(), key.GetAlreadyDown());
}

// The requests that work on the focused field itself.
bool IsEditRequest(const WString& notification)
{
    for (const char16_t* edit :
         {u"NID_EDIT_CUT_REQ", u"NID_EDIT_COPY_REQ", u"NID_EDIT_PASTE_REQ", u"NID_EDIT_DELETE_REQ"})
        if (notification == WString(edit))
            return true;
    return false;
}

// Each manager in turn, as LControl::OfferToHotKeys describes.
int32_t OfferToHotKeyManagers(const RCPtr<IRootWindowServices>& root, const LKeyParam& key,
                              LGlobalHotKeyManager* first, LGlobalHotKeyManager* second)
{
    const KeyCode code = KeyOf(key);
    // The window's manager is asked first, then the application's. The first result other than 1
    // ends the offer, and 1 means no one took the key.
    for (LGlobalHotKeyManager* keys : {first, second})
    {
        if (keys == nullptr)
            continue;
        const WString bound = keys->GetBindings().FindNotification(code);
        if (bound.IsEmpty())
            continue;
        // Non-edit hot keys respect a focus holder that refuses to release focus and return 0
        // without running. Edit requests act on the focused field, so they run anyway.
        if (!IsEditRequest(bound))
            if (const RCPtr<LControl> focus = root ? root->GetFocusControl() : nullptr;
                focus && !focus->CanReleaseFocus())
                return 0;
        if (const int32_t taken = keys->OnKey(code); taken != 1)
            return taken;
    }
    return 1;
}
} // namespace

int32_t LControl::OfferToHotKeys(const RCPtr<IRootWindowServices>& root, const LKeyParam& key)
{
    IFrameworkApp* app = GetFrameworkApp();
    const RCPtr<LGlobalHotKeyManager> window = root ? root->GetHotKeyManager() : nullptr;
    const RCPtr<LGlobalHotKeyManager> application = app ? app->GetHotKeyManager() : nullptr;
    return OfferToHotKeyManagers(root, key, window.Get(), application.Get());
}

// Offers the key to the application's manager alone and skips the window's.
int32_t OfferToApplicationHotKeys(const RCPtr<IRootWindowServices>& root, const LKeyParam& key)
{
    IFrameworkApp* app = GetFrameworkApp();
    const RCPtr<LGlobalHotKeyManager> application = app ? app->GetHotKeyManager() : nullptr;
    return OfferToHotKeyManagers(root, key, nullptr, application.Get());
}

// Keys to disabled controls are dropped. The order is: the sibling-key offer to this control, then
// OnKeyHook, then non-Tab keys go up to the parent's OnKey or, at the root, to hot keys. Tab goes
// to the parent's OnTabKey.
int32_t LControl::OnKeyDown(const ConstRCPtr<LKeyParam>& key)
{
    if (!key || !IsEnabledInChain(true))
        return S_OK;
    const RCPtr<LControl> hold(this);
    const RCPtr<LSiblingKeyParam> offer = LSiblingKeyParam::Create(*key, this);
    DeliverNotification(RCPtr<LNotificationReceiver>(this), u"NID_SIBLING_KEY", offer);
    if (offer->GetResult() == 0)
        return S_OK;
    if (OnKeyHook(key) != 1)
        return S_OK;
    const uint32_t word = key->GetKeyWord();
    const bool tab = IsVirtualKeyPress(word) && GetVirtualKeyOf(word) == 9;
    // Recording this control lets the parent tell which child the key came from.
    key->AppendPassedThrough(this);
    if (!tab)
    {
        if (mParent)
            mParent->OnKey(key);
        else
            OfferToHotKeys(mRootWindow, *key);
        return S_OK;
    }
    // A control that wants Tab keeps it, and focus stays put.
    if (mWantsTab)
        return S_OK;
    if (mParent)
        mParent->OnTabKey(key);
    else if (mRootWindow)
        mRootWindow->FocusNextWindow(key);
    return S_OK;
}

int32_t LControl::OnKeyHook(const ConstRCPtr<LKeyParam>&)
{
    // 1 lets the key go on. Any other value stops it.
    return 1;
}

int32_t LControl::OnKey(const ConstRCPtr<LKeyParam>& key)
{
    if (!key)
        return E_INVALIDARG;
    if (OnSiblingKey(key) != 1)
        return S_OK;
    OfferToHotKeys(GetRootWindow(), *key);
    return S_OK;
}

// Returns S_OK when a sibling took the key, and 1 when none did or none is registered.
int32_t LControl::OnSiblingKey(const ConstRCPtr<LKeyParam>& key)
{
    if (!key)
        return 1;
    const RCPtr<LNotificationClientPool> pool = FindClientPool(InternNID(u"NID_SIBLING_KEY"));
    if (!pool || pool->GetClientCount() == 0)
        return 1;
    // The clients are held so a dispatch cannot free them. Their pool index is looked up again at
    // each dispatch rather than taken from this snapshot.
    std::vector<RCPtr<LNotificationClient>> held;
    std::vector<LNotificationClient*> receivers;
    for (int32_t i = 0; i < pool->GetClientCount(); ++i)
    {
        held.push_back(pool->GetClientAt(i));
        receivers.push_back(held.back().Get());
    }
    std::vector<uint32_t> order;
    SortByTabOrder(*key, receivers, order);
    LControl* source = key->GetLastPassedThrough();
    const RCPtr<LSiblingKeyParam> offer = LSiblingKeyParam::Create(*key, source);
    const RCPtr<LNotification> notification = LNotification::Create(u"NID_SIBLING_KEY", offer);
    const RCPtr<LNotificationDistributor> self(this);
    // Clients are offered the key from the end of the sorted order, skipping the control the key
    // came from. The first that sets the result to 0 ends the offer.
    for (size_t k = order.size(); k-- > 0;)
    {
        const uint32_t index = order[k];
        if (source != nullptr && receivers[index] == static_cast<LNotificationClient*>(source))
            continue;
        pool->DispatchToClient(self, int32_t(pool->FindClient(held[index])), notification);
        if (offer->GetResult() == 0)
            return S_OK;
    }
    return 1;
}

int32_t LControl::OnTabKey(const ConstRCPtr<LKeyParam>& key)
{
    if (!key)
        return E_INVALIDARG;
    const RCPtr<LControl> hold(this);
    const uint32_t word = key->GetKeyWord();
    const bool backwards = (word & kKeyShiftBit) != 0;
    const auto passUp = [this](const ConstRCPtr<LKeyParam>& up)
    {
        up->AppendPassedThrough(this);
        if (mParent)
            mParent->OnTabKey(up);
        else if (mRootWindow)
            mRootWindow->FocusNextWindow(up);
    };
    // Ctrl+Tab passes a newly made key up, so the container's children are skipped.
    if ((word & kKeyCtrlBit) != 0)
    {
        // Ctrl+Tab leaves the container at once, as Tab (with its Shift) from outside input.
        passUp(LKeyParam::Create(backwards ? 0x02000009u : 0x00000009u, 0, 0, 0));
        return S_OK;
    }
    // The search starts from the child the key last passed through.
    RCPtr<LControl> from(key->GetLastPassedThrough());
    RCPtr<LControl> next = GetNextChildInTabOrder(from.Get(), backwards);
    const int32_t fromPosition = from ? mChildren.TabPositionOf(from.Get()) : -1;
    while (true)
    {
        if (!next || next == from)
        {
            // Nothing left to focus here: a key whose GetFromInput is 0 goes up, and any other key
            // stops.
            if (key->GetFromInput() == 0)
                passUp(key);
            return S_OK;
        }
        if (key->GetFromInput() == 0 && from)
        {
            const int32_t position = mChildren.TabPositionOf(next.Get());
            // A key not from input that would wrap past its starting child goes up instead of
            // cycling. Example: moving forward from position 2 to position 0 passes the key up.
            if (backwards ? position >= fromPosition : position <= fromPosition)
            {
                passUp(key);
                return S_OK;
            }
        }
        if (next->CanBeFocused())
        {
            // A container entered backwards focuses its last child.
            next->SetFocus(!backwards);
            return S_OK;
        }
        // GetNextChildInTabOrder skips disabled children, so a disabled start would never come
        // back. Moving it forward keeps the next == from stop reachable.
        if (from && !from->IsEnabledInChain(true))
            from = next;
        next = GetNextChildInTabOrder(next.Get(), backwards);
    }
}

int32_t LControl::OnLocalHotKey(const RCPtr<LNotificationDistributor>&,
                                const RCPtr<LNotification>& notification)
{
    LSiblingKeyParam* offer =
        notification ? dynamic_cast<LSiblingKeyParam*>(notification->GetParameter().Get()) : nullptr;
    if (offer == nullptr || !mLocalHotKeys)
        return 1;
    // An enabled control whose local map binds the key marks the offer taken and delivers the
    // bound notification, with the offer as its parameter. The return value is always 1.
    if (IsEnabledInChain(true))
    {
        const WString bound = mLocalHotKeys->FindNotification(
            KeyCode::FromFields(offer->GetKeyWord(), offer->GetSideSet(), offer->GetAlreadyDown()));
        if (!bound.IsEmpty())
        {
            offer->SetResult(0);
            DeliverNotification(RCPtr<LNotificationReceiver>(this), bound.GetData(),
                                ConstRCPtr<LRefCountedObject>(offer));
        }
    }
    return 1;
}

uint32_t LControl::GetLocalHotKey(const WString& notificationId) const
{
    if (!mLocalHotKeys)
        return kNoKeyWord;
    const Array<KeyCode> codes = mLocalHotKeys->GetKeyCodes(notificationId);
    // Gives the first bound key's word, or kNoKeyWord when there is no map or no binding.
    return codes.GetCount() == 0 ? kNoKeyWord : codes.GetAt(0).GetKeyWord();
}

bool LControl::HasLocalHotKey(const WString& notificationId) const
{
    return mLocalHotKeys && mLocalHotKeys->HasHotKey(notificationId);
}

} // namespace Orb
