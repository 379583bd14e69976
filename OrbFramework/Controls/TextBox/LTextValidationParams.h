// The parameter of "NID_TEXTBOX_VALIDATING" and "NID_TEXTBOX_VALIDATED": the text to adopt (a
// validating handler may rewrite it), the text as it was when validation began, and whether the text
// is accepted (a validating handler clears it to refuse).
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

namespace Orb
{

class LTextValidationParams : public virtual LRefCountedObject
{
public:
    static RCPtr<LTextValidationParams> Create(const WString& text)
    {
        return RCPtr<LTextValidationParams>(new LTextValidationParams(text));
    }

    WString mText;
    WString mInitialText;
    bool mValid = true;

protected:
    explicit LTextValidationParams(const WString& text) : mText(text), mInitialText(text) {}
    ~LTextValidationParams() override = default;
};

} // namespace Orb
