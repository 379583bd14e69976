// Message boxes shown with SDL, modal to their owner window.
#pragma once

#include "Platform/Window/MessageBox.h"

#include <SDL2/SDL_messagebox.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace Platform
{

class SdlMessageBox : public MessageBoxService
{
public:
    // How the box reaches SDL; tests put their own in.
    struct Calls
    {
        std::function<SDL_Window*(uint32_t windowId)> findWindow;
        std::function<int(const SDL_MessageBoxData& data, int& chosen)> show;
    };

    SdlMessageBox();
    explicit SdlMessageBox(Calls calls) : mCalls(std::move(calls)) {}

    // A box SDL cannot draw over its owner (its own X11 box needs the server's core fonts) is shown
    // without the owner, through the desktop's dialog program; the event loop keeps the owner disabled
    // meanwhile. When no box can be shown at all, the text goes to the standard error stream and the
    // answer is the box's Escape answer.
    int32_t Show(const MessageBoxRequest& request) override;
    // SDL shows a box in a process of its own (a copy of the program, or the desktop's dialog
    // program) and waits for it; nothing on the waiting thread can end it. The processes the program
    // started while the box is shown are the box's: they are killed until the box's call returns.
    void EndBoxes() override;

private:
    int32_t ShowNow(const MessageBoxRequest& request, const MessageBoxLayout& layout);
    bool IsEnding()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mEnding;
    }

    Calls mCalls;
    std::mutex mMutex;
    std::condition_variable mShowEnded;
    bool mEnding = false;
    bool mShowing = false;
    // The program's child processes from before the box: none of them is the box.
    std::vector<int32_t> mChildrenBefore;
};

} // namespace Platform
