// A loop over a scripted source and a manual clock, with windows on fake native windows.
#pragma once

#include "Platform/Window/EventLoop.h"
#include "Platform/Window/Testing/FakeNativeWindow.h"
#include "Platform/Window/Testing/ScriptedEventSource.h"
#include "Platform/Window/WindowHost.h"
#include "Platform/Window/Support/RecordingHostClient.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace Platform::Testing
{

class HostFixture : public ::testing::Test
{
protected:
    struct Window
    {
        FakeNativeWindow::State state;
        RecordingHostClient client;
        WindowHost* host = nullptr;
        uint32_t id = 0;
    };

    // A window with a client, active, its native state at the fake's defaults.
    Window& AddWindow(bool withClient = true)
    {
        mWindows.emplace_back();
        Window& w = mWindows.back();
        w.id = mNextId++;
        w.host = loop.AddWindow(
            std::make_unique<WindowHost>(loop, std::make_unique<FakeNativeWindow>(w.id, w.state)));
        if (withClient)
            w.host->SetClient(&w.client);
        w.host->HandleMessage(MakeWindowMessage(HostMessageKind::FocusGained, w.id));
        w.client.calls.clear();
        return w;
    }

    void Send(Window& w, HostMessage m)
    {
        m.windowId = w.id;
        w.host->HandleMessage(m);
    }

    ManualClock clock;
    ScriptedEventSource source{clock};
    EventLoop loop{source, clock};

private:
    std::deque<Window> mWindows;
    uint32_t mNextId = 1;
};

} // namespace Platform::Testing
