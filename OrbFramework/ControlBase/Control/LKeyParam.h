// The parameters of keys: the key as the window delivers it, with the controls it has passed on its
// way up the tree, and the sibling-key offer made to the local hot keys of a control and its siblings.
#pragma once

#include "OrbFramework/Utilities/Storage/RCPtrArray.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

class LControl;

// Bits of the packed key word.
inline constexpr uint32_t kKeyCtrlBit = 0x01000000u;
inline constexpr uint32_t kKeyShiftBit = 0x02000000u;
inline constexpr uint32_t kKeyAltBit = 0x04000000u;
inline constexpr uint32_t kKeyPressedBit = 0x20000000u;
// The key word of "no key".
inline constexpr uint32_t kNoKeyWord = 0x80000000u;

// A virtual key (not a character) that is being pressed: the virtual-key byte (bits 16 to 23) is set,
// bit 31 is clear and the pressed bit is set. A release is never one.
constexpr bool IsVirtualKeyPress(uint32_t keyWord)
{
    return (keyWord & 0x00FF0000u) != 0 && (keyWord & 0x80000000u) == 0 && (keyWord & kKeyPressedBit) != 0;
}

constexpr uint32_t GetVirtualKeyOf(uint32_t keyWord)
{
    return (keyWord >> 16) & 0xFFu;
}

class LKeyParam : public virtual LRefCountedObject
{
public:
    // fromInput: 1 for keys the window delivers (presses and releases) and keys panels pass on.
    static ConstRCPtr<LKeyParam> Create(uint32_t keyWord, uint32_t sideSet, uint8_t alreadyDown,
                                        uint8_t fromInput);

    uint32_t GetKeyWord() const { return mKeyWord; }
    uint32_t GetSideSet() const { return mSideSet; }
    uint8_t GetAlreadyDown() const { return mAlreadyDown; }
    uint8_t GetFromInput() const { return mFromInput; }

    // The controls the key has passed, in order; the last is the child it came up through.
    const RCPtrArray<LControl>& GetPassedThrough() const { return mPassedThrough; }
    // The key travels as a const parameter; its route is the one thing that grows on the way.
    void AppendPassedThrough(LControl* control) const;
    // The last control passed, or null.
    LControl* GetLastPassedThrough() const;

protected:
    LKeyParam(uint32_t keyWord, uint32_t sideSet, uint8_t alreadyDown, uint8_t fromInput)
        : mKeyWord(keyWord), mSideSet(sideSet), mAlreadyDown(alreadyDown), mFromInput(fromInput)
    {
    }
    ~LKeyParam() override;

private:
    uint32_t mKeyWord;
    uint32_t mSideSet;
    uint8_t mAlreadyDown;
    uint8_t mFromInput;
    mutable RCPtrArray<LControl> mPassedThrough;
};

class LSiblingKeyParam : public virtual LRefCountedObject
{
public:
    static RCPtr<LSiblingKeyParam> Create(const LKeyParam& key, LControl* source);

    uint32_t GetKeyWord() const { return mKeyWord; }
    uint32_t GetSideSet() const { return mSideSet; }
    uint8_t GetAlreadyDown() const { return mAlreadyDown; }
    LControl* GetSource() const;
    // -1 until a receiver uses the key and sets 0.
    int32_t GetResult() const { return mResult; }
    void SetResult(int32_t result) { mResult = result; }

protected:
    LSiblingKeyParam(const LKeyParam& key, LControl* source);
    ~LSiblingKeyParam() override;

private:
    uint32_t mKeyWord;
    uint32_t mSideSet;
    uint8_t mAlreadyDown;
    RCPtr<LControl> mSource;
    int32_t mResult = -1;
};

} // namespace Orb
