/*
 * Test fixture that runs a TestApplication on a recording renderer and drives its windows with
 * host messages. SetUp registers MakeRecordingRenderer as the raster renderer creator, and
 * TearDown releases the root control and the application before unregistering it.
 * StartWithMainWindow must run before the other helpers: it creates the main window, sizes it to
 * 640 by 480, gives it focus and installs a root RoutedControl that logs into log.
 * AddSecondWindow, Press, Release and Move all go through Send, which stamps the target window's
 * id on each message.
 */
#include "OrbFramework/Application/Support/AppFixture.h"

#include "OrbFramework/Renderer/Renderer.h"

namespace OrbTest
{

namespace
{
// Ignores the rectangle and window handle; each call returns a new RecordingRenderer.
RCPtr<LRenderer> MakeRecordingRenderer(const RectT<int32_t>&, WindowHandle)
{
    return RCPtr<LRenderer>(new RecordingRenderer());
}
} // namespace

void AppFixture::SetUp()
{
    LRenderer::RegisterCreator(kRendererRaster, &MakeRecordingRenderer);
}

void AppFixture::TearDown()
{
    // The root control and application are released before the creator is unregistered.
    root.Reset();
    app.Reset();
    LRenderer::RegisterCreator(kRendererRaster, nullptr);
}

void AppFixture::StartWithMainWindow(const std::string& skinDocument)
{
    app = RCPtr<TestApplication>(new TestApplication(parts, MakeFactory(skinDocument), nullptr));
    ASSERT_EQ(app->CreateMainWindow(kRendererRaster), S_OK);
    main = app->GetMainWindow();
    ASSERT_NE(main, nullptr);
    // The first entry in parts.windows is taken to be the main window's record; its client rect is
    // set before the size message is sent.
    parts.windows.front().client = {100, 100, 640, 480};
    Platform::HostMessage size = Platform::MakeWindowMessage(Platform::HostMessageKind::Size, 0);
    size.width = 640;
    size.height = 480;
    Send(main, size);
    root = MakeRouted(nullptr, u"root", 0, 0, 640, 480, &log);
    Send(main, Platform::MakeWindowMessage(Platform::HostMessageKind::FocusGained, 0));
    main->GetRootWindow()->SetRootControl(root.Get());
    // Cleared so that tests see only the events they cause themselves.
    log.clear();
}

OSWindow* AppFixture::AddSecondWindow(RCPtr<RoutedControl>& second)
{
    second = MakeRouted(nullptr, u"second", 0, 0, 300, 200, &log);
    const int32_t index = app->CreateModelessWindow(RCPtr<LControl>(second.Get()));
    const uint32_t last = app->GetRootWindowCount() - 1;
    // The new window is expected to be the last root window.
    EXPECT_EQ(index, int32_t(last));
    OSWindow* window = app->FindOSWindow(app->GetRootWindows().GetAt(last).Get());
    // Focus moves from the main window to the new one, as the host would report it.
    Send(main, Platform::MakeWindowMessage(Platform::HostMessageKind::FocusLost, 0));
    Send(window, Platform::MakeWindowMessage(Platform::HostMessageKind::FocusGained, 0));
    log.clear();
    return window;
}

void AppFixture::Send(OSWindow* window, Platform::HostMessage message)
{
    // Overwrites the id, so messages built with window 0 reach the window passed in.
    message.windowId = window->GetId();
    window->HandleMessage(message);
}

void AppFixture::Press(OSWindow* window, int32_t x, int32_t y, uint32_t button, bool doubleClick)
{
    Send(window, Platform::MakeButtonMessage(doubleClick ? Platform::HostMessageKind::ButtonDoubleClick
                                                         : Platform::HostMessageKind::ButtonDown,
                                             0, button, {x, y}));
}

void AppFixture::Release(OSWindow* window, int32_t x, int32_t y, uint32_t button)
{
    Send(window, Platform::MakeButtonMessage(Platform::HostMessageKind::ButtonUp, 0, button, {x, y}));
}

void AppFixture::Move(OSWindow* window, int32_t x, int32_t y)
{
    Send(window, Platform::MakeMoveMessage(0, {x, y}));
}

} // namespace OrbTest
