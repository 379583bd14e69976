// An OpenGL rendering context of the fixed-function (compatibility) kind, made through SDL2. The
// context lives on a hidden window of its own, so that it can be current without any visible window
// (offscreen drawing, headless runs under SDL's "offscreen" video driver); it is made current on a
// visible window only to show what was drawn there.
//
// Making a context goes through the steps the system can refuse, each reported as such: choosing the
// pixel format (starting the video system and loading the GL library with the format's attributes),
// making the hidden window, giving it the format, making the context. Later a window is given the
// context's format, the context is made current, and the window system's extension list is read. A
// test can make any of these steps fail (SetFaults).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

    // The steps of making and using a context that the system can refuse.
    enum class Step : uint8_t
    {
        ChooseFormat,    // the video system, the GL library and the pixel format's attributes
        CreateWindow,    // the hidden window the context lives on
        SetFormat,       // giving the hidden window the pixel format
        SetWindowFormat, // giving a window to draw to the pixel format
        CreateContext,   // the rendering context itself
        MakeCurrent,     // making the context current on the calling thread
        QueryExtensions, // reading the window system's extension list
    };

    // Why a step failed: the step, the system's error number where it has one, and its reason.
    struct Failure
    {
        Step step = Step::ChooseFormat;
        int32_t code = 0;
        std::string reason;
    };

    // What the system makes refuse or report, for tests: each step listed fails with the code and the
    // reason; singleBuffered gives formats without a back buffer; extensions, when set, is the extension
    // list the window system reports. Process-wide until replaced; Faults{} removes every fault.
    struct Faults
    {
        std::vector<Step> failing;
        int32_t code = 0;
        std::string reason = "refused";
        bool singleBuffered = false;
        std::optional<std::string> extensions;
    };
    static void SetFaults(Faults faults);

    // A new context, or null with the step that failed and the reason (no video driver, no GL, no
    // format, ...). Holds a start of SDL's video subsystem and of its GL library for its life (SDL
    // counts them). The context is not current afterwards.
    static std::unique_ptr<GLContext> Create(Failure& failure);
    static std::unique_ptr<GLContext> Create(std::string& error);

    // Whether the context's pixel format has a back buffer.
    bool IsDoubleBuffered() const { return mDoubleBuffered; }

    // Gives the window (made with SDL_WINDOW_OPENGL) the context's pixel format, so that the context
    // can draw to it: true when the context can be made current on it, with whether the window's format
    // has a back buffer. What was current before is current again afterwards. false with the reason.
    bool SetWindowFormat(SDL_Window* window, bool& doubleBuffered, Failure& failure);

    // The window system's extension list (names separated by spaces), asked through the procedure the
    // GL library gives for it; the context must be current. false with the error when it cannot be asked.
    bool QueryExtensions(std::string& list, Failure& failure) const;
    // The window system's extension that lets a pixel format be chosen by its attributes.
    static const char* GetFormatByAttributesExtension();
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
    bool mLoadedLibrary = false;
    bool mDoubleBuffered = true;
};

} // namespace Platform
