// An array of counted references that is itself a reference-counted object, for lists shared by
// several holders (look lists). It cannot be copied through CreateCopy, so it must never be marked
// unshareable.
#pragma once

#include "OrbFramework/Utilities/Storage/RCPtrArray.h"
#include "OrbFramework/objectbase/LTaggableObject.h"

namespace Orb
{

template <class T, uint32_t Grow = 1, uint32_t Slack = 0>
class LRCPtrArray : public RCPtrArray<T, Grow, Slack>, public LTaggableObject
{
public:
    // count null elements, the block reserved as RCPtrArray reserves it.
    explicit LRCPtrArray(uint32_t count = 0, uint32_t capacity = 0)
        : RCPtrArray<T, Grow, Slack>(count, capacity)
    {
    }
    LRCPtrArray(const LRCPtrArray&) = delete;
    LRCPtrArray& operator=(const LRCPtrArray&) = delete;
};

} // namespace Orb
