/*
 * Implements the fake's non-inline members, each reading or writing the shared State.
 */
#include "Platform/Window/Testing/FakeNativeWindow.h"

namespace Platform
{

WindowRect FakeNativeWindow::GetFrameRect() const
{
    // With the defaults, client (100, 100, 640, 480) gives the frame (96, 76, 648, 508).
    const WindowRect& c = mState.client;
    return {c.x - mState.frameLeft, c.y - mState.frameTop, c.width + mState.frameLeft + mState.frameRight,
            c.height + mState.frameTop + mState.frameBottom};
}

void FakeNativeWindow::SetClientRect(const WindowRect& rect)
{
    mState.client = rect;
    mState.clientRectsSet.push_back(rect);
}

void FakeNativeWindow::Show(ShowCommand command)
{
    mState.shows.push_back(command);
    // Every command but Hide counts as showing.
    mState.visible = command != ShowCommand::Hide;
}

} // namespace Platform
