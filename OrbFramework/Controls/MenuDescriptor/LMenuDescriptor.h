// A menu as plain data: a reference-counted tree whose nodes are menus (LMenuDescriptor) and items
// (LMenuItemDescriptor, itself a menu when it holds items: a submenu). The link from an item back to
// the menu holding it is counted as an internal reference of that menu, so a tree lives exactly as long
// as something outside holds it. Menus are written in string tables as (key, text) entries and built
// with CreateFromItems; the controls that show menus only read the tree.
#pragma once

#include "OrbFramework/ControlBase/Control/IMenuDescription.h"
#include "OrbFramework/ControlBase/Control/LMenuItemState.h"
#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"
#include "OrbFramework/Utilities/Storage/Array.h"
#include "OrbFramework/Utilities/Storage/RCPtrArray.h"
#include "OrbFramework/objectbase/LTaggableObject.h"

#include <cstdint>

namespace Orb
{

class LMenuItemDescriptor;

class LMenuDescriptor : public virtual LTaggableObject, public IMenuDescription
{
public:
    static RCPtr<LMenuDescriptor>& Create(RCPtr<LMenuDescriptor>& out);

    // The insert's index, or the array's negative answer (nothing linked). index == count appends.
    int32_t InsertItem(uint32_t index, const RCPtr<LMenuItemDescriptor>& item);
    int32_t InsertItem(uint32_t index, const WString& label, const WString& notificationId, bool enabled,
                       bool checked);
    int32_t InsertSeparator(uint32_t index);
    // Resets the state first; E_INVALIDARG for an index at or beyond the count.
    int32_t GetItemInfo(uint32_t index, LMenuItemState& state) const;
    // Null for an index at or beyond the count.
    RCPtr<LMenuItemDescriptor> GetItem(uint32_t index) const;
    const RCPtrArray<LMenuItemDescriptor>& GetItems() const { return mItems; }
    LMenuDescriptor* GetParent() const { return mParent.Get(); }
    void SetParent(const RCPtr<LMenuDescriptor>& parent);
    virtual RCPtr<LMenuDescriptor>& Clone(RCPtr<LMenuDescriptor>& out) const;

    // Cuts the tree below and above this node: every item loses its parent link and leaves the list,
    // and this node's own parent link goes. 0.
    int32_t ReleaseInternalReferences() override;

    // A menu from a menu table's (key, text) entries in ascending key order:
    //   "NN.KEY" top-level item, "NAME.N.KEY" item of submenu NAME, KEY "-" a separator, a whole key
    //   ending in "." a submenu head naming the submenu; the text is "label|status text".
    // Numbers of one list must run 0, 1, 2, ... without gaps; entries that do not fit are skipped. A
    // submenu that contains itself (directly or through others) is not expanded again. Never null.
    static RCPtr<LMenuDescriptor>& CreateFromItems(RCPtr<LMenuDescriptor>& out,
                                                   const Array<StringPair>& entries);
    static RCPtr<LMenuDescriptor>& CreateFromItems(RCPtr<LMenuDescriptor>& out, const MenuItemTexts& entries);

    // ---- What the control base reads ----
    uint32_t GetItemCount() const override { return mItems.GetCount(); }
    ConstRCPtr<IMenuDescription> GetSubMenu(uint32_t index) const override;
    WString GetNotificationId(uint32_t index) const override;

protected:
    LMenuDescriptor() = default;
    ~LMenuDescriptor() override;

    RCPtrArray<LMenuItemDescriptor> mItems;
    RCPtr<LMenuDescriptor> mParent;
};

class LMenuItemDescriptor : public LMenuDescriptor
{
public:
    static RCPtr<LMenuItemDescriptor>& Create(RCPtr<LMenuItemDescriptor>& out, const WString& label,
                                              const WString& notificationId, bool enabled, bool checked);
    static RCPtr<LMenuItemDescriptor>& CreateSeparator(RCPtr<LMenuItemDescriptor>& out);

    WString ToString() const override { return mLabel; }
    RCPtr<LMenuDescriptor>& Clone(RCPtr<LMenuDescriptor>& out) const override;

    WString mLabel;
    // Empty until a menu fills it with the text of the key bound to the notification id.
    WString mShortcutText;
    WString mStatusText;
    WString mNotificationId;
    uint8_t mEnabled = 1;
    uint8_t mChecked = 0;
    uint8_t mSeparator = 0;

protected:
    LMenuItemDescriptor() = default;
    ~LMenuItemDescriptor() override = default;
};

// Installs CreateFromItems as the control base's menu builder (string-table menus of every control).
void InstallMenuDescriptorBuilder();

} // namespace Orb
