/*
 * Tests the key-name tables behind KeyNames. VirtualKeyFromName maps VKEY_ names to Windows
 * virtual-key codes, VirtualKeyDisplayName gives each code's shown text, and
 * KeyCombinationFromString and KeyCombinationToString turn shortcut texts into key words and back.
 * Both tables come from BuildKeyNameTables, whose sizes the tests pin.
 */
#include "OrbFramework/System/Keys/KeyNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace Orb
{
namespace
{

std::string Utf8(const WString& text)
{
    return text.ToUTF8().GetData();
}

TEST(KeyNames, NameTableHoldsTheNamedKeysWithTheirWindowsCodes)
{
    struct Case
    {
        const char16_t* name;
        uint32_t key;
    };
    // Aliases share a code, so KANA, HANGEUL and HANGUL all give 21. Lookups are exact and
    // case-sensitive, so vkey_a, VKEY_F25, VKEY_ and the empty text all give 0.
    const Case cases[] = {
        {u"VKEY_BACK", 8},
        {u"VKEY_TAB", 9},
        {u"VKEY_PAGEUP", 33},
        {u"VKEY_PAGEDN", 34},
        {u"VKEY_DELETE", 46},
        {u"VKEY_0", 48},
        {u"VKEY_9", 57},
        {u"VKEY_A", 65},
        {u"VKEY_Z", 90},
        {u"VKEY_KANA", 21},
        {u"VKEY_HANGEUL", 21},
        {u"VKEY_HANGUL", 21},
        {u"VKEY_HANJA", 25},
        {u"VKEY_KANJI", 25},
        {u"VKEY_OEM_NEC_EQUAL", 146},
        {u"VKEY_OEM_FJ_JISHO", 146},
        {u"VKEY_SLEEP", 95},
        {u"VKEY_NUMPAD0", 96},
        {u"VKEY_NUMPAD9", 105},
        {u"VKEY_DIVIDE", 111},
        {u"VKEY_F1", 112},
        {u"VKEY_F10", 121},
        {u"VKEY_F24", 135},
        {u"VKEY_LSHIFT", 160},
        {u"VKEY_LAUNCH_APP2", 183},
        {u"vkey_a", 0},
        {u"VKEY_F25", 0},
        {u"VKEY_", 0},
        {u"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyFromName(WString(c.name)), c.key) << Utf8(WString(c.name));
    EXPECT_EQ(BuildKeyNameTables().virtualKeyByName.size(), 149u);
}

TEST(KeyNames, DisplayTableKeepsTheFirstTextOfAKey)
{
    struct Case
    {
        uint32_t key;
        const char* text;
    };
    // Where several names share a code, the first text is kept, so 21 shows Kana. Codes 8, 9, 94
    // and 184 have no text and give the empty string.
    const Case cases[] = {
        {8, ""},
        {9, ""},
        {12, "Clear"},
        {21, "Kana"},
        {25, "Hanja"},
        {29, "Non-convert"},
        {46, "Del"},
        {48, "0"},
        {90, "Z"},
        {94, ""},
        {96, "Numpad 0"},
        {107, "+"},
        {112, "F1"},
        {135, "F24"},
        {146, "NEC Equal"},
        {182, "Launch App 1"},
        {184, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(VirtualKeyDisplayName(c.key)), c.text) << c.key;
    EXPECT_EQ(BuildKeyNameTables().displayNameByKey.size(), 143u);
}

// In a process of its own, so that no name lookup has come first.
TEST(KeyNamesDeathTest, ADisplayNameAskedBeforeAnyKeyNameIsFound)
{
    // The threadsafe style re-runs the test binary for the child, so the child starts with no
    // lookup done. Code 38 with the pressed bit and Ctrl must still read as Ctrl+Up Arrow.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(KeyCombinationToString(0x20000000 | (38 << 16) | KeyCode::CtrlBit) ==
                                  WString(u"Ctrl+Up Arrow")
                              ? 0
                              : 1),
                ::testing::ExitedWithCode(0), "");
}

TEST(KeyNames, CombinationToStringOrdersModifiersThenNamesTheKey)
{
    struct Case
    {
        uint32_t keyWord;
        const char* text;
    };
    // Modifiers print in the order Ctrl, Alt, Shift, Cmd. Characters 1 to 26 print as Ctrl plus a
    // letter, even when Ctrl is set already. Characters 33 to 126 print as themselves, while 32,
    // 127 and 0xE9 print nothing. Key 8 has no display text, so only its modifiers show, as with a
    // code that has NoKeyBit set.
    const Case cases[] = {
        {0x21430000 | KeyCode::CtrlBit, "Ctrl+C"},
        {0x20430000 | KeyCode::CtrlBit | KeyCode::AltBit, "Ctrl+Alt+C"},
        {0x20000000 | (46 << 16) | KeyCode::ShiftBit | KeyCode::WinBit | KeyCode::AltBit,
         "Alt+Shift+Cmd+Del"},
        {1, "Ctrl+A"},
        {1 | KeyCode::CtrlBit, "Ctrl+Ctrl+A"},
        {26, "Ctrl+Z"},
        {0x20080000 | KeyCode::CtrlBit, "Ctrl+"},
        {32, ""},
        {33, "!"},
        {126, "~"},
        {127, ""},
        {0xE9, ""},
        {KeyCode::NoKeyBit, ""},
        {KeyCode::NoKeyBit | KeyCode::ShiftBit | 0x00430000, "Shift+"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(KeyCombinationToString(c.keyWord)), c.text) << std::hex << c.keyWord;
}

TEST(KeyNames, CombinationFromStringSplitsModifiersFromTheKey)
{
    struct Case
    {
        const char16_t* text;
        uint32_t keyWord;
    };
    constexpr uint32_t P = KeyCode::PressedBit;
    // VKEY_ names match regardless of case, and spaces around the plus signs are skipped. A VKEY_
    // name gets the pressed bit, even when the name is unknown and the key becomes 0. Any other
    // word keeps only its last character, with no pressed bit. [n] gives n masked to 16 bits, so
    // 65601 becomes 65.
    const Case cases[] = {
        {u"Ctrl+VKEY_C", P | KeyCode::CtrlBit | 0x430000},
        {u"ctrl+vkey_c", P | KeyCode::CtrlBit | 0x430000},
        {u"Shift+VKEY_DELETE", P | KeyCode::ShiftBit | 0x2E0000},
        {u"VKEY_DELETE", P | 0x2E0000},
        // The key's own name is no modifier.
        {u"VKEY_LSHIFT", P | 0xA00000},
        {u"VKEY_SHIFT", P | 0x100000},
        {u"Alt+VKEY_LCONTROL", P | KeyCode::AltBit | 0xA20000},
        {u"COMMAND+VKEY_O", P | KeyCode::WinBit | 0x4F0000},
        {u"Ctrl + Shift + VKEY_F5", P | KeyCode::CtrlBit | KeyCode::ShiftBit | 0x740000},
        {u"VKEY_NOSUCHKEY", P},
        // Characters keep every modifier.
        {u"Ctrl+S", KeyCode::CtrlBit | u'S'},
        {u"Alt+[15]", KeyCode::AltBit | 15},
        {u"[65601]", 65601 & 0xFFFF},
        {u"Shift+a", KeyCode::ShiftBit | u'a'},
        {u"+", u'+'},
        {u"Ctrl++", KeyCode::CtrlBit | u'+'},
        {u"Ctrl+Alt+Delete", KeyCode::CtrlBit | KeyCode::AltBit | u'e'},
        // Nothing names a key.
        {u"", KeyCode::NoKeyBit},
        {u"   ", KeyCode::NoKeyBit},
        {u"Ctrl+", KeyCode::NoKeyBit},
    };
    for (const Case& c : cases)
    {
        const KeyCode code = KeyCombinationFromString(WString(c.text));
        EXPECT_EQ(code.GetKeyWord(), c.keyWord) << Utf8(WString(c.text));
        // Parsed codes never carry sides or an already-down count.
        EXPECT_EQ(code.GetSideSet(), 0u);
        EXPECT_EQ(code.GetAlreadyDown(), 0);
    }
}

TEST(KeyNames, ParsedShortcutTextsShowAsTheyWereWritten)
{
    // The VKEY_ keys show by their display texts C, F4 and Del, while the character S shows as
    // itself.
    const char16_t* texts[] = {u"Ctrl+VKEY_C", u"Ctrl+Alt+VKEY_F4", u"Shift+VKEY_DELETE", u"Ctrl+S"};
    const char* shown[] = {"Ctrl+C", "Ctrl+Alt+F4", "Shift+Del", "Ctrl+S"};
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(Utf8(KeyCombinationToString(KeyCombinationFromString(WString(texts[i])).GetKeyWord())),
                  shown[i]);
}

} // namespace
} // namespace Orb
