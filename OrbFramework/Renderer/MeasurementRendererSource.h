// How fonts and text layout reach the renderer they measure with. The application layer owns the
// windows and their renderers, so it implements the source and installs it; while none is installed
// (or it has no window yet) there is nothing to measure with and layouts stay stale.
#pragma once

#include "OrbFramework/Renderer/LMeasurementRenderer.h"

namespace Orb
{

class IMeasurementRendererSource
{
public:
    // The renderer of the first root window, or null.
    virtual RCPtr<LMeasurementRenderer> GetMeasurementRenderer() = 0;

protected:
    ~IMeasurementRendererSource() = default;
};

// The source stays owned by the caller, which removes it (null) before it goes away.
void SetMeasurementRendererSource(IMeasurementRendererSource* source);
// The installed source's renderer, or null.
RCPtr<LMeasurementRenderer> GetMeasurementRenderer();

} // namespace Orb
