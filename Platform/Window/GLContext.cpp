#include "Platform/Window/GLContext.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace Platform
{

namespace
{

// Every live context, so that the current SDL context can be traced back to its object.
std::mutex gLiveMutex;
std::vector<GLContext*> gLive;

// What the tests make the system refuse or report.
std::mutex gFaultMutex;
GLContext::Faults gFaults;

// Whether a test made the step fail; then the failure says so.
bool Injected(GLContext::Step step, GLContext::Failure& failure)
{
    std::lock_guard<std::mutex> lock(gFaultMutex);
    if (std::find(gFaults.failing.begin(), gFaults.failing.end(), step) == gFaults.failing.end())
        return false;
    failure.step = step;
    failure.code = gFaults.code;
    failure.reason = gFaults.reason;
    return true;
}

bool SingleBufferedFault()
{
    std::lock_guard<std::mutex> lock(gFaultMutex);
    return gFaults.singleBuffered;
}

// The system refused the step: SDL's reason, or the given one where SDL has none.
bool Refused(GLContext::Step step, GLContext::Failure& failure, const char* otherwise)
{
    failure.step = step;
    failure.code = 0;
    const char* reason = SDL_GetError();
    failure.reason = reason != nullptr && *reason != 0 ? reason : otherwise;
    return false;
}

// Whether the current context's format has a back buffer (its default framebuffer must be bound).
bool CurrentFormatIsDoubleBuffered()
{
    int value = 1;
    if (SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &value) != 0)
        value = 1;
    return value != 0 && !SingleBufferedFault();
}

bool IsX11()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

} // namespace

void GLContext::SetFaults(Faults faults)
{
    std::lock_guard<std::mutex> lock(gFaultMutex);
    gFaults = std::move(faults);
}

std::unique_ptr<GLContext> GLContext::Create(std::string& error)
{
    Failure failure;
    std::unique_ptr<GLContext> context = Create(failure);
    if (!context)
        error = failure.reason;
    return context;
}

std::unique_ptr<GLContext> GLContext::Create(Failure& failure)
{
    std::unique_ptr<GLContext> context(new GLContext());
    // Choosing the pixel format: the video system, the GL library and the format's attributes. SDL
    // counts the starts of its video subsystem and the loads of the library: each context holds one of
    // each, so the last one to go (or the window layer, whichever is later) stops them.
    if (Injected(Step::ChooseFormat, failure))
        return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        Refused(Step::ChooseFormat, failure, "no video system");
        return nullptr;
    }
    context->mStartedVideo = true;
    if (SDL_GL_LoadLibrary(nullptr) != 0)
    {
        Refused(Step::ChooseFormat, failure, "no GL library");
        return nullptr;
    }
    context->mLoadedLibrary = true;
    // A 2.1 context is a compatibility one: display lists, glBegin and the rest of the fixed pipeline.
    // Nothing is drawn to the window's own buffers but finished frames, so no depth, stencil or alpha.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // The hidden window gets the format as it is made (on X11 its visual is the format).
    if (Injected(Step::CreateWindow, failure) || Injected(Step::SetFormat, failure))
        return nullptr;
    context->mHiddenWindow =
        SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    if (context->mHiddenWindow == nullptr)
    {
        Refused(Step::SetFormat, failure, "no window of the pixel format");
        // Where a window without the format can be had, the format is what failed.
        SDL_Window* plain = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
        if (plain == nullptr)
            Refused(Step::CreateWindow, failure, "no window");
        else
            SDL_DestroyWindow(plain);
        return nullptr;
    }
    if (Injected(Step::CreateContext, failure))
        return nullptr;
    context->mContext = SDL_GL_CreateContext(context->mHiddenWindow);
    if (context->mContext == nullptr)
    {
        Refused(Step::CreateContext, failure, "no GL context");
        return nullptr;
    }
    // Creation makes the context current: the format is read now, then the caller decides when it is.
    context->mDoubleBuffered = CurrentFormatIsDoubleBuffered();
    ReleaseCurrent();
    std::lock_guard<std::mutex> lock(gLiveMutex);
    gLive.push_back(context.get());
    return context;
}

bool GLContext::SetWindowFormat(SDL_Window* window, bool& doubleBuffered, Failure& failure)
{
    if (Injected(Step::SetWindowFormat, failure))
        return false;
    if (window == nullptr || (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) == 0)
    {
        failure = Failure{Step::SetWindowFormat, 0, "the window was not made for OpenGL"};
        return false;
    }
    // The context can draw to the window exactly when it can be made current on it.
    const CurrentState previous = GetCurrentState();
    if (SDL_GL_MakeCurrent(window, mContext) != 0)
    {
        Refused(Step::SetWindowFormat, failure, "the window's pixel format does not match");
        RestoreCurrentState(previous);
        return false;
    }
    doubleBuffered = CurrentFormatIsDoubleBuffered();
    RestoreCurrentState(previous);
    return true;
}

