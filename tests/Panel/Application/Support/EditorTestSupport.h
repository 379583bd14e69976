// The editor without a display: a private home with its XDG folders, and the desktop parts (scripted
// event source on a manual clock, scripted message box, fake native windows, in-memory profile) that
// the application object and the start routine take in place of the real ones.
#pragma once

#include "Panel/Application/LApplication.h"
#include "Panel/Application/StartRoutine.h"
#include "Platform/Window/Testing/FakeNativeWindow.h"
#include "Platform/Window/Testing/ScriptedEventSource.h"
#include "Platform/Window/Testing/ScriptedMessageBox.h"

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace EditorTest
{

// HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR point into a new temporary folder for the
// object's life; the earlier values come back afterwards.
class PrivateHome
{
public:
    PrivateHome();
    ~PrivateHome();
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    const std::filesystem::path& Root() const { return mRoot; }
    std::filesystem::path Config() const { return mRoot / "config"; }
    std::filesystem::path Data() const { return mRoot / "data"; }
    std::filesystem::path Runtime() const { return mRoot / "runtime"; }
    std::filesystem::path Documents() const { return mRoot / "home" / "Documents"; }

private:
    std::filesystem::path mRoot;
    std::map<std::string, std::optional<std::string>> mSaved;
};

// Parts must outlive every application made with them.
struct DesktopParts
{
    Platform::ManualClock clock;
    Platform::ScriptedEventSource source{clock};
    Platform::ScriptedMessageBox messageBox;
    Platform::Profile profile{""};
    std::deque<Platform::FakeNativeWindow::State> windows;
    uint32_t nextId = 1;

    // Application parts over these, without engine unless asked; the settings library from beside
    // the tests.
    LApplication::Parts Make(bool createEngine = false);
};

// The start routine over the parts, its lock in the private home's runtime folder, ending its loop by
// an exit request once the main window shows (or as the given action says).
Orb::LFrameworkProcess::Options MakeStartOptions(DesktopParts& parts, const PrivateHome& home);

std::string Narrow(const Orb::WString& text);

} // namespace EditorTest
