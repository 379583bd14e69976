// A native window without a display: geometry, pointer, buttons, modifier keys and foreground state
// are set by the test, and what the host asks of the window is recorded.
#pragma once

#include "Platform/Window/NativeWindow.h"

#include <string>
#include <vector>

namespace Platform
{

class FakeNativeWindow : public NativeWindow
{
public:
    // The shared state, so that a test keeps reading it after the host took the window.
    struct State
    {
        WindowRect client{100, 100, 640, 480};
        // Frame thickness around the client area: left/right/bottom 4, top 24.
        int32_t frameLeft = 4, frameTop = 24, frameRight = 4, frameBottom = 4;
        WindowRect workArea{0, 0, 1920, 1040};
        bool visible = false;
        bool foreground = true;
        bool pointerOver = true; // the pointer, wherever it is, is over this window
        WindowPoint pointer{0, 0};
        uint32_t buttonsDown = 0;
        uint32_t modifierKeysDown = 0;
        bool destroyed = false;
        bool topMost = false;
        std::string title;
        // The PNG image of the icon last given; empty while none was.
        std::vector<uint8_t> icon;
        bool resizable = true; // as the window was made
        CursorHandle cursor = 0;
        WindowPlacement placement;
        // Counts of what the host did.
        int captures = 0;
        int captureReleases = 0;
        int activations = 0;
        int raises = 0;
        int shownAgain = 0;
        std::vector<ShowCommand> shows;
        std::vector<WindowRect> clientRectsSet;
    };

    FakeNativeWindow(uint32_t id, State& state) : mId(id), mState(state) {}

    uint32_t GetId() const override { return mId; }
    WindowRect GetClientRect() const override { return mState.client; }
    WindowRect GetFrameRect() const override;
    void SetClientRect(const WindowRect& rect) override;
    WindowRect GetWorkArea() const override { return mState.workArea; }
    bool IsVisible() const override { return mState.visible; }
    void Show(ShowCommand command) override;
    void SetTitle(const std::string& utf8Title) override { mState.title = utf8Title; }
    void SetIcon(std::span<const uint8_t> png) override { mState.icon.assign(png.begin(), png.end()); }
    void Raise() override { ++mState.raises; }
    void SetTopMost(bool topMost) override { mState.topMost = topMost; }
    void Activate() override { ++mState.activations; }
    bool IsForeground() const override { return mState.foreground; }
    void SetCapture() override { ++mState.captures; }
    void ReleaseCapture() override { ++mState.captureReleases; }
    bool IsPointerOverWindow(WindowPoint) const override { return mState.pointerOver; }
    WindowPoint GetPointerPosition() const override { return mState.pointer; }
    uint32_t GetMouseButtonsDown() const override { return mState.buttonsDown; }
    uint32_t GetModifierKeysDown() const override { return mState.modifierKeysDown; }
    void SetCursor(CursorHandle cursor) override { mState.cursor = cursor; }
    void ShowAgain() override { ++mState.shownAgain; }
    WindowPlacement GetPlacement() const override { return mState.placement; }
    void SetPlacement(const WindowPlacement& placement) override { mState.placement = placement; }
    void Destroy() override { mState.destroyed = true; }
    bool IsDestroyed() const override { return mState.destroyed; }
    void* GetHandle() const override { return nullptr; }

private:
    uint32_t mId;
    State& mState;
};

} // namespace Platform
