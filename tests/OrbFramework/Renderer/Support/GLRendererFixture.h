// A GL renderer (kind 0 of the factory) with an offscreen context of a given size, passes run as
// lambdas, and the surface read back as 0xAARRGGBB pixels. Headless through SDL's offscreen driver;
// tests skip where no GL context can be had.
#pragma once

#include "OrbFramework/Renderer/OpenGL/LGLRenderer.h"
#include "OrbFramework/Renderer/Support/GLTestSurface.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace OrbTest
{

class GLRendererFixture : public ::testing::Test
{
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override;
    void TearDown() override;

    Orb::RCPtr<Orb::LRenderContextInfo> MakeContext(int width = kWidth, int height = kHeight,
                                                    bool offscreen = true,
                                                    Orb::WindowHandle window = nullptr);
    // RenderStart, the drawing, RenderFinish on the context (the fixture's own by default).
    void Pass(const std::function<void()>& draw);
    void Pass(const Orb::RCPtr<Orb::LRenderContextInfo>& context, const std::function<void()>& draw);
    // The pixel of the fixture's context after the last pass.
    uint32_t Pixel(int x, int y);
    std::vector<uint32_t> Surface(const Orb::RCPtr<Orb::LRenderContextInfo>& context);

    Orb::RCPtr<Orb::LGLRenderer> mRenderer;
    Orb::RCPtr<Orb::LRenderContextInfo> mContext;
    std::vector<uint32_t> mPixels;
};

// Opaque colours by name, and the same packed.
inline constexpr uint32_t kRed = 0xFFFF0000u;
inline constexpr uint32_t kGreen = 0xFF00FF00u;
inline constexpr uint32_t kBlue = 0xFF0000FFu;
inline constexpr uint32_t kClear = 0x00000000u;

} // namespace OrbTest
