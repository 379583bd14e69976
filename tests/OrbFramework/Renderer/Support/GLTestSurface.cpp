/*
 * Creates a current GL context and a texture-backed framebuffer that tests draw into and read back
 * from. Create sets a one-unit-per-pixel projection with its origin at top left, turns on alpha
 * blending and clears to transparent black. Pixel reads one pixel back, turning the top-down y
 * into GL's bottom-up rows. The destructor deletes the GL objects only while its context is still
 * current.
 */
#include "OrbFramework/Renderer/Support/GLTestSurface.h"

// Must come before the GL headers so that glext.h declares the framebuffer functions as callable
// prototypes.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>

namespace OrbTest
{

// One context kept for the whole run keeps SDL's video and the GL driver loaded until the process
// ends: the driver's memory stays reachable instead of being reported by the leak checker from a
// library that is no longer there.
Platform::GLContext* gDriverKeeper = nullptr;

void UseHeadlessVideoDriver()
{
    // An overwrite flag of 0 keeps any SDL_VIDEODRIVER already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (gDriverKeeper == nullptr)
    {
        std::string ignored;
        // Released, so it is never deleted; if creation fails the pointer stays null and the next
        // call tries again.
        gDriverKeeper = Platform::GLContext::Create(ignored).release();
    }
}

std::unique_ptr<GLTestSurface> GLTestSurface::Create(int width, int height, std::string& why)
{
    UseHeadlessVideoDriver();
    std::unique_ptr<GLTestSurface> surface(new GLTestSurface());
    surface->mContext = Platform::GLContext::Create(why);
    // Returns null, with the reason in why, when the context cannot be created or made current.
    if (!surface->mContext || !surface->mContext->MakeCurrent(nullptr, why))
        return nullptr;
    surface->mWidth = width;
    surface->mHeight = height;
    glGenTextures(1, &surface->mTexture);
    glBindTexture(GL_TEXTURE_2D, surface->mTexture);
    // A null data pointer allocates the storage without defining its contents, which Clear sets
    // below.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &surface->mFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, surface->mFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->mTexture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        why = "incomplete framebuffer";
        return nullptr;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Passing height as bottom and 0 as top makes y grow downward.
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Dithering is off so that read-back colours are exact.
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Uploaded rows are not assumed to be padded to 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    surface->Clear(0);
    return surface;
}

GLTestSurface::~GLTestSurface()
{
    // GL deletions act on the current context, so they are skipped when this one is not current.
    if (mContext && mContext->IsCurrent())
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &mFramebuffer);
        glDeleteTextures(1, &mTexture);
    }
}

uint32_t GLTestSurface::Pixel(int x, int y) const
{
    uint32_t pixel = 0;
    // GL counts rows from the bottom, so y 0 reads row mHeight − 1. BGRA with 8_8_8_8_REV packs
    // the pixel as 0xAARRGGBB whatever the byte order.
    glReadPixels(x, mHeight - 1 - y, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel);
    return pixel;
}

void GLTestSurface::Clear(uint32_t argb)
{
    // Channels are unpacked from ARGB to 0..1; 0xFF00FF00 gives red 0, green 1, blue 0, alpha 1.
    glClearColor(float((argb >> 16) & 0xFF) / 255.f, float((argb >> 8) & 0xFF) / 255.f,
                 float(argb & 0xFF) / 255.f, float(argb >> 24) / 255.f);
    glClear(GL_COLOR_BUFFER_BIT);
}

} // namespace OrbTest
