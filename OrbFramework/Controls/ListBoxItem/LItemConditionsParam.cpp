/*
 * Creates item condition parameters: the constructor is protected, so Create builds one and hands
 * it back already held by an RCPtr.
 */
#include "OrbFramework/Controls/ListBoxItem/LItemConditionsParam.h"

namespace Orb
{

RCPtr<LItemConditionsParam> LItemConditionsParam::Create(int32_t itemIndex, int32_t lookIndex, bool hover,
                                                         uint32_t previous, uint32_t current,
                                                         const PointD& point)
{
    return RCPtr<LItemConditionsParam>(
        new LItemConditionsParam(itemIndex, lookIndex, hover, previous, current, point));
}

} // namespace Orb
