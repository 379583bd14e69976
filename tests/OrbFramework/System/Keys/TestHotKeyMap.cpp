/*
 * Tests HotKeyMap, which turns the string-table entries under one prefix into key-to-notification
 * bindings and answers lookups by key or by notification. Each test either loads a table through
 * LoadFromStringTable, whose entry texts are parsed into KeyCodes, or calls Bind directly, and
 * then queries FindNotification, HasHotKey and GetKeyCodes. The helpers below build the shared
 * table and pressed key codes.
 */
#include "OrbFramework/System/Keys/HotKeyMap.h"

#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"
#include "OrbFramework/System/Keys/KeyNames.h"

#include <gtest/gtest.h>

#include <string>

namespace Orb
{
namespace
{

// Converts to UTF-8 so results compare with narrow literals; an unbound key's empty notification
// becomes the empty string.
std::string Utf8(const WString& text)
{
    return text.ToUTF8().GetData();
}

// The hot-key entries of the application's string table.
RCPtr<LStringTable> ApplicationTable()
{
    RCPtr<LStringTable> table(new LStringTable);
    // Delete has only a GHK entry. Copy and paste have entries for both the Windows and Mac
    // prefixes, while cut and the two preset entries exist only for Windows. LABEL has no prefix,
    // so no load takes it.
    const char16_t* entries[][2] = {
        {u"GHK.NID_EDIT_DELETE_REQ", u"VKEY_DELETE"},
        {u"GHK_WIN.NID_MENU_FILE_LOAD_PRESET_FROM_FILE", u"Ctrl+VKEY_O"},
        {u"GHK_WIN.NID_MENU_FILE_SAVE_PRESET_TO_FILE", u"Ctrl+VKEY_S"},
        {u"GHK_WIN.NID_EDIT_COPY_REQ", u"Ctrl+VKEY_C"},
        {u"GHK_WIN.NID_EDIT_CUT_REQ", u"Ctrl+VKEY_X"},
        {u"GHK_WIN.NID_EDIT_PASTE_REQ", u"Ctrl+VKEY_V"},
        {u"GHK_MAC.NID_EDIT_COPY_REQ", u"COMMAND+VKEY_C"},
        {u"GHK_MAC.NID_EDIT_PASTE_REQ", u"COMMAND+VKEY_V"},
        {u"LABEL", u"Tavik"},
    };
    for (const auto& entry : entries)
        table->SetString(entry[0], WString(entry[1]));
    return table;
}

// A pressed virtual-key code with an already-down count of 0 and the given modifiers.
KeyCode Press(uint32_t virtualKey, uint32_t modifiers = 0)
{
    return KeyCode(virtualKey, true, 0, modifiers);
}

TEST(HotKeyMap, EachPrefixLoadsOnlyItsOwnEntries)
{
    HotKeyMap ghk;
    // GHK takes only ids written as GHK followed by a point. The GHK_WIN entries share the leading
    // letters but not the point, so Ctrl+C stays unbound here.
    ASSERT_EQ(ghk.LoadFromStringTable(ApplicationTable(), WString(u"GHK")), 0);
    EXPECT_EQ(Utf8(ghk.FindNotification(Press(46))), "NID_EDIT_DELETE_REQ");
    EXPECT_EQ(Utf8(ghk.FindNotification(Press('C', ModifierKeys::Ctrl))), "");

    HotKeyMap win;
    ASSERT_EQ(win.LoadFromStringTable(ApplicationTable(), WString(u"GHK_WIN")), 0);
    struct Case
    {
        uint32_t key;
        const char* notification;
    };
    const Case cases[] = {{'C', "NID_EDIT_COPY_REQ"},
                          {'X', "NID_EDIT_CUT_REQ"},
                          {'V', "NID_EDIT_PASTE_REQ"},
                          {'O', "NID_MENU_FILE_LOAD_PRESET_FROM_FILE"},
                          {'S', "NID_MENU_FILE_SAVE_PRESET_TO_FILE"}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(Utf8(win.FindNotification(Press(c.key, ModifierKeys::Ctrl))), c.notification);
        // The Win-key combinations of the other platform stay unbound; so do the release and Ctrl-less key.
        EXPECT_EQ(Utf8(win.FindNotification(Press(c.key, ModifierKeys::Win))), "");
        // Not pressed and already down once: a release must not match the binding's pressed code.
        EXPECT_EQ(Utf8(win.FindNotification(KeyCode(c.key, false, 1, ModifierKeys::Ctrl))), "");
        EXPECT_EQ(Utf8(win.FindNotification(Press(c.key))), "");
    }
    // 46 is the code VKEY_DELETE names, and it is bound only under GHK.
    EXPECT_EQ(Utf8(win.FindNotification(Press(46))), "");
    // A null table is refused with E_INVALIDARG.
    EXPECT_EQ(win.LoadFromStringTable(nullptr, WString(u"GHK")), E_INVALIDARG);
}

TEST(HotKeyMap, FirstBindingOfAKeyWins)
{
    RCPtr<LStringTable> table(new LStringTable);
    table->SetString(u"LHK.NID_A", WString(u"Ctrl+VKEY_A"));
    // NID_B asks for the key NID_A already holds and loses it, so NID_B ends up with no key at
    // all.
    table->SetString(u"LHK.NID_B", WString(u"Ctrl+VKEY_A"));
    table->SetString(u"LHK.NID_B.NID_C", WString(u"VKEY_F2"));
    // An empty text names no key, so NID_D stays unbound.
    table->SetString(u"LHK.NID_D", WString(u""));
    // An id that is empty after the point binds nothing, so 114, the code this entry's VKEY_F3
    // names, stays free.
    table->SetString(u"LHK.", WString(u"VKEY_F3"));
    HotKeyMap map;
    ASSERT_EQ(map.LoadFromStringTable(table, WString(u"LHK")), 0);
    EXPECT_EQ(Utf8(map.FindNotification(Press('A', ModifierKeys::Ctrl))), "NID_A");
    // Several points: the id after the last one.
    EXPECT_EQ(Utf8(map.FindNotification(Press(113))), "NID_C");
    EXPECT_FALSE(map.HasHotKey(WString(u"NID_B")));
    EXPECT_FALSE(map.HasHotKey(WString(u"NID_D")));
    EXPECT_EQ(Utf8(map.FindNotification(Press(114))), "");

    // Bind refuses a key that is already bound, an empty notification and NoKey, each with
    // E_INVALIDARG.
    EXPECT_EQ(map.Bind(Press('A', ModifierKeys::Ctrl), WString(u"NID_A")), E_INVALIDARG);
    EXPECT_EQ(map.Bind(Press('Q'), WString()), E_INVALIDARG);
    EXPECT_EQ(map.Bind(KeyCode::NoKey(), WString(u"NID_E")), E_INVALIDARG);
    // A character bound with other Ctrl and Shift counts as bound already.
    EXPECT_EQ(map.Bind(KeyCode(u'q', ModifierKeys::Ctrl), WString(u"NID_Q")), 0);
    EXPECT_EQ(map.Bind(KeyCode(u'q', ModifierKeys::Shift), WString(u"NID_R")), E_INVALIDARG);
    EXPECT_EQ(Utf8(map.FindNotification(KeyCode(u'q', ModifierKeys::Ctrl))), "NID_Q");
}

TEST(HotKeyMap, ACharacterBindingFiresOnlyWithTheCtrlAndShiftItNames)
{
    struct Case
    {
        // Entry text with no VKEY_ name, so it parses as a character binding.
        const char16_t* binding;
        char16_t typed;
        uint32_t modifiers;
        // Whether typing the character fires the save notification.
        bool fires;
    };
    constexpr uint32_t kCtrl = ModifierKeys::Ctrl;
    constexpr uint32_t kShift = ModifierKeys::Shift;
    // The cases show the rule. Each of Ctrl and Shift that the binding names must be held, and
    // ones it does not name may be added. The character must match exactly, so 's' misses a
    // binding of 'S'.
    const Case cases[] = {
        {u"Ctrl+S", u'S', kShift, false}, // a typed capital S
        {u"Ctrl+S", u'S', 0, false},      // the same under Caps Lock
        {u"Ctrl+S", u'S', kCtrl, true},
        {u"Ctrl+S", u'S', kCtrl | kShift, true},
        {u"Shift+S", u'S', 0, false},
        {u"Shift+S", u'S', kShift, true},
        {u"Ctrl+Shift+S", u'S', kShift, false},
        // A plain character fires whatever Ctrl and Shift come with it.
        {u"S", u'S', 0, true},
        {u"S", u'S', kShift, true},
        {u"S", u'S', kCtrl, true},
        {u"S", u's', 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Utf8(WString(c.binding)) + " against " + char(c.typed) + " " +
                     std::to_string(c.modifiers));
        // A fresh table and map per case, so no earlier binding takes the key first.
        RCPtr<LStringTable> table(new LStringTable);
        table->SetString(u"GHK.NID_MENU_FILE_SAVE_PRESET_TO_FILE", WString(c.binding));
        HotKeyMap map;
        ASSERT_EQ(map.LoadFromStringTable(table, WString(u"GHK")), 0);
        EXPECT_EQ(Utf8(map.FindNotification(KeyCode(c.typed, c.modifiers))),
                  c.fires ? "NID_MENU_FILE_SAVE_PRESET_TO_FILE" : "");
    }
}

TEST(HotKeyMap, KeysOfANotificationComeInBindingOrder)
{
    HotKeyMap map;
    ASSERT_EQ(map.Bind(Press('C', ModifierKeys::Ctrl), WString(u"NID_EDIT_COPY_REQ")), 0);
    // A second key for the same notification is allowed; only a key that is already bound is
    // refused.
    ASSERT_EQ(map.Bind(Press(45, ModifierKeys::Ctrl), WString(u"NID_EDIT_COPY_REQ")), 0);
    const Array<KeyCode> keys = map.GetKeyCodes(WString(u"NID_EDIT_COPY_REQ"));
    ASSERT_EQ(keys.GetCount(), 2u);
    EXPECT_EQ(keys.GetAt(0).GetVirtualKey(), uint32_t('C'));
    EXPECT_EQ(keys.GetAt(1).GetVirtualKey(), 45u);
    // An empty or unknown notification yields an empty array, and HasHotKey on an empty
    // notification is false.
    EXPECT_EQ(map.GetKeyCodes(WString()).GetCount(), 0u);
    EXPECT_EQ(map.GetKeyCodes(WString(u"NID_NOT_BOUND_HERE")).GetCount(), 0u);
    EXPECT_FALSE(map.HasHotKey(WString()));
    // Clear drops every binding, including both keys bound above.
    map.Clear();
    EXPECT_FALSE(map.HasHotKey(WString(u"NID_EDIT_COPY_REQ")));
}

} // namespace
} // namespace Orb
