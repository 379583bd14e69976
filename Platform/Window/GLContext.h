// An OpenGL rendering context of the fixed-function (compatibility) kind, made through SDL2. The
// context lives on a hidden window of its own, so that it can be current without any visible window
// (offscreen drawing, headless runs under SDL's "offscreen" video driver); it is made current on a
// visible window only to show what was drawn there.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace Platform
{

class GLContext
{
public:
    // A new context, or null with the reason in error (no video driver, no GL, ...). Holds a start of
    // SDL's video subsystem for its life (SDL counts them).
    static std::unique_ptr<GLContext> Create(std::string& error);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // Makes the context current on the calling thread, drawing to the window (which must have been
    // created with SDL_WINDOW_OPENGL) or, for null, to the context's own hidden window. false with the
    // reason in error when the system refuses.
    bool MakeCurrent(SDL_Window* window, std::string& error);
    // Leaves no context current on the calling thread.
    static void ReleaseCurrent();
    // Whether this context is the calling thread's current one.
    bool IsCurrent() const;

    // Shows the window's back buffer (what was drawn to the window's default framebuffer).
    static void SwapWindow(SDL_Window* window);
    // The window's drawable size in pixels.
    static void GetDrawableSize(SDL_Window* window, int& width, int& height);

private:
    GLContext() = default;

    SDL_Window* mHiddenWindow = nullptr;
    void* mContext = nullptr;
    bool mStartedVideo = false;
};

} // namespace Platform
