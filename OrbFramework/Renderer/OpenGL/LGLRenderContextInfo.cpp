/*
 * Keeps a GL context's drawing surface, a framebuffer object with one RGBA8 color texture sized to
 * the viewport's extent. Activate makes the renderer's GL context current and calls EnsureSurface,
 * which reuses the surface when the size is unchanged and otherwise rebuilds it cleared to
 * transparent. SwapBuffers blits the surface to a window's default framebuffer. SnapshotSurface
 * copies it into a second texture. DeleteSurface frees the framebuffer and both textures, and the
 * destructor makes the context current through a Binding to do so.
 */
#include "OrbFramework/Renderer/OpenGL/LGLRenderContextInfo.h"

#include "OrbFramework/Renderer/OpenGL/GLHeaders_p.h"
#include "Platform/Window/GLContext.h"

#include <algorithm>

namespace Orb
{

namespace
{

// A new texture for a surface's pixels, bound: one texel per pixel, so nearest filtering.
GLuint MakeSurfaceTexture()
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

} // namespace

LGLRenderContextInfo::LGLRenderContextInfo(const RectT<int32_t>& viewport, WindowHandle window,
                                           int32_t offscreen, std::shared_ptr<Platform::GLContext> glContext)
    : LRenderContextInfo(viewport, window, offscreen), mGLContext(std::move(glContext))
{
}

LGLRenderContextInfo::~LGLRenderContextInfo()
{
    // With no GL names held there is nothing to free, so the context is not made current.
    if (mFramebuffer == 0 && mTexture == 0 && mSnapshotTexture == 0)
        return;
    // The surface lives in the renderer's context, which this context keeps alive; it must be current
    // to free the surface, and whatever was current before (another renderer's pass) is again after.
    Platform::GLContext::Binding binding(*mGLContext);
    if (binding.IsBound())
        DeleteSurface();
}

void LGLRenderContextInfo::DeleteSurface()
{
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // If the framebuffer about to be deleted is the one bound, the default framebuffer is bound
    // first.
    if (mFramebuffer != 0 && GLuint(bound) == mFramebuffer)
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (mFramebuffer != 0)
        glDeleteFramebuffers(1, &mFramebuffer);
    if (mTexture != 0)
        glDeleteTextures(1, &mTexture);
    if (mSnapshotTexture != 0)
        glDeleteTextures(1, &mSnapshotTexture);
    // Zero names and size mean no surface: EnsureSurface then rebuilds, and the destructor skips
    // its work.
    mFramebuffer = mTexture = mSnapshotTexture = 0;
    mSurfaceWidth = mSurfaceHeight = 0;
    DrainGLErrors();
}

bool LGLRenderContextInfo::EnsureSurface(int32_t width, int32_t height, std::string& error)
{
    // A zero or negative extent becomes 1, so an empty viewport still gets a 1 x 1 surface.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // An unchanged size only rebinds. Any other size deletes the surface and its contents before
    // making a new one.
    if (mFramebuffer != 0 && width == mSurfaceWidth && height == mSurfaceHeight)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
        return true;
    }
    DeleteSurface();
    // The texture binding is saved and restored so that making the surface leaves a pass's bound
    // texture as it was.
    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    mTexture = MakeSurfaceTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, GLuint(previousTexture));
    glGenFramebuffers(1, &mFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTexture, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    DrainGLErrors();
    // An incomplete framebuffer is freed, leaving mFramebuffer 0, so the next Activate tries
    // again.
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        DeleteSurface();
        error = "the surface of the render context cannot be made";
        return false;
    }
    mSurfaceWidth = width;
    mSurfaceHeight = height;
    // A new surface starts transparent, not with whatever the memory held.
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    return true;
}

bool LGLRenderContextInfo::Activate(std::string& error)
{
    if (!mGLContext->IsCurrent() && !mGLContext->MakeCurrent(nullptr, error))
        return false;
    const RectT<int32_t>& viewport = GetViewport();
    // The surface spans from its origin to the viewport's far corner. For example, a viewport (10,
    // 20, 100, 50) gives a 110 x 70 surface.
    return EnsureSurface(viewport.x + viewport.width, viewport.y + viewport.height, error);
}

void LGLRenderContextInfo::SwapBuffers()
{
    SDL_Window* window = static_cast<SDL_Window*>(GetWindow());
    if (IsOffscreen() || window == nullptr || mFramebuffer == 0)
        return;
    std::string error;
    // The window must be the current drawable for the blit and the swap to reach it.
    if (!mGLContext->MakeCurrent(window, error))
        return;
    int width = 0;
    int height = 0;
    Platform::GLContext::GetDrawableSize(window, width, height);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The surface's bottom row goes to the bottom of the window (both count rows from the bottom).
    const int32_t rows = std::min(mSurfaceHeight, int32_t(height));
    // Only the overlap is copied, with the top rows aligned. For example, with surface height 70
    // and window height 50, rows = 50, and source rows 20..70 go to window rows 0..50.
    glBlitFramebuffer(0, mSurfaceHeight - rows, std::min(mSurfaceWidth, int32_t(width)), mSurfaceHeight, 0,
                      height - rows, std::min(mSurfaceWidth, int32_t(width)), height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    Platform::GLContext::SwapWindow(window);
    // The blit bound the default framebuffer for drawing, so the surface is bound again here.
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    DrainGLErrors();
}

uint32_t LGLRenderContextInfo::SnapshotSurface()
{
    if (mFramebuffer == 0)
        return 0;
    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    GLint previousRead = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    // The snapshot texture is made once and reused. glCopyTexImage2D resizes it to the current
    // surface each time.
    if (mSnapshotTexture == 0)
        mSnapshotTexture = MakeSurfaceTexture();
    glBindTexture(GL_TEXTURE_2D, mSnapshotTexture);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 0, 0, mSurfaceWidth, mSurfaceHeight, 0);
    // The read framebuffer and texture bindings are restored so that the open pass's state is
    // unchanged.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previousRead));
    glBindTexture(GL_TEXTURE_2D, GLuint(previousTexture));
    DrainGLErrors();
    return mSnapshotTexture;
}

} // namespace Orb
