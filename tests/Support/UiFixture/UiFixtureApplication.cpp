/*
 * Builds the fixture's application on the parts the test owns. The desktop application's services
 * point at the parts' scripted event source, manual clock, message box and profile. Each window
 * the application asks for becomes a fake native window with an in-memory presenter the size of
 * its client rectangle. That presenter is registered under the window's own address, which is what
 * GetHandle returns, so the renderer can find the memory it draws into.
 */
#include "Support/UiFixture/UiFixtureApplication.h"

#include "Platform/Graphics/SurfacePresenter.h"

#include <algorithm>

namespace OrbTest
{

UiFixtureNativeWindow::UiFixtureNativeWindow(uint32_t id, State& state, int32_t width, int32_t height)
    : FakeNativeWindow(id, state), mPresenter(std::make_shared<Platform::MemoryPresenter>(width, height))
{
    // The key is this window's address; the destructor registers null under the same key to undo
    // it.
    Platform::RegisterPresenter(this, mPresenter);
}

UiFixtureNativeWindow::~UiFixtureNativeWindow()
{
    Platform::RegisterPresenter(this, nullptr);
}

namespace
{
Orb::LDesktopApplication::Services MakeServices(UiFixtureApplication::Parts& parts)
{
    Orb::LDesktopApplication::Services services;
    services.eventSource = &parts.source;
    services.clock = &parts.clock;
    services.messageBox = &parts.messageBox;
    services.profile = &parts.profile;
    services.makeWindow = [&parts](const Orb::LDesktopApplication::WindowOptions& options)
    {
        // The new window is handed a reference to its state, and adding at the end of a deque does
        // not move the states already in it.
        parts.states.emplace_back();
        Platform::FakeNativeWindow::State& state = parts.states.back();
        state.client = {options.clientRect.x, options.clientRect.y, options.clientRect.width,
                        options.clientRect.height};
        state.title = options.title;
        // The pointer starts outside every control.
        state.pointerOver = false;
        // Ids count up from 1, one per window made, e.g. the main window gets 1 and a later modal
        // window 2.
        return std::unique_ptr<Platform::NativeWindow>(new UiFixtureNativeWindow(
            parts.nextId++, state, options.clientRect.width, options.clientRect.height));
    };
    return services;
}
} // namespace

UiFixtureApplication::UiFixtureApplication(Parts& parts, const Orb::RCPtr<Orb::LControlFactory>& factory)
    : Orb::LApplicationBase<UiFixtureApplication>(factory, factory->GetFrameworkStringTable(),
                                                  Orb::NString("uifixture"), MakeServices(parts)),
      mParts(parts)
{
}

} // namespace OrbTest
