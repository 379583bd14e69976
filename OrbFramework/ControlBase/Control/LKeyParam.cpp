/*
 * Builds the two key parameters. A key parameter records its route as counted references to each
 * control it passes, and the last one appended is the child the key came up through. A sibling-key
 * parameter copies the key word, side set and already-down flag from a key, but not its route or
 * input flag, and holds the control that offered it.
 */
#include "OrbFramework/ControlBase/Control/LKeyParam.h"

#include "OrbFramework/ControlBase/Control/LControl.h"

namespace Orb
{

ConstRCPtr<LKeyParam> LKeyParam::Create(uint32_t keyWord, uint32_t sideSet, uint8_t alreadyDown,
                                        uint8_t fromInput)
{
    return ConstRCPtr<LKeyParam>(new LKeyParam(keyWord, sideSet, alreadyDown, fromInput));
}

LKeyParam::~LKeyParam() = default;

void LKeyParam::AppendPassedThrough(LControl* control) const
{
    mPassedThrough.Append(RCPtr<LControl>(control));
}

LControl* LKeyParam::GetLastPassedThrough() const
{
    const uint32_t count = mPassedThrough.GetCount();
    // An empty route gives null.
    return count == 0 ? nullptr : mPassedThrough.GetAt(count - 1).Get();
}

RCPtr<LSiblingKeyParam> LSiblingKeyParam::Create(const LKeyParam& key, LControl* source)
{
    return RCPtr<LSiblingKeyParam>(new LSiblingKeyParam(key, source));
}

LSiblingKeyParam::LSiblingKeyParam(const LKeyParam& key, LControl* source)
    : mKeyWord(key.GetKeyWord()), mSideSet(key.GetSideSet()), mAlreadyDown(key.GetAlreadyDown()),
      mSource(source)
{
}

LSiblingKeyParam::~LSiblingKeyParam() = default;

LControl* LSiblingKeyParam::GetSource() const
{
    return mSource.Get();
}

} // namespace Orb
