// The editor process's way in and out: read the resources, keep to one instance per user, read the
// debug switch, make and run the application object with its main window, and end with the process's
// exit code (1 after a normal run; -1 for a second instance and for any start-up failure, which shows
// the start-up error box first).
#pragma once

#include "OrbFramework/System/Splash/LSplashScreen.h"
#include "Panel/Application/LApplication.h"
#include "Platform/Window/MessageBox.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform
{
class SdlEvents;
class SdlVideo;
class SingleInstance;
} // namespace Platform

namespace Orb
{

class LFrameworkProcess
{
public:
    // What Options::afterFirstFrame does unless set otherwise: gives back the heap the start freed.
    static void DefaultAfterFirstFrame();

    struct Options
    {
        // The words after the program's name; joined by blanks they are the command line that is
        // handed over and searched for the debug switch.
        std::vector<std::string> arguments;
        // -1: the user's language from the locale.
        int32_t language = -1;
        // Where the string tables and skins come from: "::" (the embedded ones) or a folder.
        WString resourceFolder = u"::";
        // The single-instance lock's folder; empty: the user's runtime folder.
        std::string instanceFolder;
        // How long a later instance waits for the first one to take its hand-over.
        uint32_t handOverWaitMilliseconds = 3000;
        // The start-up error box; null: the desktop's.
        Platform::MessageBoxService* startupBox = nullptr;
        LApplication::Parts parts;
        // The application's start-up; null: its own (tests put other results in).
        std::function<int32_t(LApplication&)> runStartup;
        // Called once the main window shows, before the message loop (tests, benchmarks).
        std::function<void(LApplication&)> onRunning;
        // How much heap the main thread's start-up takes once the resources are read (the control
        // tree, the main window's picture and its first paint: about 10 MiB for the editor's skin):
        // that much is brought in on a thread of its own while the video starts (HeapWarmer); 0: none.
        size_t startupHeapBytes = size_t(12) << 20;
        // Run once on the main thread right after the main window's first frame is shown (and reported):
        // by default it gives back to the system the heap the start has freed, which the allocator keeps
        // otherwise (HeapWarmer::KeptFreeBytes); null: nothing.
        std::function<void()> afterFirstFrame = DefaultAfterFirstFrame;
        // The splash screen's window, made when a splash image is found; null: the program's own.
        std::function<std::unique_ptr<ISplashWindow>()> splashWindow;
    };

    explicit LFrameworkProcess(Options options);
    ~LFrameworkProcess();

    // The whole run: the process's exit code.
    int32_t Main();

    // The steps, in the order Main runs them.
    bool InitApplication();
    bool InitInstance();
    int32_t Run();
    int32_t ExitInstance() { return 1; }

    // The command line as handed over.
    const std::string& GetCommandLine() const { return mCommandLine; }
    uint16_t GetLanguage() const { return mLanguage; }

    // The string tables and the skins from a folder or from "::": 0, or the failed load's result.
    static int32_t LoadResources(LControlFactory& factory, const WString& folder, int32_t language);

    // The resource folder's "Splash.png" when it is a file; empty otherwise, always for the embedded
    // resources ("::"), which the program starts from: it shows no splash screen.
    WString GetSplashImagePath() const;
    // Shows the splash screen, its bar running to 100 in 8 seconds, when there is a splash image.
    void ShowSplash();
    // Fills the splash screen's bar, stops it and deletes it; nothing when none shows.
    void HideSplash();

private:
    // A first instance's resources, read while SDL starts: 0, or the failed load's result.
    int32_t LoadResourcesWhileTheVideoStarts();
    // Lets go of SDL's video and events as started for the resources (the application holds its own).
    void ReleaseEarlySdl();
    void ShowStartupError();
    void DeleteSplash();

    Options mOptions;
    std::string mCommandLine;
    uint16_t mLanguage = 0;
    RCPtr<LControlFactory> mFactory;
    RCPtr<LStringTable> mFrameworkStrings;
    std::unique_ptr<Platform::SingleInstance> mInstance;
    std::unique_ptr<LSplashScreen> mSplash;
    // SDL's events and video as started while the resources are read, until the application holds
    // its own.
    std::unique_ptr<Platform::SdlEvents> mEarlyEvents;
    std::unique_ptr<Platform::SdlVideo> mEarlyVideo;
    // The pipe that ORB_FIRST_FRAME_FD names, when it names one; -1 otherwise.
    int mFirstFrameReport = -1;
};

} // namespace Orb
