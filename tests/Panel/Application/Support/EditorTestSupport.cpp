/*
 * Prepares the editor to run headless in a test. PrivateHome makes a temporary folder with config,
 * data, documents and runtime folders, points HOME and the XDG variables into it, and on
 * destruction restores the former values and removes the folder. DesktopParts::Make registers an
 * empty renderer for raster windows and wires the scripted parts into the application's parts;
 * each fake window's State is kept in the windows deque. MakeStartOptions combines both into start
 * options whose onRunning posts an exit request, so the start routine's loop ends by itself.
 */
#include "Panel/Application/Support/EditorTestSupport.h"

// The applications ask fontconfig for the system font; its kept memory is not counted as a leak.
#include "Platform/Graphics/Support/FontLibraryLeaks.h"

#include "OrbFramework/Notification/LNotification.h"
#include "OrbFramework/Renderer/LD3D9Renderer.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace EditorTest
{

PrivateHome::PrivateHome()
{
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    std::string pattern = std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/editor-home-XXXXXX";
    // mkdtemp replaces the trailing X's in pattern in place with the name it created.
    if (::mkdtemp(pattern.data()) == nullptr)
        ADD_FAILURE() << "no temporary folder";
    mRoot = pattern;
    std::filesystem::create_directories(Config());
    std::filesystem::create_directories(Data());
    std::filesystem::create_directories(Documents());
    std::filesystem::create_directories(Runtime());
    ::chmod(Runtime().c_str(), 0700);
    const std::map<std::string, std::string> values = {{"HOME", (mRoot / "home").string()},
                                                       {"XDG_CONFIG_HOME", Config().string()},
                                                       {"XDG_DATA_HOME", Data().string()},
                                                       {"XDG_RUNTIME_DIR", Runtime().string()}};
    for (const auto& [name, value] : values)
    {
        const char* old = std::getenv(name.c_str());
        // An unset variable is kept as nullopt, so the destructor unsets it instead of setting it
        // empty.
        mSaved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv(name.c_str(), value.c_str(), 1);
    }
}

PrivateHome::~PrivateHome()
{
    for (const auto& [name, value] : mSaved)
    {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::filesystem::remove_all(mRoot, ignored);
}

namespace
{
// Fake windows have nothing to draw into: the windows of the suite get the empty renderer.
Orb::RCPtr<Orb::LRenderer> MakeEmptyRenderer(const Orb::RectT<int32_t>&, Orb::WindowHandle)
{
    return Orb::RCPtr<Orb::LRenderer>(new Orb::LD3D9Renderer());
}
} // namespace

LApplication::Parts DesktopParts::Make(bool createEngine)
{
    Orb::LRenderer::RegisterCreator(Orb::kRendererRaster, &MakeEmptyRenderer);
    LApplication::Parts made;
    made.desktop.eventSource = &source;
    made.desktop.clock = &clock;
    made.desktop.messageBox = &messageBox;
    made.desktop.profile = &profile;
    made.desktop.makeWindow = [this](const Orb::LDesktopApplication::WindowOptions& options)
    {
        // A deque keeps each State at its address when more windows are added later.
        windows.emplace_back();
        Platform::FakeNativeWindow::State& state = windows.back();
        state.client = {options.clientRect.x, options.clientRect.y, options.clientRect.width,
                        options.clientRect.height};
        state.title = options.title;
        state.resizable = options.resizable;
        // Window ids count up from 1 across every window made through these parts.
        return std::unique_ptr<Platform::NativeWindow>(new Platform::FakeNativeWindow(nextId++, state));
    };
    const char* bin = std::getenv("ORB_TEST_BIN_DIR");
    // Empty when ORB_TEST_BIN_DIR is not set.
    made.iniLibraryFolder = Orb::WString(bin != nullptr ? bin : "");
    made.createEngine = createEngine;
    return made;
}

Orb::LFrameworkProcess::Options MakeStartOptions(DesktopParts& parts, const PrivateHome& home)
{
    Orb::LFrameworkProcess::Options options;
    options.language = 9;
    options.instanceFolder = home.Runtime().string();
    options.startupBox = &parts.messageBox;
    options.parts = parts.Make();
    options.handOverWaitMilliseconds = 2000;
    options.onRunning = [](LApplication&)
    {
        // Posts the exit request as soon as the application runs, so no scripted input is needed
        // to end the loop.
        Orb::GetApplicationNotificationCenter()->Post(
            Orb::ConstRCPtr<Orb::LNotification>(Orb::LNotification::Create(u"NID_APP_EXIT_REQ")));
    };
    return options;
}

std::string Narrow(const Orb::WString& text)
{
    return text.ToUTF8().GetData();
}

} // namespace EditorTest
