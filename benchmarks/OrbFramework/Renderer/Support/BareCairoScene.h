// The benchmarks' scene drawn with cairo and pango alone, as a careful program without the
// framework would, doing the framework's scaling work: each part's picture made once at its size and
// then blitted, but a window-sized stretch of a small cell stretched each time it is drawn; text
// through one layout.
#pragma once

#include "OrbFramework/Renderer/Support/RenderScene.h"

#include <cstdint>
#include <memory>
#include <string>

namespace OrbBench
{

class BareCairoScene
{
public:
    BareCairoScene();
    ~BareCairoScene();

    // A full repaint of the scene into the 1200 x 750 picture, copied to a window-sized framebuffer.
    void PaintAll();
    // A 100 x 100 area repainted and copied to a window-sized framebuffer.
    void PaintAndPresentArea(int32_t x, int32_t y);
    double MeasureWidth(const std::u16string& text);
    // A pixel of the picture, so the optimiser keeps the drawing.
    uint32_t Probe() const;

private:
    struct Native;
    std::unique_ptr<Native> mNative;
};

} // namespace OrbBench
