// Message boxes shown with SDL, modal to their owner window.
#pragma once

#include "Platform/Window/MessageBox.h"

#include <SDL2/SDL_messagebox.h>

#include <cstdint>
#include <functional>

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

private:
    Calls mCalls;
};

} // namespace Platform
