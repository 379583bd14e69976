#include "OrbFramework/Renderer/MeasurementRendererSource.h"

namespace Orb
{

namespace
{

// A plain pointer, set and read on the UI thread; the application installs it after the framework's
// globals and removes it before its windows go.
IMeasurementRendererSource* gSource = nullptr;

} // namespace

void SetMeasurementRendererSource(IMeasurementRendererSource* source)
{
    gSource = source;
}

RCPtr<LMeasurementRenderer> GetMeasurementRenderer()
{
    return gSource != nullptr ? gSource->GetMeasurementRenderer() : RCPtr<LMeasurementRenderer>();
}

} // namespace Orb
