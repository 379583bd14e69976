#include "OrbFramework/Controls/Panel/LPanel.h"

#include "OrbFramework/ControlBase/Control/ClassHandlerTable.h"
#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"
#include "OrbFramework/ControlBase/Control/LControlServices_p.h"
#include "OrbFramework/System/Keys/KeyCode.h"
#include "OrbFramework/System/Keys/LGlobalHotKeyManager.h"
#include "OrbFramework/objectbase/Exception.h"
#include "OrbFramework/objectbase/OrbResult.h"

#include <stdexcept>

namespace Orb
{

LPanel::LPanel(LControl* parent, const WString& name) : LScrollView(parent, name) {}

LPanel::~LPanel() = default;

int32_t LPanel::Initialize()
{
    const int32_t result = LScrollView::Initialize();
    if (result < 0 || !mParent)
        return result;
    mPanelHandler = PanelHandler::Create(this);
    try
    {
        // The parent offers its keys to its sibling-key receivers; the panel takes them down to its own.
        const int32_t added = mPanelHandler->AddHandler(
            &LPanel::OnParentSiblingKey, RCPtr<LNotificationDistributor>(mParent.Get()), u"NID_SIBLING_KEY");
        if (added < 0)
            ORB_THROW_FAILED_RESULT(added);
    }
    catch (const std::runtime_error&)
    {
        return E_FAIL;
    }
    return S_OK;
}

int32_t LPanel::ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                    const RCPtr<LNotification>& notification)
{
    if (!AreNotificationsEnabled())
        return 0;
    if (const int32_t handled = HandleWithClassTable(*this, mPanelHandler, sender, notification))
        return handled;
    return LScrollView::ReceiveNotification(sender, notification);
}

int32_t LPanel::Unsubscribe(const RCPtr<LNotificationDistributor>& distributor, const char16_t* name)
{
    if (mPanelHandler)
        mPanelHandler->RemoveHandler(distributor, name);
    return LScrollView::Unsubscribe(distributor, name);
}

int32_t LPanel::OnParentSiblingKey(const RCPtr<LNotificationDistributor>&,
                                   const RCPtr<LNotification>& notification)
{
    LSiblingKeyParam* offer =
        notification ? dynamic_cast<LSiblingKeyParam*>(notification->GetParameter().Get()) : nullptr;
    if (offer == nullptr)
        return 1;
    const RCPtr<LControl> hold(this);
    // The key goes down as it came (a release stays a release); only the from-input flag is set.
    const ConstRCPtr<LKeyParam> key =
        LKeyParam::Create(offer->GetKeyWord(), offer->GetSideSet(), offer->GetAlreadyDown(), 1);
    offer->SetResult(OnSiblingKey(key));
    return 1;
}

int32_t LPanel::OnKey(const ConstRCPtr<LKeyParam>& key)
{
    if (!key)
        return E_INVALIDARG;
    const RCPtr<LControl> hold(this);
    const int32_t used = OnSiblingKey(key);
    if (used != 1)
        return used;
    if (mParent)
    {
        key->AppendPassedThrough(this);
        return mParent->OnKey(key);
    }
    // The end of every key's way up: the application's hot keys (the window's own are not asked).
    return OfferToApplicationHotKeys(GetRootWindow(), *key);
}

int32_t LPanel::OnTabKey(const ConstRCPtr<LKeyParam>& key)
{
    if (!key)
        return E_INVALIDARG;
    const RCPtr<LControl> hold(this);
    const uint32_t word = key->GetKeyWord();
    const bool backwards = (word & kKeyShiftBit) != 0;
    // Ctrl+Tab belongs to whoever is above the panels (the window), never to a panel.
    if ((word & kKeyCtrlBit) == 0)
    {
        RCPtr<LControl> from(key->GetLastPassedThrough());
        RCPtr<LControl> next = GetNextChildInTabOrder(from.Get(), backwards);
        while (next && next != from)
        {
            if (next->CanBeFocused())
            {
                next->SetFocus(!backwards);
                return S_OK;
            }
            // A start that cannot be come back to (hidden or disabled) moves along, so the round ends.
            if (from && (!from->IsVisibleInChain(true) || !from->IsEnabledInChain(true)))
                from = next;
            next = GetNextChildInTabOrder(next.Get(), backwards);
        }
    }
    key->AppendPassedThrough(this);
    if (mParent)
        return mParent->OnTabKey(key);
    return 1;
}

RCPtr<LControl> LPanel::GetNextChildInTabOrder(LControl* child, bool backwards)
{
    RCPtr<LControl> next = LScrollView::GetNextChildInTabOrder(child, backwards);
    if (!next || !mParent || child == nullptr)
        return next;
    // A nested panel hands Tab over to its parent at either end instead of wrapping around.
    const int32_t from = GetChildren().TabPositionOf(child);
    const int32_t to = GetChildren().TabPositionOf(next.Get());
    if (backwards ? to >= from : to <= from)
        return nullptr;
    return next;
}

} // namespace Orb
