/*
 * Builds and maintains menu trees. CreateFromItems works in two passes: BuildFromEntries sorts the
 * (key, text) entries into a top-level list and named submenu lists, keeping only entries that
 * continue their list's numbering. BuildMenu then walks the top list, splits each text into label
 * and status, and recursively fills submenu heads from the named lists. SetParent raises and
 * lowers a menu's internal reference count for each item linked to it, and
 * ReleaseInternalReferences and the destructor take those links apart. Clone copies a tree deeply,
 * without its parent link.
 */
#include "OrbFramework/Controls/MenuDescriptor/LMenuDescriptor.h"

#include "OrbFramework/Utilities/Storage/StringArray.h"

#include <algorithm>
#include <map>
#include <vector>

namespace Orb
{

namespace
{
using EntryList = std::vector<std::pair<WString, WString>>;
using SubmenuMap = std::map<WString, EntryList>;

bool EndsWithPoint(const WString& text)
{
    // An empty key (a submenu entry without an item key) is no head.
    return text.GetLength() > 0 && text.GetData()[text.GetLength() - 1] == u'.';
}

bool StartsWithDigit(const WString& text)
{
    return text.GetLength() > 0 && text.GetData()[0] >= u'0' && text.GetData()[0] <= u'9';
}

// Splits at the first '|': "Open|Opens a file" gives label "Open" and status "Opens a file";
// without a bar the whole text is the label and the status is empty.
void SplitLabel(const WString& text, WString& label, WString& status)
{
    const int32_t bar = text.Find(char16_t(u'|'));
    if (bar < 0)
    {
        label = text;
        status = WString();
        return;
    }
    label = text.Left(bar);
    status = text.SubString(bar + 1);
}

// The second pass: fills menu from list, expanding heads from the map. path holds the submenus being
// built above this one, so that a submenu naming itself is not expanded again.
void BuildMenu(const EntryList& list, const SubmenuMap& map, RCPtr<LMenuDescriptor>& menu,
               std::vector<WString>& path)
{
    // A menu passed in is emptied first, so the list is always filled from scratch; a null one
    // gets a new menu.
    if (menu)
        menu->ReleaseInternalReferences();
    else
        LMenuDescriptor::Create(menu);
    for (const auto& [key, text] : list)
    {
        WString label;
        WString status;
        SplitLabel(text, label, status);
        if (EndsWithPoint(key))
        {
            WString name = key;
            // All trailing points are stripped, so "FILE." and "FILE.." both name submenu FILE.
            while (EndsWithPoint(name))
                name = name.Left(int32_t(name.GetLength()) - 1);
            const auto found = map.find(name);
            // A head whose submenu is unknown, or is already being built above it (FILE inside
            // FILE, or A inside B inside A), is dropped together with its label.
            if (found == map.end() || std::find(path.begin(), path.end(), name) != path.end())
                continue;
            RCPtr<LMenuItemDescriptor> head;
            // Heads carry no notification id; their status text is set only when one was given.
            LMenuItemDescriptor::Create(head, label, WString(), true, false);
            if (!status.IsEmpty())
                head->mStatusText = status;
            menu->InsertItem(menu->GetItemCount(), head);
            path.push_back(name);
            // The head itself is the submenu, and the recursion fills its item list in place. path
            // holds the name only for the length of that call, so the same submenu can still
            // appear in sibling branches.
            RCPtr<LMenuDescriptor> filled(head.Get());
            BuildMenu(found->second, map, filled, path);
            path.pop_back();
            continue;
        }
        // A key of exactly "-" becomes a separator, and its text is ignored.
        if (key == WString(u"-"))
        {
            menu->InsertSeparator(menu->GetItemCount());
            continue;
        }
        RCPtr<LMenuItemDescriptor> item;
        // The item key becomes the notification id: "01.OPEN" yields id "OPEN".
        LMenuItemDescriptor::Create(item, label, key, true, false);
        item->mStatusText = status;
        menu->InsertItem(menu->GetItemCount(), item);
    }
}

template <class Entries, class KeyOf, class TextOf>
RCPtr<LMenuDescriptor>& BuildFromEntries(RCPtr<LMenuDescriptor>& out, const Entries& entries, uint32_t count,
                                         KeyOf keyOf, TextOf textOf)
{
    EntryList top;
    SubmenuMap submenus;
    for (uint32_t i = 0; i < count; ++i)
    {
        const WString& key = keyOf(entries, i);
        // Keys are split on points: "03.OPEN" is a top-level item at position 3, "FILE.0.NEW" is
        // item 0 of submenu FILE. A key with no point, or one that starts with a point, is
        // skipped.
        const WStringArray pieces = key.Split(u".");
        if (pieces.GetCount() < 2)
            continue;
        int32_t position = -1;
        EntryList* owner = nullptr;
        uint32_t keyPiece = 1;
        const WString& first = pieces.GetAt(0);
        if (!first.IsEmpty())
        {
            if (StartsWithDigit(first))
            {
                owner = &top;
                position = first.ToInt();
            }
            else
            {
                // operator[] creates the submenu's list even when this entry is dropped below, so
                // a head naming FILE still finds it.
                owner = &submenus[first];
                position = pieces.GetAt(1).ToInt();
                keyPiece = 2;
            }
        }
        if (owner == nullptr)
            continue;
        WString itemKey = keyPiece < pieces.GetCount() ? pieces.GetAt(keyPiece) : WString();
        // The trailing point that marks a head is put back on the item key, where BuildMenu tests
        // for it.
        if (EndsWithPoint(key))
            itemKey += char16_t(u'.');
        // An entry is kept only when its number is its list's next free position: with 0, 1, 3, 4
        // the list stops at two items, because 3 and then 4 both meet size 2. A repeated number is
        // dropped too, which is why entries must come in ascending order.
        if (position >= 0 && size_t(position) == owner->size())
            owner->emplace_back(itemKey, textOf(entries, i));
    }
    RCPtr<LMenuDescriptor> menu;
    std::vector<WString> path;
    // menu starts null, so BuildMenu creates one and the result is never null, even when no entry
    // fits.
    BuildMenu(top, submenus, menu, path);
    out = menu;
    return out;
}
} // namespace

// ---------------------------------------------------------------------------------------------------
// Menus

RCPtr<LMenuDescriptor>& LMenuDescriptor::Create(RCPtr<LMenuDescriptor>& out)
{
    out = RCPtr<LMenuDescriptor>(new LMenuDescriptor());
    return out;
}

LMenuDescriptor::~LMenuDescriptor()
{
    // Gives back the internal reference that SetParent took on the parent.
    SetParent(nullptr);
}

int32_t LMenuDescriptor::InsertItem(uint32_t index, const RCPtr<LMenuItemDescriptor>& item)
{
    const int32_t inserted = mItems.InsertAt(index, item);
    // A failed insert links nothing.
    if (inserted < 0)
        return inserted;
    // A null item is stored but gets no parent link.
    if (item)
        item->SetParent(RCPtr<LMenuDescriptor>(this));
    return inserted;
}

int32_t LMenuDescriptor::InsertItem(uint32_t index, const WString& label, const WString& notificationId,
                                    bool enabled, bool checked)
{
    RCPtr<LMenuItemDescriptor> item;
    LMenuItemDescriptor::Create(item, label, notificationId, enabled, checked);
    return InsertItem(index, item);
}

int32_t LMenuDescriptor::InsertSeparator(uint32_t index)
{
    RCPtr<LMenuItemDescriptor> item;
    LMenuItemDescriptor::CreateSeparator(item);
    return InsertItem(index, item);
}

int32_t LMenuDescriptor::GetItemInfo(uint32_t index, LMenuItemState& state) const
{
    // The state is reset before the index check, so a caller that ignores E_INVALIDARG reads a
    // disabled, unchecked, unlabelled item.
    state.enabled = 0;
    state.checked = 0;
    state.label = WString();
    if (index >= mItems.GetCount())
        return E_INVALIDARG;
    const LMenuItemDescriptor& item = *mItems.GetAt(index);
    state.enabled = item.mEnabled;
    state.checked = item.mChecked;
    state.label = item.mLabel;
    return S_OK;
}

RCPtr<LMenuItemDescriptor> LMenuDescriptor::GetItem(uint32_t index) const
{
    return index < mItems.GetCount() ? mItems.GetAt(index) : RCPtr<LMenuItemDescriptor>();
}

void LMenuDescriptor::SetParent(const RCPtr<LMenuDescriptor>& parent)
{
    // Setting the same parent again returns early, so each link raises the parent's count only
    // once.
    if (parent.Get() == mParent.Get())
        return;
    // The link is an internal reference of the parent: the count is lowered before it is let go.
    if (mParent)
        mParent->AddInternalReferences(-1);
    // old keeps the previous parent alive until the new link is in place, so reassigning mParent
    // cannot destroy it partway through.
    const RCPtr<LMenuDescriptor> old = mParent;
    mParent = parent;
    if (mParent)
        mParent->AddInternalReferences(1);
}

RCPtr<LMenuDescriptor>& LMenuDescriptor::Clone(RCPtr<LMenuDescriptor>& out) const
{
    RCPtr<LMenuDescriptor> copy;
    Create(copy);
    // Items are copied through their virtual Clone, so submenus, separators and texts come along.
    for (uint32_t i = 0; i < mItems.GetCount(); ++i)
    {
        RCPtr<LMenuDescriptor> item;
        mItems.GetAt(i)->Clone(item);
        copy->InsertItem(copy->GetItemCount(), DynamicCast<LMenuItemDescriptor>(item));
    }
    copy->SetParent(nullptr);
    out = copy;
    return out;
}

int32_t LMenuDescriptor::ReleaseInternalReferences()
{
    // hold keeps this node alive while its items drop their links to it and leave the list.
    const RCPtr<LMenuDescriptor> hold(this);
    // Runs from the last index down, so each removal leaves the indexes still to visit unchanged.
    for (uint32_t i = mItems.GetCount(); i-- > 0;)
    {
        const RCPtr<LMenuItemDescriptor> item = mItems.GetAt(i);
        if (item)
            item->SetParent(nullptr);
        mItems.Remove(i, 1);
    }
    SetParent(nullptr);
    return S_OK;
}

ConstRCPtr<IMenuDescription> LMenuDescriptor::GetSubMenu(uint32_t index) const
{
    const RCPtr<LMenuItemDescriptor> item = GetItem(index);
    // Out-of-range indexes, plain items and separators have no items and report no submenu; an
    // item with at least one item is its own submenu.
    if (!item || item->GetItemCount() == 0)
        return nullptr;
    return ConstRCPtr<IMenuDescription>(item.Get());
}

WString LMenuDescriptor::GetNotificationId(uint32_t index) const
{
    const RCPtr<LMenuItemDescriptor> item = GetItem(index);
    // Empty for out-of-range indexes and for heads, which BuildMenu creates without an id.
    return item ? item->mNotificationId : WString();
}

RCPtr<LMenuDescriptor>& LMenuDescriptor::CreateFromItems(RCPtr<LMenuDescriptor>& out,
                                                         const Array<StringPair>& entries)
{
    // Both overloads share BuildFromEntries and differ only in how they read the key and text of
    // entry i.
    return BuildFromEntries(
        out, entries, entries.GetCount(),
        [](const Array<StringPair>& list, uint32_t i) -> const WString& { return list.GetAt(i).first; },
        [](const Array<StringPair>& list, uint32_t i) -> const WString& { return list.GetAt(i).second; });
}

RCPtr<LMenuDescriptor>& LMenuDescriptor::CreateFromItems(RCPtr<LMenuDescriptor>& out,
                                                         const MenuItemTexts& entries)
{
    return BuildFromEntries(
        out, entries, uint32_t(entries.size()),
        [](const MenuItemTexts& list, uint32_t i) -> const WString& { return list[i].first; },
        [](const MenuItemTexts& list, uint32_t i) -> const WString& { return list[i].second; });
}

// ---------------------------------------------------------------------------------------------------
// Items

RCPtr<LMenuItemDescriptor>& LMenuItemDescriptor::Create(RCPtr<LMenuItemDescriptor>& out, const WString& label,
                                                        const WString& notificationId, bool enabled,
                                                        bool checked)
{
    RCPtr<LMenuItemDescriptor> item(new LMenuItemDescriptor());
    item->mLabel = label;
    item->mNotificationId = notificationId;
    // Stored as 0 or 1 in uint8_t flags; Clone turns them back into bools.
    item->mEnabled = enabled ? 1 : 0;
    item->mChecked = checked ? 1 : 0;
    out = item;
    return out;
}

RCPtr<LMenuItemDescriptor>& LMenuItemDescriptor::CreateSeparator(RCPtr<LMenuItemDescriptor>& out)
{
    // A separator is an enabled item with an empty label and id, marked only by mSeparator.
    Create(out, WString(), WString(), true, false);
    out->mSeparator = 1;
    return out;
}

RCPtr<LMenuDescriptor>& LMenuItemDescriptor::Clone(RCPtr<LMenuDescriptor>& out) const
{
    RCPtr<LMenuItemDescriptor> copy;
    // Every field is copied, shortcut and status texts included, but not the parent link; the copy
    // is returned under its base type.
    Create(copy, mLabel, mNotificationId, mEnabled != 0, mChecked != 0);
    copy->mSeparator = mSeparator;
    copy->mStatusText = mStatusText;
    copy->mShortcutText = mShortcutText;
    for (uint32_t i = 0; i < mItems.GetCount(); ++i)
    {
        RCPtr<LMenuDescriptor> item;
        mItems.GetAt(i)->Clone(item);
        copy->InsertItem(copy->GetItemCount(), DynamicCast<LMenuItemDescriptor>(item));
    }
    out = RCPtr<LMenuDescriptor>(copy.Get());
    return out;
}

void InstallMenuDescriptorBuilder()
{
    // From here on, menus that the control base builds from string tables go through
    // CreateFromItems and come back as their IMenuDescription.
    SetMenuDescriptionBuilder(
        [](const MenuItemTexts& items) -> RCPtr<IMenuDescription>
        {
            RCPtr<LMenuDescriptor> menu;
            LMenuDescriptor::CreateFromItems(menu, items);
            return RCPtr<IMenuDescription>(menu.Get());
        });
}

} // namespace Orb