bool GLContext::QueryExtensions(std::string& list, Failure& failure) const
{
    if (Injected(Step::QueryExtensions, failure))
        return false;
    {
        std::lock_guard<std::mutex> lock(gFaultMutex);
        if (gFaults.extensions)
        {
            list = *gFaults.extensions;
            return true;
        }
    }
    SDL_ClearError();
    if (IsX11())
    {
        using QueryFunction = const char* (*)(Display*, int);
        auto query = reinterpret_cast<QueryFunction>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
        if (query == nullptr)
            return Refused(Step::QueryExtensions, failure, "glXQueryExtensionsString is missing");
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(mHiddenWindow, &info) || info.subsystem != SDL_SYSWM_X11)
            return Refused(Step::QueryExtensions, failure, "no X display");
        const char* text = query(info.info.x11.display, XDefaultScreen(info.info.x11.display));
        list = text != nullptr ? text : "";
        return true;
    }
    using DisplayFunction = void* (*)();
    using QueryFunction = const char* (*)(void*, int32_t);
    constexpr int32_t kEglExtensions = 0x3055;
    auto currentDisplay = reinterpret_cast<DisplayFunction>(SDL_GL_GetProcAddress("eglGetCurrentDisplay"));
    auto query = reinterpret_cast<QueryFunction>(SDL_GL_GetProcAddress("eglQueryString"));
    if (currentDisplay == nullptr || query == nullptr)
        return Refused(Step::QueryExtensions, failure, "eglQueryString is missing");
    void* display = currentDisplay();
    if (display == nullptr)
        return Refused(Step::QueryExtensions, failure, "no GL context is current");
    const char* text = query(display, kEglExtensions);
    list = text != nullptr ? text : "";
    return true;
}

const char* GLContext::GetFormatByAttributesExtension()
{
    return IsX11() ? "GLX_SGIX_fbconfig" : "EGL_KHR_config_attribs";
}

GLContext::~GLContext()
{
    {
        std::lock_guard<std::mutex> lock(gLiveMutex);
        gLive.erase(std::remove(gLive.begin(), gLive.end(), this), gLive.end());
    }
    if (mContext != nullptr)
    {
        if (IsCurrent())
            ReleaseCurrent();
        SDL_GL_DeleteContext(mContext);
    }
    if (mHiddenWindow != nullptr)
        SDL_DestroyWindow(mHiddenWindow);
    if (mLoadedLibrary)
        SDL_GL_UnloadLibrary();
    if (mStartedVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GLContext::MakeCurrent(SDL_Window* window, std::string& error)
{
    Failure failure;
    if (Injected(Step::MakeCurrent, failure))
    {
        error = failure.reason;
        return false;
    }
    if (SDL_GL_MakeCurrent(window != nullptr ? window : mHiddenWindow, mContext) != 0)
    {
        error = SDL_GetError();
        return false;
    }
    return true;
}

void GLContext::ReleaseCurrent()
{
    if (SDL_GL_GetCurrentContext() != nullptr)
        SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
}

bool GLContext::IsCurrent() const
{
    return mContext != nullptr && SDL_GL_GetCurrentContext() == mContext;
}

GLContext::CurrentState GLContext::GetCurrentState()
{
    CurrentState state;
    state.context = SDL_GL_GetCurrentContext();
    state.window = state.context != nullptr ? SDL_GL_GetCurrentWindow() : nullptr;
    return state;
}

void GLContext::RestoreCurrentState(const CurrentState& state)
{
    const CurrentState now = GetCurrentState();
    if (now.context == state.context && now.window == state.window)
        return;
    if (state.context == nullptr)
        ReleaseCurrent();
    else
        SDL_GL_MakeCurrent(state.window, state.context);
}

std::shared_ptr<GLContext> GLContext::GetCurrent()
{
    void* current = SDL_GL_GetCurrentContext();
    if (current == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(gLiveMutex);
    for (GLContext* context : gLive)
        if (context->mContext == current)
            return context->weak_from_this().lock();
    return nullptr;
}

GLContext::Binding::Binding(GLContext& context) : mPrevious(GetCurrentState())
{
    if (context.IsCurrent())
    {
        mBound = true;
        return;
    }
    mChanged = true;
    mBound = context.MakeCurrent(nullptr, mError);
}

GLContext::Binding::~Binding()
{
    if (mChanged)
        RestoreCurrentState(mPrevious);
}

void GLContext::SwapWindow(SDL_Window* window)
{
    SDL_GL_SwapWindow(window);
}

void GLContext::GetDrawableSize(SDL_Window* window, int& width, int& height)
{
    SDL_GL_GetDrawableSize(window, &width, &height);
}

} // namespace Platform
