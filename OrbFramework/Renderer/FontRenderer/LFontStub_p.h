// Temporary stand-in for the font description until the rendering core's font arrives.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

class LFont : public virtual LRefCountedObject
{
public:
    // Every call creates a new font, with no sharing. Ids count up from 1 per call, so two fonts
    // with the same face, size and style get different ids.
    static RCPtr<LFont> Get(const WString& face, float size, int32_t style)
    {
        static int32_t counter = 0;
        RCPtr<LFont> font(new LFont());
        font->mFace = face;
        font->mSize = size;
        font->mStyle = style;
        font->mId = ++counter;
        return font;
    }
    const WString& GetFace() const { return mFace; }
    float GetSize() const { return mSize; }
    int32_t GetStyle() const { return mStyle; }
    int32_t GetUniqueID() const { return mId; }
    int32_t GetAscent() const { return mAscent; }
    int32_t GetDescent() const { return mDescent; }
    int32_t GetHeight() const { return mHeight; }
    void SetMetrics(int32_t height, int32_t ascent, int32_t descent)
    {
        mHeight = height;
        mAscent = ascent;
        mDescent = descent;
    }

private:
    WString mFace;
    float mSize = 0;
    int32_t mStyle = 0;
    int32_t mId = 0;
    // Height starts at -1, and ascent and descent at 0, until SetMetrics supplies all three.
    int32_t mHeight = -1;
    int32_t mAscent = 0;
    int32_t mDescent = 0;
};

} // namespace Orb
