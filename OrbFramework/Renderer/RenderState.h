// One drawing state of a render context: origin, clip, opacity and stencil, copied by value when a
// state is saved.
#pragma once

#include "OrbFramework/Renderer/LStencil.h"
#include "OrbFramework/Utilities/Geometry/Geometry.h"

namespace Orb
{

class RenderState
{
public:
    // The clip of the default state: the single-precision values nearest -5e15 and 1e16, unclipped in
    // effect.
    static constexpr double kUnclippedOrigin = -5000000136282112.0;
    static constexpr double kUnclippedExtent = 10000000272564224.0;

    RenderState() = default;
    RenderState(const RenderState&) = default;
    RenderState& operator=(const RenderState&) = default;
    virtual ~RenderState() = default;

    double originX = 0.0;
    double originY = 0.0;
    RectT<double> clip{kUnclippedOrigin, kUnclippedOrigin, kUnclippedExtent, kUnclippedExtent};
    // Saved and restored with the state; what is drawn does not depend on it.
    float opacity = 1.0f;
    bool stencilSet = false;
    RCPtr<LStencil> stencil;

    PointT<double> GetOrigin() const { return PointT<double>(originX, originY); }
};

} // namespace Orb
