// Work that runs on a framework thread (RetriggerableThreader, LEventGatedThreader, LThreadPool):
// one operation taking a reference-counted parameter object, which may be empty.
#pragma once

#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

class LThreadWorker : public virtual LRefCountedObject
{
public:
    // The result is for the worker's own use; the runners ignore it. An exception ends the process.
    virtual int32_t DoWork(const ConstRCPtr<LRefCountedObject>& parameters) = 0;

    // Runners are handed workers through constant pointers, as the framework passes every shared
    // object, but running a worker is what the worker was handed over for.
    static int32_t Run(const ConstRCPtr<LThreadWorker>& worker,
                       const ConstRCPtr<LRefCountedObject>& parameters)
    {
        return const_cast<LThreadWorker*>(worker.Get())->DoWork(parameters);
    }
};

} // namespace Orb
