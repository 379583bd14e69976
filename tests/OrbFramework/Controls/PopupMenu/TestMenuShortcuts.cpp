// Shortcut texts of menu items from the key sources, first source first, texts already given kept.
#include "OrbFramework/Controls/PopupMenu/MenuShortcuts.h"

#include "OrbFramework/System/Keys/KeyNames.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

using namespace Orb;

// The map is captured by value, so the key source outlives this call. An unknown id returns false
// and leaves keyWord untouched.
MenuKeySource Source(std::map<std::u16string, const char16_t*> keys)
{
    return [keys](const WString& id, uint32_t& keyWord)
    {
        const auto found = keys.find(std::u16string(id.GetData()));
        if (found == keys.end())
            return false;
        keyWord = KeyCombinationFromString(found->second).GetKeyWord();
        return true;
    };
}

TEST(MenuShortcuts, CommandsTakeTheFirstSourcesKeyAndGivenTextsStay)
{
    RCPtr<LMenuDescriptor> menu;
    LMenuDescriptor::Create(menu);
    // Copy is bound in the local and window sources, Save only in the window, and Given has a text
    // already along with a window key. Unbound has no key anywhere, and the submenu's Open is
    // bound only in the application source.
    menu->InsertItem(0, u"Copy", u"NID_COPY", true, false);
    menu->InsertItem(1, u"Save", u"NID_SAVE", true, false);
    menu->InsertItem(2, u"Given", u"NID_GIVEN", true, false);
    menu->GetItem(2)->mShortcutText = u"F9";
    menu->InsertItem(3, u"Unbound", u"NID_NONE", true, false);
    menu->InsertSeparator(4);
    menu->InsertItem(5, u"More", u"", true, false);
    menu->GetItem(5)->InsertItem(0, u"Open", u"NID_OPEN", true, false);

    const MenuKeySource local = Source({{u"NID_COPY", u"Ctrl+VKEY_C"}});
    const MenuKeySource window = Source(
        {{u"NID_COPY", u"Ctrl+VKEY_INSERT"}, {u"NID_SAVE", u"Ctrl+VKEY_S"}, {u"NID_GIVEN", u"Ctrl+VKEY_G"}});
    const MenuKeySource application = Source({{u"NID_OPEN", u"Ctrl+VKEY_O"}});
    // Sources are given in priority order: local, then window, then application.
    AssignShortcutTexts(*menu, {local, window, application});

    struct Case
    {
        const LMenuItemDescriptor* item;
        WString expected;
    };
    // The expected texts are formatted from the same key words, so the cases do not depend on how
    // a key is written. Copy gets Ctrl+C rather than Ctrl+Insert, Given keeps F9, Unbound and the
    // separator stay empty, and Open shows that submenus are filled too.
    for (const Case& c :
         {Case{menu->GetItem(0).Get(),
               KeyCombinationToString(KeyCombinationFromString(u"Ctrl+VKEY_C").GetKeyWord())},
          Case{menu->GetItem(1).Get(),
               KeyCombinationToString(KeyCombinationFromString(u"Ctrl+VKEY_S").GetKeyWord())},
          Case{menu->GetItem(2).Get(), WString(u"F9")}, Case{menu->GetItem(3).Get(), WString()},
          Case{menu->GetItem(4).Get(), WString()},
          Case{menu->GetItem(5)->GetItem(0).Get(),
               KeyCombinationToString(KeyCombinationFromString(u"Ctrl+VKEY_O").GetKeyWord())}})
        EXPECT_EQ(c.item->mShortcutText.ToUTF8(), c.expected.ToUTF8()) << c.item->mLabel.ToUTF8().GetData();
    // Without this check, an empty text on both sides would also pass.
    EXPECT_FALSE(menu->GetItem(0)->mShortcutText.IsEmpty());
}

} // namespace
