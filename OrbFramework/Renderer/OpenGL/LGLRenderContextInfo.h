// A render context of the GL renderer. Whatever is drawn into it lands in a framebuffer object of its
// own that persists between passes: a window context copies it to the window when a pass ends (the
// window's back buffer is not kept after a swap), an offscreen context keeps it as its surface texture,
// the source of context-to-context copies and scrolls.
#pragma once

#include "OrbFramework/Renderer/LRenderContextInfo.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform
{
class GLContext;
}

namespace Orb
{

class LGLRenderContextInfo : public LRenderContextInfo
{
public:
    LGLRenderContextInfo(const RectT<int32_t>& viewport, WindowHandle window, int32_t offscreen,
                         std::shared_ptr<Platform::GLContext> glContext);
    ~LGLRenderContextInfo() override;

    // GL_MAX_VIEWPORT_DIMS of the renderer's context.
    PointT<int32_t> GetMaxSurfaceSize() const override { return mMaxViewport; }
    void SetMaxSurfaceSize(const PointT<int32_t>& size) { mMaxViewport = size; }

    // Makes the renderer's GL context current and directs drawing to this context's surface, made or
    // resized to the viewport first. false with the reason when the system refuses the context or
    // the surface.
    bool Activate(std::string& error);
    // The texture that holds what was drawn (0 before the first pass).
    uint32_t GetSurfaceTexture() const { return mTexture; }
    // The size of the surface (the viewport's extent when it was last activated).
    PointT<int32_t> GetSurfaceSize() const { return PointT<int32_t>(mSurfaceWidth, mSurfaceHeight); }
    // Copies the surface to the window and shows it; nothing for an offscreen context or one
    // without a window. Leaves the surface bound for drawing.
    void SwapBuffers();
    // A texture holding a copy of the surface as it is now (for drawing the surface into itself).
    uint32_t SnapshotSurface();
    // Whether the context belongs to a renderer of that GL context.
    bool UsesGLContext(const Platform::GLContext* context) const { return mGLContext.get() == context; }

private:
    bool EnsureSurface(int32_t width, int32_t height, std::string& error);
    void DeleteSurface();

    PointT<int32_t> mMaxViewport;
    std::shared_ptr<Platform::GLContext> mGLContext;
    uint32_t mFramebuffer = 0;
    uint32_t mTexture = 0;
    uint32_t mSnapshotTexture = 0;
    int32_t mSurfaceWidth = 0;
    int32_t mSurfaceHeight = 0;
};

} // namespace Orb
