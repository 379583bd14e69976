/*
 * Manages a menu bar whose combo-menu children come in two kinds: fixed menus, counted by
 * Initialize from the skin, and added menus after them, cloned at run time from a template
 * descriptor. Public menu indexes count only added menus, so index 0 is combo position
 * mFixedMenuCount. Initialize picks the template and inserts the string table's menus.
 * InsertMenuBefore appends a clone and shifts contents right to open a place, and ApplyDescriptor
 * saves the added menus, re-applies the skin and rebuilds them. Each added popup gets the bar's
 * item updater and the root window's notification queue.
 */
#include "OrbFramework/Controls/MainMenu/LMainMenu.h"

#include "OrbFramework/Application/LRootWindow.h"
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"
#include "OrbFramework/Controls/ComboMenu/LComboMenu.h"
#include "OrbFramework/Controls/MainMenu/MenuBarTable.h"
#include "OrbFramework/Controls/PopupMenu/LPopupMenu.h"

#include <vector>

namespace Orb
{

namespace
{
constexpr char16_t kTemplateName[] = u"templateMenu";

RCPtr<LNotificationQueue> QueueOf(const LControl& control)
{
    return DynamicCast<LNotificationQueue>(control.GetRootWindow());
}
} // namespace

LMainMenu::LMainMenu(LControl* parent, const WString& name) : LControl(parent, name) {}

uint32_t LMainMenu::GetComboMenuCount()
{
    uint32_t count = 0;
    for (uint32_t i = 0; i < mChildren.GetCount(); ++i)
        if (dynamic_cast<LComboMenu*>(mChildren.GetAt(i).Get()) != nullptr)
            ++count;
    return count;
}

// Positions count combo-menu children only, in child order; a position past the last yields null.
RCPtr<LComboMenu> LMainMenu::GetComboMenu(uint32_t position)
{
    uint32_t seen = 0;
    for (uint32_t i = 0; i < mChildren.GetCount(); ++i)
        if (LComboMenu* menu = dynamic_cast<LComboMenu*>(mChildren.GetAt(i).Get()))
            if (seen++ == position)
                return RCPtr<LComboMenu>(menu);
    return nullptr;
}

// Searches from the last menu down, so with a repeated name the later one is found.
int32_t LMainMenu::FindComboMenu(const WString& name)
{
    for (int32_t position = int32_t(GetComboMenuCount()); position-- > 0;)
        if (GetComboMenu(uint32_t(position))->GetName() == name)
            return position;
    return -1;
}

// Fixed menus and unknown names give -1; with two fixed menus, position 4 gives menu index 2.
int32_t LMainMenu::GetMenuIndex(const WString& name)
{
    const int32_t position = FindComboMenu(name);
    return position < mFixedMenuCount ? -1 : position - mFixedMenuCount;
}

WString LMainMenu::GetMenuName(uint32_t menuIndex)
{
    const RCPtr<LComboMenu> menu =
        menuIndex < GetMenuCount() ? GetComboMenu(menuIndex + mFixedMenuCount) : nullptr;
    return menu ? menu->GetName() : WString();
}

// Returns true when this target was already set, false after storing a new one.
bool LMainMenu::SetCommandTarget(const RCPtr<LMenuItemUpdater>& target)
{
    if (mCommandTarget.Get() == target.Get())
        return true;
    mCommandTarget = target;
    return false;
}

void LMainMenu::SetPopupItemUpdater(LComboMenu* menu, const RCPtr<LMenuItemUpdater>& updater)
{
    if (menu == nullptr)
        return;
    if (const RCPtr<LPopupMenu> popup = menu->GetPopupMenu())
        popup->SetItemUpdater(updater);
}

void LMainMenu::ConnectPopup(LComboMenu* menu)
{
    menu->SetFocusBoundary(true);
    SetPopupItemUpdater(menu, GetMenuItemUpdater());
    if (const RCPtr<LNotificationQueue> queue = QueueOf(*this))
        if (const RCPtr<LPopupMenu> popup = menu->GetPopupMenu())
            popup->SetTargetQueue(queue);
}

// The new menu is appended after the existing children. A name already in use gives E_INVALIDARG;
// a missing template, layout or factory, or a result that is not a combo menu, gives E_FAIL, and
// such a result is detached.
int32_t LMainMenu::AddMenu(const WString& name)
{
    if (FindChildByName(name))
        return E_INVALIDARG;
    LControlFactory* factory = GetFrameworkApp() ? GetFrameworkApp()->GetControlFactory() : nullptr;
    if (!mTemplateDescriptor || !mTemplateDescriptor->GetLayout() || factory == nullptr)
        return E_FAIL;
    const RCPtr<LLayoutDescriptor> layout = mTemplateDescriptor->GetLayout()->Clone();
    const uint32_t count = GetComboMenuCount();
    // The first added menu keeps the template's layout when a templateMenu child was found; every
    // later one sits right of the last combo menu. Example: two fixed menus with a template found:
    // count 2 keeps the template's place, count 3 goes right of the third menu.
    if ((count > uint32_t(mFixedMenuCount) || !mTemplateFound) && count > 0)
    {
        // Right of the last menu, as XPositionToControl names it in a skin.
        PositionSpec position;
        SizeSpec size;
        layout->GetLayout(0, position, size);
        position.anchor = 0.0f;
        position.referenceKind = PositionToSibling;
        position.referenceName = GetComboMenu(count - 1)->GetName();
        position.rel = 1.0f;
        position.abs = 0.0;
        layout->SetLayout(0, position, size);
    }
    RCPtr<LControlDescriptor> descriptor;
    factory->CloneControlDescriptor(descriptor, mTemplateDescriptor, layout, name);
    RCPtr<LControl> created;
    factory->CreateControl(created, descriptor, RCPtr<LControl>(this));
    LComboMenu* menu = dynamic_cast<LComboMenu*>(created.Get());
    if (menu == nullptr)
    {
        if (created)
            created->SetParent(nullptr);
        return E_FAIL;
    }
    ConnectPopup(menu);
    return S_OK;
}

// An index equal to the count appends; a larger one gives E_INVALIDARG.
int32_t LMainMenu::InsertMenu(uint32_t menuIndex, const WString& name, const WString& label,
                              const RCPtr<LMenuDescriptor>& menu)
{
    const uint32_t count = GetMenuCount();
    if (menuIndex > count)
        return E_INVALIDARG;
    return InsertMenuBefore(menuIndex == count ? WString() : GetMenuName(menuIndex), name, label, menu);
}

int32_t LMainMenu::InsertMenuBefore(const WString& before, const WString& name, const WString& label,
                                    const RCPtr<LMenuDescriptor>& menu)
{
    const RCPtr<LControl> hold(this);
    int32_t position = int32_t(GetComboMenuCount());
    if (!before.IsEmpty())
    {
        const int32_t index = GetMenuIndex(before);
        if (index < 0)
            return E_INVALIDARG;
        position = index + mFixedMenuCount;
    }
    // The new control always lands last, and the loop moves contents rather than controls.
    // Example: added A, B, C at positions 2, 3, 4, insert before B: the control at 5 takes C's
    // contents and name, 4 takes B's, and position 3 gets the new name, label and menu.
    const int32_t added = AddMenu(name);
    if (added < 0)
        return added;
    // Each menu from the end down to the place takes over its left neighbour's
    // menu, text and name; the passing "_" name frees a name before it is used
    // again.
    for (int32_t b = int32_t(GetComboMenuCount()) - 1; b > position; --b)
    {
        const RCPtr<LComboMenu> to = GetComboMenu(uint32_t(b));
        const RCPtr<LComboMenu> from = GetComboMenu(uint32_t(b - 1));
        if (const RCPtr<LPopupMenu> popup = to->GetPopupMenu())
            if (const RCPtr<LMenuDescriptor> shown = from->GetMenuDescriptor())
                popup->SetMenuDescriptor(shown);
        to->SetText(from->GetText());
        const WString fromName = from->GetName();
        mChildren.RenameChild(from.Get(), fromName + WString(u"_"));
        mChildren.RenameChild(to.Get(), fromName);
    }
    const RCPtr<LComboMenu> placed = GetComboMenu(uint32_t(position));
    placed->SetText(label);
    // With a null menu the popup keeps the descriptor it already holds.
    if (const RCPtr<LPopupMenu> popup = placed->GetPopupMenu(); popup && menu)
        popup->SetMenuDescriptor(menu);
    mChildren.RenameChild(placed.Get(), name);
    return position - mFixedMenuCount;
}

RCPtr<LControl> LMainMenu::GetEditTarget()
{
    if (mPreviousFocus && mPreviousFocus->IsEditTarget())
        return mPreviousFocus;
    return mParent ? mParent->GetEditTarget() : nullptr;
}

int32_t LMainMenu::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    // The last focused control is recorded only when focus first enters the bar, so moving between
    // menus keeps it for GetEditTarget.
    if (conditions && (conditions->GetCurrent() & kConditionContainsFocus) != 0 &&
        (conditions->GetPrevious() & kConditionContainsFocus) == 0)
    {
        if (const RCPtr<LRootWindow> root = DynamicCast<LRootWindow>(GetRootWindow()))
            mPreviousFocus = root->GetLastFocusControl();
    }
    return LControl::OnConditionsChanged(conditions);
}

