// A reference-counted object that can carry a tag: any other reference-counted object, held by a
// counted reference and released with it. Base of the controls, list and menu items and descriptors.
#pragma once

#include "OrbFramework/objectbase/RCPtr.h"

#include <utility>

namespace Orb
{

class LTaggableObject : public virtual LRefCountedObject
{
public:
    const ConstRCPtr<LRefCountedObject>& GetTag() const { return mTag; }
    void SetTag(ConstRCPtr<LRefCountedObject> tag) { mTag = std::move(tag); }

private:
    ConstRCPtr<LRefCountedObject> mTag;
};

} // namespace Orb
