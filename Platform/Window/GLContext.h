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

class GLContext : public std::enable_shared_from_this<GLContext>
{
public:
    // What is current on the calling thread: a context and the window it draws to (both may be null).
    struct CurrentState
    {
        SDL_Window* window = nullptr;
        void* context = nullptr;
    };

    // Makes a context current for a scope and puts back what was current before, so that work on
    // one context's objects never disturbs another's open pass.
    class Binding
    {
    public:
        explicit Binding(GLContext& context);
        ~Binding();
        Binding(const Binding&) = delete;
        Binding& operator=(const Binding&) = delete;

        // Whether the context is current (false when the system refused it, with the reason).
        bool IsBound() const { return mBound; }
        const std::string& GetError() const { return mError; }

    private:
        CurrentState mPrevious;
        std::string mError;
        bool mChanged = false;
        bool mBound = false;
    };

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
    // The calling thread's current context and window, and making them current again (none: no
    // context current).
    static CurrentState GetCurrentState();
    static void RestoreCurrentState(const CurrentState& state);
    // The context of this class that is current on the calling thread, when one is and it is held
    // by shared pointers; else null.
    static std::shared_ptr<GLContext> GetCurrent();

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
