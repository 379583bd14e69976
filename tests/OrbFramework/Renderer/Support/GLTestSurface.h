// A GL context made current on the test's thread, drawing into a framebuffer object of a given size
// with the GL renderer's projection (one unit per pixel, origin top left, y down). Headless: SDL's
// "offscreen" video driver is chosen unless the environment names another.
#pragma once

#include "Platform/Window/GLContext.h"

#include <cstdint>
#include <memory>
#include <string>

namespace OrbTest
{

// Asks SDL for its headless driver unless the caller chose one.
void UseHeadlessVideoDriver();

class GLTestSurface
{
public:
    // Null with the reason when no GL context can be had here.
    static std::unique_ptr<GLTestSurface> Create(int width, int height, std::string& why);
    ~GLTestSurface();

    // 0xAARRGGBB at (x, y), y counted from the top.
    uint32_t Pixel(int x, int y) const;
    void Clear(uint32_t argb);
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

private:
    GLTestSurface() = default;

    std::unique_ptr<Platform::GLContext> mContext;
    uint32_t mFramebuffer = 0;
    uint32_t mTexture = 0;
    int mWidth = 0;
    int mHeight = 0;
};

// Skips the test when GL is not available on this machine.
#define ORB_REQUIRE_GL_SURFACE(surface, width, height)                                                       \
    std::string orbGLReason;                                                                                 \
    auto surface = ::OrbTest::GLTestSurface::Create(width, height, orbGLReason);                             \
    if (!surface)                                                                                            \
    GTEST_SKIP() << "no GL context: " << orbGLReason

} // namespace OrbTest
