/*
 * Out-of-line constructor, destructor and look-list setter of one skin descriptor; the setter
 * stores the given pointer and does not copy the list.
 */
#include "OrbFramework/ControlBase/ControlFactory/LSkinDescriptor.h"

namespace Orb
{

LSkinDescriptor::LSkinDescriptor(const WString& name) : mName(name) {}

LSkinDescriptor::~LSkinDescriptor() = default;

void LSkinDescriptor::SetLookList(const RCPtr<LLookList>& lookList)
{
    mLookList = lookList;
}

} // namespace Orb
