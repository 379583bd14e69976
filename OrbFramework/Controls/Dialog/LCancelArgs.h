// The parameter of "NID_DIALOG_CLOSING": a listener sets cancel to keep the dialog open.
#pragma once

#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

namespace Orb
{

class LCancelArgs : public virtual LRefCountedObject
{
public:
    static RCPtr<LCancelArgs> Create() { return RCPtr<LCancelArgs>(new LCancelArgs()); }

    bool cancel = false;

protected:
    LCancelArgs() = default;
    ~LCancelArgs() override = default;
};

} // namespace Orb
