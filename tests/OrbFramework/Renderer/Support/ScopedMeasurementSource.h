// Installs a measuring renderer for fonts while a test runs, as the application does with the
// renderer of its first window; removed again at the end of the scope.
#pragma once

#include "OrbFramework/Renderer/LMeasurementRenderer.h"
#include "OrbFramework/Renderer/MeasurementRendererSource.h"
#include "OrbFramework/Utilities/Graphics/LFont.h"

#include <functional>

namespace OrbTest
{

// Metrics from a function of the font; text measures as empty.
class FunctionMeasurer : public Orb::LMeasurementRenderer
{
public:
    using Metrics = std::function<int32_t(const Orb::LFont&, int32_t&, int32_t&, int32_t&)>;
    explicit FunctionMeasurer(Metrics metrics) : mMetrics(std::move(metrics)) {}

    int32_t GetFontMetrics(const Orb::LFont& font, int32_t& height, int32_t& ascent,
                           int32_t& descent) override
    {
        return mMetrics(font, height, ascent, descent);
    }
    Orb::RectT<float> MeasureText(const Orb::WString&, const Orb::LFont&) override { return {}; }

private:
    Metrics mMetrics;
};

class ScopedMeasurementSource : public Orb::IMeasurementRendererSource
{
public:
    explicit ScopedMeasurementSource(const Orb::RCPtr<Orb::LMeasurementRenderer>& renderer)
        : mRenderer(renderer)
    {
        Orb::SetMeasurementRendererSource(this);
    }
    // Metrics: line height 4/3 of the size, ascent -size, descent a quarter of the size.
    ScopedMeasurementSource()
        : ScopedMeasurementSource(Orb::RCPtr<Orb::LMeasurementRenderer>(new FunctionMeasurer(
              [](const Orb::LFont& font, int32_t& height, int32_t& ascent, int32_t& descent)
              {
                  height = int32_t(font.GetSize() * 4 / 3);
                  ascent = -int32_t(font.GetSize());
                  descent = int32_t(font.GetSize() / 4);
                  return 0;
              })))
    {
    }
    ~ScopedMeasurementSource() { Orb::SetMeasurementRendererSource(nullptr); }
    ScopedMeasurementSource(const ScopedMeasurementSource&) = delete;
    ScopedMeasurementSource& operator=(const ScopedMeasurementSource&) = delete;

    Orb::RCPtr<Orb::LMeasurementRenderer> GetMeasurementRenderer() override { return mRenderer; }

private:
    Orb::RCPtr<Orb::LMeasurementRenderer> mRenderer;
};

} // namespace OrbTest
