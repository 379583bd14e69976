#include "Platform/Window/Sdl/SdlMessageBox.h"

#include "Platform/Kernel/ChildProcess.h"
#include "Platform/Window/Sdl/SdlVideo.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <vector>

namespace Platform
{

SdlMessageBox::SdlMessageBox()
    : mCalls{[](uint32_t windowId) { return SDL_GetWindowFromID(windowId); },
             [](const SDL_MessageBoxData& data, int& chosen)
             {
                 // A box needs a display: without one SDL's last resort, a dialog program that cannot
                 // open a window either, would have its failure read as an answer.
                 if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
                 {
                     const SdlVideo video;
                     return video.IsReady() ? SDL_ShowMessageBox(&data, &chosen) : -1;
                 }
                 return SDL_ShowMessageBox(&data, &chosen);
             }}
{
}

namespace
{
// How often the end of a box is tried again while its call has not returned: SDL may start the box's
// process only after the first try.
constexpr std::chrono::milliseconds kEndRetryInterval{20};
} // namespace

int32_t SdlMessageBox::Show(const MessageBoxRequest& request)
{
    const MessageBoxLayout layout = DescribeMessageBox(request.style);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mEnding)
            return layout.escapeResult;
        mShowing = true;
        mChildrenBefore = ListChildProcesses();
    }
    int32_t answer = ShowNow(request, layout);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mShowing = false;
        if (mEnding)
            answer = layout.escapeResult;
    }
    mShowEnded.notify_all();
    return answer;
}

void SdlMessageBox::EndBoxes()
{
    std::unique_lock<std::mutex> lock(mMutex);
    mEnding = true;
    while (mShowing)
    {
        for (const int32_t child : ListChildProcesses())
            if (std::find(mChildrenBefore.begin(), mChildrenBefore.end(), child) == mChildrenBefore.end())
                // A box holds nothing to be saved: its process is killed, not asked.
                kill(child, SIGKILL);
        mShowEnded.wait_for(lock, kEndRetryInterval);
    }
}

int32_t SdlMessageBox::ShowNow(const MessageBoxRequest& request, const MessageBoxLayout& layout)
{
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (int32_t result : layout.buttons)
    {
        SDL_MessageBoxButtonData button{};
        button.buttonid = result;
        button.text = MessageBoxButtonText(result);
        if (result == layout.returnResult)
            button.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (result == layout.escapeResult)
            button.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back(button);
    }
    SDL_MessageBoxData data{};
    uint32_t icon = SDL_MESSAGEBOX_INFORMATION;
    switch (layout.icon)
    {
    case MessageBoxIcon::Error:
        icon = SDL_MESSAGEBOX_ERROR;
        break;
    case MessageBoxIcon::Warning:
        icon = SDL_MESSAGEBOX_WARNING;
        break;
    default:
        break;
    }
    // SDL's own box over the owner places the buttons as told. Without an owner SDL hands the box to
    // the desktop's dialog program, which picks the icon by comparing the whole flags with each icon's:
    // there the flags hold the icon alone, or every box would show the information icon.
    const auto flagsFor = [icon](const SDL_Window* window)
    { return window != nullptr ? icon | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT : icon; };
    data.window = request.ownerWindowId ? mCalls.findWindow(request.ownerWindowId) : nullptr;
    data.flags = flagsFor(data.window);
    data.title = request.caption.c_str();
    data.message = request.text.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int chosen = -1;
    int shown = mCalls.show(data, chosen);
    if (shown != 0 && data.window != nullptr && !IsEnding())
    {
        data.window = nullptr;
        data.flags = flagsFor(nullptr);
        chosen = -1;
        shown = mCalls.show(data, chosen);
    }
    if (shown != 0)
    {
        if (IsEnding())
            return layout.escapeResult;
        std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
        return layout.escapeResult;
    }
    // Closing the box without a button is Escape.
    return chosen < 0 ? layout.escapeResult : chosen;
}

} // namespace Platform
