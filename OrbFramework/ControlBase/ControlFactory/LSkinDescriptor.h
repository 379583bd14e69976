// The skin of one SubControl (its look list and font) or of one top-level skin (the application's
// default-font overrides), as the skin document gives it.
#pragma once

#include "OrbFramework/ControlBase/Look/LLookDescriptor.h"
#include "OrbFramework/Utilities/Storage/LRCPtrArray.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

// Entry i is the look of look index i; null entries mean no look for that index.
using LLookList = LRCPtrArray<LLookDescriptor>;

class LSkinDescriptor : public virtual LRefCountedObject
{
public:
    explicit LSkinDescriptor(const WString& name);
    ~LSkinDescriptor() override;

    const WString& GetName() const { return mName; }
    const RCPtr<LLookList>& GetLookList() const { return mLookList; }
    void SetLookList(const RCPtr<LLookList>& lookList);

    bool GetFontInheritsFromParent() const { return mFontInheritsFromParent; }
    void SetFontInheritsFromParent(bool inherits) { mFontInheritsFromParent = inherits; }
    bool GetFontSizeIsRelative() const { return mFontSizeIsRelative; }
    void SetFontSizeIsRelative(bool relative) { mFontSizeIsRelative = relative; }
    const WString& GetFontName() const { return mFontName; }
    void SetFontName(const WString& name) { mFontName = name; }
    float GetFontSize() const { return mFontSize; }
    void SetFontSize(float size) { mFontSize = size; }
    // -1: not given.
    int32_t GetFontStyle() const { return mFontStyle; }
    void SetFontStyle(int32_t style) { mFontStyle = style; }

private:
    WString mName;
    RCPtr<LLookList> mLookList;
    bool mFontInheritsFromParent = false;
    bool mFontSizeIsRelative = false;
    WString mFontName;
    float mFontSize = 0.0f;
    int32_t mFontStyle = -1;
};

} // namespace Orb
