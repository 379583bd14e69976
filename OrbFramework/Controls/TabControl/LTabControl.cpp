/*
 * Runs a panel of pages chosen by tab buttons that are paired with the pages by their positions in
 * "buttonHolder" and "pageHolder". GetTabIndex turns a name into a button position, and ChildAt
 * turns a position into the child of either holder, or null. SelectTab hides the other pages,
 * stores the name, calls OnTabSelected, shows the page and sends "NID_TAB_SELECTED". Initialize
 * finds both holders, selects the first button in tab order, and only then hooks each button's
 * "NID_LEFT_CLICK" to OnTabClicked. ApplyDescriptor selects the stored name again after a new
 * skin.
 */
#include "OrbFramework/Controls/TabControl/LTabControl.h"

#include "OrbFramework/Controls/Button/LButton.h"

namespace Orb
{

LTabControl::LTabControl(LControl* parent, const WString& name)
    : LControlClass<LTabControl, LPanel>(parent, name)
{
}

int32_t LTabControl::GetTabCount()
{
    // 0 when there is no button holder.
    return mButtonHolder ? int32_t(mButtonHolder->GetChildCount()) : 0;
}

int32_t LTabControl::GetTabIndex(const WString& name)
{
    // Names are looked up only among the buttons; pages are found by the position that lookup
    // gives.
    return mButtonHolder ? mButtonHolder->GetChildren().IndexOf(mButtonHolder->FindChildByName(name).Get())
                         : -1;
}

int32_t LTabControl::GetSelectedTabIndex()
{
    // The selection is stored by name, so the index follows the button's current position.
    return GetTabIndex(mSelectedTabName);
}

RCPtr<LControl> LTabControl::ChildAt(LPanel* holder, int32_t position)
{
    // Rejects a null holder, a negative position (such as -1 from a failed name lookup) and one
    // past the end, so lookup results can be passed straight in.
    if (holder == nullptr || position < 0 || uint32_t(position) >= holder->GetChildCount())
        return nullptr;
    return holder->GetChildren().GetAt(uint32_t(position));
}

RCPtr<LControl> LTabControl::GetSelectedPage()
{
    return ChildAt(mPageHolder.Get(), GetSelectedTabIndex());
}

RCPtr<LControl> LTabControl::GetPage(const WString& name)
{
    return ChildAt(mPageHolder.Get(), GetTabIndex(name));
}

RCPtr<LControl> LTabControl::GetPageAt(int32_t position)
{
    // Bounded by the button count as well as the page count: with 3 buttons and 5 pages,
    // GetPageAt(3) is null.
    return position < GetTabCount() ? ChildAt(mPageHolder.Get(), position) : nullptr;
}

RCPtr<LControl> LTabControl::GetTab(const WString& name)
{
    return ChildAt(mButtonHolder.Get(), GetTabIndex(name));
}

RCPtr<LControl> LTabControl::GetTabAt(int32_t position)
{
    // Plain child order, unlike SelectTabAt, which counts in tab order.
    return ChildAt(mButtonHolder.Get(), position);
}

int32_t LTabControl::OnTabSelected(int32_t)
{
    return S_OK;
}

int32_t LTabControl::SelectTab(const WString& name)
{
    if (!mButtonHolder || !mPageHolder)
        return E_FAIL;
    // Keeps the control alive while the hook and notification run.
    const RCPtr<LControl> hold(this);
    const int32_t selected = GetTabIndex(name);
    // Counts down over the button positions, so pages past the last button are never hidden;
    // selected is -1 for an unknown name, which hides every page.
    for (int32_t position = GetTabCount(); position-- > 0;)
        if (position != selected)
            if (const RCPtr<LControl> page = ChildAt(mPageHolder.Get(), position))
                page->SetVisible(false);
    mSelectedTabName = name;
    // Its return value is ignored.
    OnTabSelected(selected);
    const RCPtr<LControl> page = ChildAt(mPageHolder.Get(), selected);
    if (page)
        page->SetVisible(true);
    // The parameter is null when the selected position has no page.
    DistributeNotification(u"NID_TAB_SELECTED", ConstRCPtr<LRefCountedObject>(page.Get()));
    return S_OK;
}

int32_t LTabControl::SelectTabAt(int32_t position)
{
    if (!mButtonHolder || position < 0 || uint32_t(position) >= mButtonHolder->GetChildCount())
        return E_FAIL;
    const RCPtr<LControl> child =
        mButtonHolder->GetChildren().GetAt(uint32_t(position), ChildControlList::kTabOrder);
    const LButton* button = dynamic_cast<const LButton*>(child.Get());
    if (button == nullptr)
        return E_FAIL;
    return SelectTab(button->GetName());
}

int32_t LTabControl::Initialize()
{
    // Any negative base result becomes E_FAIL.
    if (LPanel::Initialize() < 0)
        return E_FAIL;
    mButtonHolder = DynamicCast<LPanel>(FindChildByName(u"buttonHolder"));
    mPageHolder = DynamicCast<LPanel>(FindChildByName(u"pageHolder"));
    // This fails when a holder is missing, the button holder is empty or its first tab-order child
    // is no LButton, and then no click handlers are registered.
    const int32_t result = SelectTabAt(0);
    if (result < 0)
        return result;
    CreateClassHandler();
    // mButtonHolder is non-null here because SelectTabAt succeeded.
    ChildControlList& buttons = mButtonHolder->GetChildren();
    for (uint32_t i = 0; i < buttons.GetCount(); ++i)
    {
        const RCPtr<LControl> button = buttons.GetAt(i);
        // Only LButton children get the click handler.
        if (dynamic_cast<LButton*>(button.Get()) != nullptr)
            mClassHandler->AddHandler(&LTabControl::OnTabClicked,
                                      RCPtr<LNotificationDistributor>(button.Get()), u"NID_LEFT_CLICK");
    }
    return result;
}

int32_t LTabControl::ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor)
{
    const int32_t result = LPanel::ApplyDescriptor(descriptor);
    // Before creation Initialize makes the selection; afterwards the stored name is shown again in
    // the new skin.
    if (IsCreated())
        SelectTab(mSelectedTabName);
    return result;
}

int32_t LTabControl::OnTabClicked(const RCPtr<LNotificationDistributor>& sender, const RCPtr<LNotification>&)
{
    // A clicked button's name is its tab's name.
    if (const LControl* button = dynamic_cast<const LControl*>(sender.Get()))
        SelectTab(button->GetName());
    return 1;
}

} // namespace Orb
