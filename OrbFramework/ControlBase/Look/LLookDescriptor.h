// A skin look: the client part, the non-client parts anchored to the look's edges, and where the label
// text goes (relative and absolute edges, alignment, the part whose colour the text takes).
#pragma once

#include "OrbFramework/ControlBase/Look/LDockedPart.h"
#include "OrbFramework/ControlBase/VisualPart/LVisualPartDescriptor.h"
#include "OrbFramework/Utilities/Geometry/Geometry.h"
#include "OrbFramework/Utilities/Storage/RCPtrArray.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

class LLookDescriptor : public virtual LRefCountedObject
{
public:
    LLookDescriptor() = default;
    explicit LLookDescriptor(const WString& name) : mName(name) {}

    static RCPtr<LLookDescriptor> Create(const WString& name)
    {
        return RCPtr<LLookDescriptor>(new LLookDescriptor(name));
    }

    // The text rectangle for a look of that size, unrounded; all zero without text properties.
    RectT<float> GetTextRect(float width, float height) const;

    WString mName;
    RCPtr<LDockedPart> mClientPart;
    RCPtrArray<LDockedPart> mNonClientParts;
    bool mHasTextProperties = false;
    float mTextLeftRel = 0.0f;
    int32_t mTextLeftAbs = 0;
    float mTextRightRel = 0.0f;
    int32_t mTextRightAbs = 0;
    float mTextHAlign = 0.0f;
    float mTextTopRel = 0.0f;
    int32_t mTextTopAbs = 0;
    float mTextBottomRel = 0.0f;
    int32_t mTextBottomAbs = 0;
    float mTextVAlign = 0.0f;
    RCPtr<LVisualPartDescriptor> mTextForegroundPart;
};

} // namespace Orb
