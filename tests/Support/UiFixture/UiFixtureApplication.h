// The framework application the UI fixture runs: the desktop application over a scripted event source,
// a manual clock, a scripted message box and an in-memory profile, whose windows are fake native
// windows that show what the raster renderer draws in an image in memory.
#pragma once

#include "OrbFramework/Application/LApplicationBase.h"
#include "Platform/Kernel/ProcessPaths.h"
#include "Platform/Graphics/MemoryPresenter.h"
#include "Platform/Window/Testing/FakeNativeWindow.h"
#include "Platform/Window/Testing/ScriptedEventSource.h"
#include "Platform/Window/Testing/ScriptedMessageBox.h"

#include <deque>
#include <memory>

namespace OrbTest
{

// A fake native window with a handle of its own, so that the renderer finds its memory presenter.
class UiFixtureNativeWindow : public Platform::FakeNativeWindow
{
public:
    UiFixtureNativeWindow(uint32_t id, State& state, int32_t width, int32_t height);
    ~UiFixtureNativeWindow() override;

    void* GetHandle() const override { return const_cast<UiFixtureNativeWindow*>(this); }
    const std::shared_ptr<Platform::MemoryPresenter>& GetPresenter() const { return mPresenter; }

private:
    std::shared_ptr<Platform::MemoryPresenter> mPresenter;
};

class UiFixtureApplication : public Orb::LApplicationBase<UiFixtureApplication>
{
public:
    // Everything the application runs on; must outlive it.
    struct Parts
    {
        Platform::ManualClock clock;
        Platform::ScriptedEventSource source{clock};
        Platform::ScriptedMessageBox messageBox;
        Platform::Profile profile{""};
        // One state per native window made, in order.
        std::deque<Platform::FakeNativeWindow::State> states;
        uint32_t nextId = 1;
        Orb::RectI mainClient{100, 100, 640, 480};
    };

    UiFixtureApplication(Parts& parts, const Orb::RCPtr<Orb::LControlFactory>& factory);

    Orb::WString GetCompanyName() override { return u"Corvane"; }
    Orb::WString GetProductName() override { return u"UiFixture"; }
    Orb::WString GetVersion() override { return u"1.0"; }
    Orb::WString GetSettingsVersion() override { return u"1_0_0"; }
    Orb::WString GetApplicationName() override { return u"UiFixture"; }
    Orb::WString GetRootControlName() override { return u"mainControl"; }
    uint16_t GetLanguageId() override { return 9; }
    Orb::LIniFileManager* GetApplicationIniFileManager() override { return nullptr; }
    int32_t GetSettingsFile(int32_t) override { return 0; }
    Orb::RectI GetInitialMainWindowRect() override { return mParts.mainClient; }
    // Folder 0 is the executable's, as in the editor; the others are the desktop's.
    Orb::WString GetFolder(int32_t folderId) override
    {
        return folderId == 0 ? Orb::WString(Platform::GetExecutableFolder().c_str())
                             : Orb::LDesktopApplication::GetFolder(folderId);
    }

private:
    Parts& mParts;
};

} // namespace OrbTest
