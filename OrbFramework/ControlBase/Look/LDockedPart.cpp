/*
 * Hands out the visual part of this docked part's descriptor, or null without one.
 */
#include "OrbFramework/ControlBase/Look/LDockedPart.h"

#include "OrbFramework/ControlBase/VisualPart/VisualPart.h"

namespace Orb
{

RCPtr<LVisualPart> LDockedPart::GetVisualPart() const
{
    return mPart ? mPart->GetVisualPart() : RCPtr<LVisualPart>();
}

} // namespace Orb
