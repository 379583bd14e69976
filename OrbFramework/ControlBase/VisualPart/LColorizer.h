// A skin colour: a solid colour or the two colours and end points of a gradient.
#pragma once

#include "OrbFramework/Renderer/RGBAColor.h"
#include "OrbFramework/Utilities/Geometry/Geometry.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

class LColorizer : public virtual LRefCountedObject
{
public:
    enum Kind : int32_t
    {
        kSolid = 0,
        kLinearGradient = 1,
        kRadialGradient = 2,
    };

    LColorizer() = default;
    LColorizer(const WString& name, int32_t kind, const RGBAColor& color, const RGBAColor& endColor,
               const PointT<float>& startPoint = {}, const PointT<float>& endPoint = {})
        : mName(name), mKind(kind), mColor(color), mEndColor(endColor), mStartPoint(startPoint),
          mEndPoint(endPoint)
    {
    }

    static RCPtr<LColorizer> Create(const WString& name, int32_t kind, const RGBAColor& color,
                                    const RGBAColor& endColor, const PointT<float>& startPoint = {},
                                    const PointT<float>& endPoint = {})
    {
        return RCPtr<LColorizer>(new LColorizer(name, kind, color, endColor, startPoint, endPoint));
    }

    const WString& GetName() const { return mName; }
    int32_t GetKind() const { return mKind; }
    const RGBAColor& GetColor() const { return mColor; }
    const RGBAColor& GetEndColor() const { return mEndColor; }
    const PointT<float>& GetStartPoint() const { return mStartPoint; }
    const PointT<float>& GetEndPoint() const { return mEndPoint; }
    // A gradient whose two colours are equal paints as the solid colour.
    bool IsEffectivelySolid() const { return mKind == kSolid || mColor == mEndColor; }

    WString mName;
    int32_t mKind = kSolid;
    RGBAColor mColor;
    // All zero for a solid colorizer.
    RGBAColor mEndColor;
    PointT<float> mStartPoint;
    PointT<float> mEndPoint;
};

} // namespace Orb
