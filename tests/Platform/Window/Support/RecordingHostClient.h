// A framework side for window-host tests: records every call as one line of text, in order, and
// answers the host's questions from settable fields.
#pragma once

#include "Platform/Window/WindowHostClient.h"

#include <functional>
#include <string>
#include <vector>

namespace Platform::Testing
{

// Each override either records a line or returns a settable answer, and some do both.
class RecordingHostClient : public WindowHostClient
{
public:
    // Lines appear in call order; tests read this vector directly and may clear it between steps.
    std::vector<std::string> calls;
    bool hasFocusHolder = true;
    bool isMainWindow = false;
    // Client-size limits applied by ConstrainClientSize (0: none).
    int32_t minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    // When unset, OnKickIdle answers false after recording its line.
    std::function<bool(bool)> kickIdle;
    // Runs after "CloseBox" has been recorded, so the callback already sees that line in calls.
    std::function<void()> onCloseBox;

    bool HasFocusHolder() override { return hasFocusHolder; }
    void OnMouseButton(MouseAction action, uint32_t button, uint32_t modifiers, WindowPoint p) override;
    void OnMouseMove(WindowPoint p, uint32_t modifiers) override;
    void OnMouseWheel(WindowPoint p, uint32_t modifiers, int32_t direction) override;
    void OnKey(const HostKey& key) override;
    void OnSetFocus() override { calls.push_back("SetFocus"); }
    void OnKillFocus() override { calls.push_back("KillFocus"); }
    void OnCaptureLost() override { calls.push_back("CaptureLost"); }
    void OnSize(int32_t w, int32_t h) override { calls.push_back("Size " + Pair(w, h)); }
    void OnViewportChanged(int32_t w, int32_t h) override { calls.push_back("Viewport " + Pair(w, h)); }
    void SetRepaintAll() override { calls.push_back("RepaintAll"); }
    bool ConstrainClientSize(int32_t& width, int32_t& height) override;
    void OnPaint(const WindowRect& r) override;
    void OnCloseBox() override
    {
        calls.push_back("CloseBox");
        if (onCloseBox)
            onCloseBox();
    }
    void OnCommandLine(const std::string& text) override { calls.push_back("CommandLine " + text); }
    void OnDisplayChange() override { calls.push_back("DisplayChange"); }
    void OnClipboardLost() override { calls.push_back("ClipboardLost"); }
    void OnPowerBroadcast(uint32_t powerEvent) override
    {
        calls.push_back("PowerBroadcast " + std::to_string(powerEvent));
    }
    bool OnKickIdle(bool first) override
    {
        calls.push_back(first ? "KickIdle first" : "KickIdle");
        // The call is recorded before the callback runs, so it is logged even if the callback ends
        // the loop.
        return kickIdle ? kickIdle(first) : false;
    }
    bool IsMainWindow() override { return isMainWindow; }

    // Joins two numbers as "a,b", as in "Size 640,480".
    static std::string Pair(int32_t a, int32_t b) { return std::to_string(a) + "," + std::to_string(b); }
};

} // namespace Platform::Testing
