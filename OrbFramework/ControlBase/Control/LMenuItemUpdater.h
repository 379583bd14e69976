// What a menu holds to ask the control it acts for whether each command is enabled. Its reference to
// the control is a back-link: the control counts it as internal and clears it when it breaks its
// internal references.
#pragma once

#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

namespace Orb
{

class LControl;

class LMenuItemUpdater : public virtual LRefCountedObject
{
public:
    explicit LMenuItemUpdater(LControl* control);

    // The control served, null once the control has let go of its updater.
    LControl* GetControl() const;
    void ClearControl();

protected:
    ~LMenuItemUpdater() override;

private:
    RCPtr<LControl> mControl;
};

} // namespace Orb
