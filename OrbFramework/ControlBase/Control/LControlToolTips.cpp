// Tooltips and context menus: where their texts and menus come from, how the tooltip and popup-menu
// controls are made from the skin's templates, and how the hot keys of menu commands reach the same
// handlers as the menu.
#include "OrbFramework/ControlBase/Control/LControl.h"

#include "OrbFramework/ControlBase/Control/IMenuDescription.h"
#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"
#include "OrbFramework/ControlBase/Control/LControlServices_p.h"
#include "OrbFramework/ControlBase/Control/PopupControls.h"
#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"
#include "OrbFramework/System/Keys/LGlobalHotKeyManager.h"

#include <algorithm>

namespace Orb
{

namespace
{
// Stays null until SetMenuDescriptionBuilder is called; until then BuildMenuDescription returns
// null and no context menu is built from a string table.
MenuDescriptionBuilder gMenuDescriptionBuilder = nullptr;

// The window's hot-key manager is asked before the application's; either one having the id is
// enough.
bool BoundInWindowOrApplication(const RCPtr<IRootWindowServices>& root, const WString& id)
{
    if (root)
        if (const RCPtr<LGlobalHotKeyManager> keys = root->GetHotKeyManager(); keys && keys->HasHotKey(id))
            return true;
    if (IFrameworkApp* app = GetFrameworkApp())
        if (const RCPtr<LGlobalHotKeyManager> keys = app->GetHotKeyManager(); keys && keys->HasHotKey(id))
            return true;
    return false;
}

// The (id, text) pairs of the table whose id begins with the prefix, the prefix and its point cut off.
MenuItemTexts ItemsOfPrefix(const LStringTable& table, const WString& prefix)
{
    Array<StringPair> pairs;
    table.GetStringsWithPrefix(prefix, pairs);
    MenuItemTexts items;
    // The prefix length is cut from each id, e.g. "CONTEXT_MENU.Copy" under the prefix
    // "CONTEXT_MENU." becomes "Copy"; the prefix carries its point, so the point goes too.
    for (uint32_t i = 0; i < pairs.GetCount(); ++i)
        items.emplace_back(pairs.GetAt(i).first.SubString(int32_t(prefix.GetLength())),
                           pairs.GetAt(i).second);
    return items;
}
} // namespace

void SetMenuDescriptionBuilder(MenuDescriptionBuilder builder)
{
    gMenuDescriptionBuilder = builder;
}

RCPtr<IMenuDescription> BuildMenuDescription(const MenuItemTexts& items)
{
    return gMenuDescriptionBuilder == nullptr ? nullptr : gMenuDescriptionBuilder(items);
}

WString LControl::GetToolTipText() const
{
    return mToolTipText;
}

int32_t LControl::ShowToolTip(bool show)
{
    // The reference keeps this control alive while the popup is created under it and shown.
    const RCPtr<LControl> hold(this);
    if (show)
    {
        const WString text = GetToolTipText();
        // Empty text or a skin without a "toolTip" template shows nothing and still reports
        // success.
        if (text.IsEmpty())
            return S_OK;
        const RCPtr<LControlDescriptor> descriptor = FindTopLevelDescriptor(u"toolTip");
        if (!descriptor)
            return S_OK;
        const RCPtr<LControl> tip = CreateControlFromDescriptor(descriptor, this);
        // A created control that is not a tooltip is left as made, and nothing is shown.
        if (IToolTipControl* toolTip = dynamic_cast<IToolTipControl*>(tip.Get()))
        {
            tip->SetText(text);
            toolTip->ShowAtCursor();
        }
        return S_OK;
    }
    // Hiding looks only among this control's own children for one named "toolTip"; when there is
    // none, nothing happens.
    const RCPtr<LControl> tip = FindChildByName(u"toolTip");
    if (IToolTipControl* toolTip = dynamic_cast<IToolTipControl*>(tip.Get()))
        toolTip->Hide();
    return S_OK;
}

const RCPtr<IMenuDescription>& LControl::GetContextMenu() const
{
    return mContextMenu;
}

int32_t LControl::OnContextMenuPopup(LControl*)
{
    return S_OK;
}

int32_t LControl::ShowContextMenu(const RCPtr<IMenuDescription>& menu)
{
    const RCPtr<LControl> hold(this);
    const RCPtr<LControlDescriptor> descriptor = FindTopLevelDescriptor(u"contextMenu");
    if (!descriptor)
        return S_OK;
    const RCPtr<LControl> popup = CreateControlFromDescriptor(descriptor, this);
    IPopupMenuControl* popupMenu = dynamic_cast<IPopupMenuControl*>(popup.Get());
    if (popupMenu == nullptr)
        return S_OK;
    // The popup stays hidden while it takes the menu and while OnContextMenuPopup lets a derived
    // class adjust it; it appears only at ShowAtCursor.
    popup->SetVisible(false);
    popupMenu->SetMenuDescriptor(menu);
    OnContextMenuPopup(popup.Get());
    popupMenu->ShowAtCursor();
    return S_OK;
}

int32_t LControl::SetContextMenu(const RCPtr<IMenuDescription>& menu)
{
    // The old menu's hot-key handlers are dropped before the new one's are added, so setting the
    // same menu again removes and re-adds them.
    if (mContextMenu)
        UpdateMenuHotKeys(mContextMenu.Get(), false);
    mContextMenu = menu;
    if (mContextMenu)
        UpdateMenuHotKeys(mContextMenu.Get(), true);
    return S_OK;
}

int32_t LControl::UpdateMenuHotKeys(const IMenuDescription* menu, bool registerKeys)
{
    if (menu == nullptr)
        return E_INVALIDARG;
    const RCPtr<IRootWindowServices> root = GetRootWindow();
    for (uint32_t i = 0; i < menu->GetItemCount(); ++i)
    {
        // Submenus are walked recursively; only leaf items with a notification id that the window
        // or application binds to a hot key get a handler.
        if (const ConstRCPtr<IMenuDescription> sub = menu->GetSubMenu(i))
        {
            UpdateMenuHotKeys(sub.Get(), registerKeys);
            continue;
        }
        const WString id = menu->GetNotificationId(i);
        if (id.IsEmpty() || !BoundInWindowOrApplication(root, id))
            continue;
        // The handler is created on first need and is the same one ReceiveNotification dispatches
        // through.
        if (!mHandler)
            mHandler = Handler::Create(this);
        if (registerKeys)
            mHandler->AddDirectHandler(&LControl::OnMenuHotKey, id.GetData());
        else
            mHandler->RemoveHandler(nullptr, id.GetData());
    }
    return S_OK;
}

int32_t LControl::OnMenuHotKey(const RCPtr<LNotificationDistributor>&,
                               const RCPtr<LNotification>& notification)
{
    // Always answers 1, whether or not a manager took the id.
    if (!notification)
        return 1;
    const WString id(notification->GetId());
    const RCPtr<IRootWindowServices> root = GetRootWindow();
    if (root)
    {
        // The window's binding wins; the application's manager fires only when the window has none
        // for the id, and both fire through the first key code bound to the id.
        const RCPtr<LGlobalHotKeyManager> keys = root->GetHotKeyManager();
        if (keys && keys->HasHotKey(id))
        {
            // The manager hands its bound notification to its receiver (the window's queue), exactly as
            // when the key is pressed.
            keys->OnKey(keys->GetFirstKeyCode(id));
            return 1;
        }
    }
    if (IFrameworkApp* app = GetFrameworkApp())
        if (const RCPtr<LGlobalHotKeyManager> keys = app->GetHotKeyManager(); keys && keys->HasHotKey(id))
            keys->OnKey(keys->GetFirstKeyCode(id));
    return 1;
}

int32_t LControl::GetContextMenuDescriptors(RCPtrArray<IMenuDescription>& out)
{
    // Without a string table nothing is appended.
    if (!mStringTable)
        return 1;
    const LStringTable& table = *mStringTable;
    // Entries under "CONTEXT_MENU." form one menu and end the search; numbered menus below are
    // read only when there are none.
    const MenuItemTexts single = ItemsOfPrefix(table, u"CONTEXT_MENU.");
    if (!single.empty())
    {
        if (const RCPtr<IMenuDescription> menu = BuildMenuDescription(single))
            out.Append(menu);
        return 1;
    }
    Array<StringPair> all;
    table.GetStringsWithPrefix(u"CONTEXT_MENU", all);
    std::vector<WString> keys;
    for (uint32_t i = 0; i < all.GetCount(); ++i)
    {
        const WString& id = all.GetAt(i).first;
        // Ids without a point are skipped; the key is the text before the first point, so
        // "CONTEXT_MENU2.Paste" groups under "CONTEXT_MENU2".
        const int32_t point = id.Find(char16_t(u'.'));
        if (point < 0)
            continue;
        const WString key = id.Left(point);
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    }
    // Keys sort as strings, so "CONTEXT_MENU10" comes before "CONTEXT_MENU2".
    std::sort(keys.begin(), keys.end());
    for (const WString& key : keys)
    {
        // The menu's own entries: its key followed by a point, so that a key that begins another
        // ("CONTEXT_MENU1" and "CONTEXT_MENU10") does not take that menu's entries too.
        WString prefix = key;
        prefix += char16_t(u'.');
        const MenuItemTexts items = ItemsOfPrefix(table, prefix);
        if (items.empty())
            continue;
        if (const RCPtr<IMenuDescription> menu = BuildMenuDescription(items))
            out.Append(menu);
    }
    return 1;
}

} // namespace Orb
