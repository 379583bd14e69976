/*
 * Builds key codes from a virtual key or a character plus a modifier set, and compares them. Only
 * the key word takes part in IsEqual and MatchesKey; the side set and the already-down byte are
 * only carried along.
 */
#include "OrbFramework/System/Keys/KeyCode.h"

namespace Orb
{

// Example: virtual key 0x43, pressed, with modifiers Ctrl|LeftCtrl gives key word 0x43 << 16 |
// PressedBit | CtrlBit = 0x21430000 and side set 0x04.
KeyCode::KeyCode(uint32_t virtualKey, bool pressed, uint32_t alreadyDown, uint32_t modifiers)
    : mKeyWord(((virtualKey & 0xFF) << 16) | (pressed ? PressedBit : 0) | ModifierBits(modifiers)),
      mSideSet(SideSetFromModifiers(modifiers)), mAlreadyDown(uint8_t(alreadyDown & 0xFF))
{
}

KeyCode::KeyCode(char16_t character, uint32_t modifiers)
    : mKeyWord(uint32_t(character) | ModifierBits(modifiers)), mSideSet(SideSetFromModifiers(modifiers))
{
}

KeyCode KeyCode::FromFields(uint32_t keyWord, uint32_t sideSet, uint8_t alreadyDown)
{
    KeyCode code;
    code.mKeyWord = keyWord;
    code.mSideSet = sideSet;
    code.mAlreadyDown = alreadyDown;
    return code;
}

uint32_t KeyCode::ModifierBits(uint32_t modifiers)
{
    uint32_t bits = 0;
    if (modifiers & ModifierKeys::Ctrl)
        bits |= CtrlBit;
    if (modifiers & ModifierKeys::Shift)
        bits |= ShiftBit;
    if (modifiers & ModifierKeys::Alt)
        bits |= AltBit;
    if (modifiers & ModifierKeys::Win)
        bits |= WinBit;
    if (modifiers & ModifierKeys::Fifth)
        bits |= FifthBit;
    return bits;
}

uint32_t KeyCode::SideSetFromModifiers(uint32_t modifiers)
{
    struct Side
    {
        uint32_t both;
        uint32_t bit;
    };
    static constexpr Side kSides[] = {{ModifierKeys::Shift | ModifierKeys::LeftShift, 0x01},
                                      {ModifierKeys::Shift | ModifierKeys::RightShift, 0x02},
                                      {ModifierKeys::Ctrl | ModifierKeys::LeftCtrl, 0x04},
                                      {ModifierKeys::Ctrl | ModifierKeys::RightCtrl, 0x08},
                                      {ModifierKeys::Alt | ModifierKeys::LeftAlt, 0x10},
                                      {ModifierKeys::Alt | ModifierKeys::RightAlt, 0x20},
                                      {ModifierKeys::Win | ModifierKeys::LeftWin, 0x40},
                                      {ModifierKeys::Win | ModifierKeys::RightWin, 0x80}};
    uint32_t sides = 0;
    for (const Side& side : kSides)
    {
        // Both bits must be set: LeftCtrl alone (0x0002) adds nothing, while Ctrl|LeftCtrl
        // (0x0003) adds 0x04.
        if ((modifiers & side.both) == side.both)
            sides |= side.bit;
    }
    return sides;
}

bool KeyCode::IsEqual(const KeyCode& other) const
{
    constexpr uint32_t kNotCharacter = NoKeyBit | VirtualKeyMask;
    // A code with neither a virtual key nor the no-key bit is a character code. Alt, Win and the
    // pressed bit still count here, so 'S' with CtrlBit (0x01000053) equals a plain 'S' (0x53),
    // but 'S' with AltBit does not.
    if ((mKeyWord & kNotCharacter) == 0 && (other.mKeyWord & kNotCharacter) == 0)
        return ((mKeyWord ^ other.mKeyWord) & ~(CtrlBit | ShiftBit)) == 0;
    return mKeyWord == other.mKeyWord;
}

bool KeyCode::MatchesKey(const KeyCode& key) const
{
    if (!IsEqual(key))
        return false;
    // Every Ctrl or Shift bit of the binding must also be in the key. A binding of 0x01000053
    // against a typed 0x53 leaves 0x01000000, so there is no match; a binding of plain 'S' matches
    // Ctrl+Shift+S. For non-character codes IsEqual already demanded the same word, so this test
    // always passes.
    return (mKeyWord & (CtrlBit | ShiftBit) & ~key.mKeyWord) == 0;
}

} // namespace Orb
