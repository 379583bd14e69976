#include "Platform/Window/GLContext.h"

#include <SDL.h>

namespace Platform
{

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
    return context;
}

GLContext::~GLContext()
{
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

void GLContext::SwapWindow(SDL_Window* window)
{
    SDL_GL_SwapWindow(window);
}

void GLContext::GetDrawableSize(SDL_Window* window, int& width, int& height)
{
    SDL_GL_GetDrawableSize(window, &width, &height);
}

} // namespace Platform
