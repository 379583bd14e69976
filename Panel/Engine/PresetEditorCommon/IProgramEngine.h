// The engine operations a whole-program transfer uses: where the program's ids start, the current
// values, and the one write path. The MIDI manager reaches the application's engine through
// LApplicationProgramEngine; tests hand it engines that refuse, record or hold up values.
#pragma once

#include "OrbFramework/Utilities/Storage/IArray.h"
#include "OrbFramework/Utilities/Storage/ParamDescriptor.h"
#include "OrbFramework/Utilities/Storage/Variant.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"

#include <cstdint>

namespace Orb
{

class IProgramEngine : public virtual LRefCountedObject
{
public:
    virtual int32_t GetRootFirstParamID() = 0;
    // As LRootModuleEngine::GetParamValues: entries startIndex + i get id range.firstId + i and its
    // current value; a negative startIndex replaces the array's content.
    virtual int32_t GetParamValues(const ParamRange& range, IArray<ParamValue>& values,
                                   int32_t startIndex) = 0;
    // Negative when the engine refuses the value. A refusal does not say that nothing changed: an
    // engine may keep the value and then fail to hand it on to the device.
    virtual int32_t SetParamValue(const ParamDescriptor& descriptor, const Variant& value) = 0;
    // Whether the engine takes values at all just now (a disconnected engine refuses every one), asked
    // before a whole program is handed over so that a refusal of the first value changes nothing.
    virtual bool IsAcceptingValues() = 0;
};

} // namespace Orb
