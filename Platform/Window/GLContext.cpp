#include "Platform/Window/GLContext.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace Platform
{

namespace
{

// Every live context, so that the current SDL context can be traced back to its object.
std::mutex gLiveMutex;
std::vector<GLContext*> gLive;

} // namespace

std::unique_ptr<GLContext> GLContext::Create(std::string& error)
{
    std::unique_ptr<GLContext> context(new GLContext());
    // SDL counts the starts of its video subsystem: each context holds one, so the last one to go
    // (or the window layer, whichever is later) stops it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = SDL_GetError();
        return nullptr;
    }
    context->mStartedVideo = true;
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
    context->mHiddenWindow =
        SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    if (context->mHiddenWindow == nullptr)
    {
        error = SDL_GetError();
        return nullptr;
    }
    context->mContext = SDL_GL_CreateContext(context->mHiddenWindow);
    if (context->mContext == nullptr)
    {
        error = SDL_GetError();
        return nullptr;
    }
    // Creation makes the context current; the caller decides when it is.
    ReleaseCurrent();
    std::lock_guard<std::mutex> lock(gLiveMutex);
    gLive.push_back(context.get());
    return context;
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
    if (mStartedVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GLContext::MakeCurrent(SDL_Window* window, std::string& error)
{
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
