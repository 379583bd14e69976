// The packed key of every keyboard event, hot-key binding and shortcut text: a Windows virtual key or a
// UTF-16 character, the general modifier bits, a pressed bit, the left/right modifier set and whether
// the key was already down (auto-repeat, releases).
#pragma once

#include <cstdint>

namespace Orb
{

// The 16-bit modifier set that mouse and key events carry. A side bit comes only with its general bit.
namespace ModifierKeys
{
inline constexpr uint32_t Ctrl = 0x0001;
inline constexpr uint32_t LeftCtrl = 0x0002;
inline constexpr uint32_t RightCtrl = 0x0004;
inline constexpr uint32_t Shift = 0x0008;
inline constexpr uint32_t LeftShift = 0x0010;
inline constexpr uint32_t RightShift = 0x0020;
inline constexpr uint32_t Alt = 0x0040;
inline constexpr uint32_t LeftAlt = 0x0080;
inline constexpr uint32_t RightAlt = 0x0100;
inline constexpr uint32_t Win = 0x0200;
inline constexpr uint32_t LeftWin = 0x0400;
inline constexpr uint32_t RightWin = 0x0800;
// Carried into the key word but set by no input of this program.
inline constexpr uint32_t Fifth = 0x1000;
} // namespace ModifierKeys

class KeyCode
{
public:
    // Bits of the key word.
    static constexpr uint32_t CharacterMask = 0x0000FFFF;
    static constexpr uint32_t VirtualKeyMask = 0x00FF0000;
    static constexpr uint32_t CtrlBit = 0x01000000;
    static constexpr uint32_t ShiftBit = 0x02000000;
    static constexpr uint32_t AltBit = 0x04000000;
    static constexpr uint32_t WinBit = 0x08000000;
    static constexpr uint32_t FifthBit = 0x10000000;
    static constexpr uint32_t PressedBit = 0x20000000;
    // The code of "no key": matches only itself, has no text and is never bound.
    static constexpr uint32_t NoKeyBit = 0x80000000;

    // Key word 0: a character code of character 0.
    KeyCode() = default;
    // A virtual key (only its low byte counts), with the pressed bit when pressed.
    KeyCode(uint32_t virtualKey, bool pressed, uint32_t alreadyDown, uint32_t modifiers);
    // A character; never pressed, never already down.
    KeyCode(char16_t character, uint32_t modifiers);
    // A code of exactly these fields.
    static KeyCode FromFields(uint32_t keyWord, uint32_t sideSet, uint8_t alreadyDown);
    // Key word 0x80000000, side set 0, already down 0.
    static KeyCode NoKey() { return FromFields(NoKeyBit, 0, 0); }

    // The key-word bits of a modifier set (Ctrl, Shift, Alt, Win and the fifth modifier).
    static uint32_t ModifierBits(uint32_t modifiers);
    // The 8-bit left/right set of a modifier set; a side bit without its general bit does not count.
    static uint32_t SideSetFromModifiers(uint32_t modifiers);

    // Two character codes are equal when they differ at most in Ctrl and Shift; every other code must
    // have exactly the same key word. The side set and the already-down byte take no part.
    bool IsEqual(const KeyCode& other) const;
    bool operator==(const KeyCode& other) const { return IsEqual(other); }
    // This code as a binding, against a key that came in: a plain character binding takes its character
    // whatever Ctrl and Shift come with it, but the Ctrl or Shift a character binding names must be held
    // ("Ctrl+S" is not a typed "S"). Every other code must be equal.
    bool MatchesKey(const KeyCode& key) const;

    // A pressed virtual key (not "no key").
    bool IsVirtualKey() const
    {
        return (mKeyWord & VirtualKeyMask) != 0 && (mKeyWord & NoKeyBit) == 0 && (mKeyWord & PressedBit) != 0;
    }
    bool IsNoKey() const { return (mKeyWord & NoKeyBit) != 0; }
    bool IsPressed() const { return (mKeyWord & PressedBit) != 0; }
    uint32_t GetVirtualKey() const { return (mKeyWord & VirtualKeyMask) >> 16; }
    char16_t GetCharacter() const { return char16_t(mKeyWord & CharacterMask); }

    uint32_t GetKeyWord() const { return mKeyWord; }
    uint32_t GetSideSet() const { return mSideSet; }
    uint8_t GetAlreadyDown() const { return mAlreadyDown; }

private:
    uint32_t mKeyWord = 0;
    uint32_t mSideSet = 0;
    uint8_t mAlreadyDown = 0;
};

} // namespace Orb
