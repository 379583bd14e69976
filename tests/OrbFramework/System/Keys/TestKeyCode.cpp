/*
 * Tests how KeyCode packs a key event into a key word, a side set and an already-down count, and
 * how IsEqual compares codes. Virtual-key codes carry a pressed bit and keep only the key's low
 * byte. Character codes carry the character and its modifiers but are never pressed.
 */
#include "OrbFramework/System/Keys/KeyCode.h"

#include <gtest/gtest.h>

namespace Orb
{
namespace
{

TEST(KeyCode, VirtualKeyPacksKeyPressedBitModifiersAndSides)
{
    const uint32_t modifiers = ModifierKeys::Ctrl | ModifierKeys::LeftCtrl | ModifierKeys::Shift |
                               ModifierKeys::RightShift | ModifierKeys::Alt | ModifierKeys::Win |
                               ModifierKeys::LeftWin | ModifierKeys::Fifth;
    // 0x143 keeps only 0x43, in the key word's third byte, and the already-down count 0x101 reads
    // back as 1. LeftCtrl, RightShift and LeftWin give the side bits 0x04, 0x02 and 0x40.
    const KeyCode code(0x143, true, 0x101, modifiers);
    EXPECT_EQ(code.GetKeyWord(), 0x3F430000u); // only the key's low byte, every modifier bit, pressed
    EXPECT_EQ(code.GetSideSet(), 0x04u | 0x02u | 0x40u);
    EXPECT_EQ(code.GetAlreadyDown(), 1);
    EXPECT_TRUE(code.IsVirtualKey());

    // A release keeps the key byte but has no pressed bit, and it does not read as a virtual key.
    const KeyCode release(0x43, false, 1, 0);
    EXPECT_EQ(release.GetKeyWord(), 0x00430000u);
    EXPECT_FALSE(release.IsVirtualKey());
}

TEST(KeyCode, SideBitCountsOnlyWithItsGeneralBit)
{
    struct Case
    {
        uint32_t modifiers;
        uint32_t sides;
    };
    // Side bits by case are LeftShift 0x01, RightShift 0x02, LeftCtrl 0x04, RightCtrl 0x08,
    // LeftAlt 0x10, RightAlt 0x20 and RightWin 0x80. Each one drops out when its general modifier
    // bit is missing.
    const Case cases[] = {
        {ModifierKeys::LeftShift, 0},
        {ModifierKeys::Shift | ModifierKeys::LeftShift, 0x01},
        {ModifierKeys::Shift | ModifierKeys::RightShift, 0x02},
        {ModifierKeys::Ctrl | ModifierKeys::LeftCtrl | ModifierKeys::RightCtrl, 0x0C},
        {ModifierKeys::Alt | ModifierKeys::LeftAlt, 0x10},
        {ModifierKeys::RightAlt, 0},
        {ModifierKeys::Alt | ModifierKeys::RightAlt, 0x20},
        {ModifierKeys::Win | ModifierKeys::RightWin, 0x80},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyCode::SideSetFromModifiers(c.modifiers), c.sides) << std::hex << c.modifiers;
}

TEST(KeyCode, CharacterCodeIsNeverPressedOrAlreadyDown)
{
    // The character 0x61 fills the low half of the key word, and Alt's modifier bit sits above it.
    const KeyCode code(u'a', ModifierKeys::Alt | ModifierKeys::LeftAlt);
    EXPECT_EQ(code.GetKeyWord(), 0x04000061u);
    EXPECT_EQ(code.GetSideSet(), 0x10u);
    EXPECT_EQ(code.GetAlreadyDown(), 0);
    EXPECT_EQ(code.GetCharacter(), u'a');
}

TEST(KeyCode, EqualityIgnoresCtrlAndShiftOnlyForCharacters)
{
    struct Case
    {
        KeyCode a;
        KeyCode b;
        bool equal;
    };
    // Characters ignore Ctrl and Shift but not Alt. Virtual keys compare every modifier and the
    // pressed bit, but neither the sides nor the already-down count. NoKey equals only a code with
    // exactly its bits.
    const Case cases[] = {
        {KeyCode(u'a', ModifierKeys::Shift), KeyCode(u'a', 0), true},
        {KeyCode(u'a', ModifierKeys::Ctrl), KeyCode(u'a', ModifierKeys::Shift), true},
        {KeyCode(u'a', ModifierKeys::Alt), KeyCode(u'a', 0), false},
        {KeyCode(u'a', 0), KeyCode(u'b', 0), false},
        {KeyCode(0x2E, true, 0, ModifierKeys::Shift), KeyCode(0x2E, true, 0, 0), false},
        {KeyCode(0x2E, true, 0, 0), KeyCode(0x2E, false, 1, 0), false},
        {KeyCode(0x2E, true, 1, ModifierKeys::Shift | ModifierKeys::LeftShift),
         KeyCode(0x2E, true, 0, ModifierKeys::Shift), true},
        {KeyCode::NoKey(), KeyCode::NoKey(), true},
        {KeyCode::NoKey(), KeyCode(char16_t(0), 0), false},
        {KeyCode::FromFields(KeyCode::NoKeyBit | KeyCode::CtrlBit, 0, 0), KeyCode::NoKey(), false},
    };
    // Each case is checked both ways round, so IsEqual must give the same answer in either order.
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(cases[i].a.IsEqual(cases[i].b), cases[i].equal) << "case " << i;
        EXPECT_EQ(cases[i].b.IsEqual(cases[i].a), cases[i].equal) << "case " << i;
    }
}

} // namespace
} // namespace Orb