// A root window that is not a queue gives each popup a null queue.
int32_t LMainMenu::RegisterNotifications()
{
    const RCPtr<LNotificationQueue> queue = QueueOf(*this);
    for (uint32_t i = 0; i < GetComboMenuCount(); ++i)
        if (const RCPtr<LPopupMenu> popup = GetComboMenu(i)->GetPopupMenu())
            popup->SetTargetQueue(queue);
    return LControl::RegisterNotifications();
}

int32_t LMainMenu::UpdateMenuItem(const IMenuDescription* menu, int32_t itemIndex,
                                  const WString& notificationId, LMenuItemState& state)
{
    if (!mCommandTarget)
        return 1;
    LControl* target = mCommandTarget->GetControl();
    if (target == nullptr)
        return E_FAIL;
    return target->UpdateMenuItem(menu, itemIndex, notificationId, state);
}

// Added menus survive a re-skin: their descriptor, text and name are saved, the skin is applied
// with the template cleared so it can supply a new one, then the menus are re-added by name and
// get their text and descriptor back by position.
int32_t LMainMenu::ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor)
{
    const RCPtr<LControl> hold(this);
    mTemplateDescriptor = nullptr;
    struct Added
    {
        RCPtr<LMenuDescriptor> menu;
        WString text;
        WString name;
    };
    std::vector<Added> added;
    const int32_t fixed = mFixedMenuCount;
    for (uint32_t position = uint32_t(fixed); position < GetComboMenuCount(); ++position)
    {
        const RCPtr<LComboMenu> menu = GetComboMenu(position);
        added.push_back({menu->GetMenuDescriptor(), menu->GetText(), menu->GetName()});
    }
    const int32_t result = LControl::ApplyDescriptor(descriptor);
    // The template of the new skin: its deferred child, or the one the children
    // supplied.
    if (!mTemplateDescriptor && descriptor)
        for (uint32_t i = 0; i < descriptor->GetChildren().GetCount(); ++i)
            if (descriptor->GetChildren().GetAt(i)->GetName() == WString(kTemplateName))
                mTemplateDescriptor = descriptor->GetChildren().GetAt(i);
    for (const Added& menu : added)
        AddMenu(menu.name);
    // Stops at the first position that has no combo menu.
    for (uint32_t i = 0; i < added.size(); ++i)
    {
        const RCPtr<LComboMenu> menu = GetComboMenu(uint32_t(fixed) + i);
        if (!menu)
            break;
        if (const RCPtr<LPopupMenu> popup = menu->GetPopupMenu(); popup && added[i].menu)
            popup->SetMenuDescriptor(added[i].menu);
        menu->SetText(added[i].text);
    }
    return result;
}

// A null child named templateMenu is a deferred template and is only recorded. Otherwise the first
// combo menu added without error becomes the template when none is set.
int32_t LMainMenu::AddChildFromDescriptor(LControl* child, const RCPtr<LControlDescriptor>& descriptor)
{
    if (child == nullptr)
    {
        if (descriptor && descriptor->GetName() == WString(kTemplateName))
            mTemplateDescriptor = descriptor;
        return S_OK;
    }
    if (!descriptor)
        return S_OK;
    const int32_t result = LControl::AddChildFromDescriptor(child, descriptor);
    if (result >= 0 && !mTemplateDescriptor && dynamic_cast<LComboMenu*>(child) != nullptr)
        mTemplateDescriptor = descriptor;
    return result;
}

int32_t LMainMenu::Initialize()
{
    const RCPtr<LControl> hold(this);
    const int32_t result = LControl::Initialize();
    SetFocusable(true);
    // Walks down from the last child because the template child is detached in the loop; the check
    // skips any index the shrunken list no longer has.
    for (uint32_t i = mChildren.GetCount(); i-- > 0;)
    {
        if (i >= mChildren.GetCount())
            continue;
        const RCPtr<LControl> child = mChildren.GetAt(i);
        LComboMenu* menu = dynamic_cast<LComboMenu*>(child.Get());
        if (menu == nullptr)
            continue;
        // Its descriptor overwrites one taken from an ordinary menu, so a templateMenu child wins
        // in any child order.
        if (child->GetName() == WString(kTemplateName))
        {
            mTemplateDescriptor = child->GetDescriptor();
            child->SetVisible(false);
            child->SetParent(nullptr);
            mTemplateFound = true;
            continue;
        }
        menu->SetFocusBoundary(true);
        SetPopupItemUpdater(menu, GetMenuItemUpdater());
        ++mFixedMenuCount;
        if (!mTemplateDescriptor)
            mTemplateDescriptor = child->GetDescriptor();
    }
    const RCPtr<LStringTable> table = GetStringTable();
    if (!table)
        return result;
    const std::vector<WString> labels = ReadMenuLabels(*table);
    const std::vector<RCPtr<LMenuDescriptor>> menus = ReadBarMenus(*table);
    // Both lists must be non-empty and equal in length; each label is both name and text, so three
    // labels and three menus become menu indexes 0, 1 and 2.
    if (menus.empty() || menus.size() != labels.size())
        return result;
    for (uint32_t i = 0; i < menus.size(); ++i)
        InsertMenu(i, labels[i], labels[i], menus[i]);
    return result;
}

} // namespace Orb
