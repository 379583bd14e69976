#include "Panel/Application/StartRoutine.h"

#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"
#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"
#include "OrbFramework/System/Debug/DebugConsoleSwitch.h"
#include "OrbFramework/System/Debug/DebugOutput.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"
#include "OrbFramework/Utilities/Storage/File.h"
#include "OrbFramework/objectbase/Exception.h"
#include "Panel/Application/Version.h"
#include "Platform/Graphics/SystemFont.h"
#include "Platform/Kernel/HeapWarmer.h"
#include "Platform/Kernel/InheritedPipe.h"
#include "Platform/Kernel/SingleInstance.h"
#include "Platform/Kernel/ThreadLocaleScope.h"
#include "Platform/Kernel/UserLocale.h"
#include "Platform/Window/Sdl/SdlEvents.h"
#include "Platform/Window/Sdl/SdlMessageBox.h"
#include "Platform/Window/Sdl/SdlVideo.h"

#include <cstdlib>
#include <exception>
#include <future>
#include <ostream>
#include <unistd.h>
#include <utility>

namespace Orb
{

namespace
{
const char16_t kMainWindowClass[] = u"TavikRededazePresetEditorMainWindowClass";

// Start-up results that end the run quietly, without a window and without a box.
bool IsQuietFailure(int32_t result)
{
    switch (uint32_t(result))
    {
    case 0x8000A000:
    case 0x8000A001:
    case 0x8000A002:
    case 0x8000A003:
    case 0x8000A010:
    case 0x8000A020:
        return true;
    default:
        return false;
    }
}

std::string JoinArguments(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const std::string& argument : arguments)
        text += (text.empty() ? "" : " ") + argument;
    return text;
}

// The application starts SDL's video itself unless services stand in for all of it (as the
// application base decides).
bool StartsOwnVideo(const LDesktopApplication::Services& services)
{
    return !services.eventSource || !services.makeWindow || !services.messageBox;
}

void ReportFailure(const char* where, const std::exception* error)
{
    DebugOutput::Get().GetNarrowStream() << "Start-up failed in " << where << ": "
                                         << (error ? error->what() : "an unknown exception") << std::endl;
}
} // namespace

LFrameworkProcess::LFrameworkProcess(Options options)
    : mOptions(std::move(options)), mCommandLine(JoinArguments(mOptions.arguments))
{
}

LFrameworkProcess::~LFrameworkProcess() = default;

int32_t LFrameworkProcess::LoadResources(LControlFactory& factory, const WString& folder, int32_t language)
{
    const bool embedded = folder == WString(u"::");
    const WString base = embedded ? folder : folder + WString(u"/");
    factory.SetResourceFolderPrefix(base);
    const int32_t result = embedded
                               ? factory.LoadStringTables(base + WString(u"APP_STRINGS"),
                                                          base + WString(u"FRAMEWORK_STRINGS"), language)
                               : factory.LoadStringTables(base + WString(u"StringTables.xml"),
                                                          base + WString(u"FrameworkStrings.xml"), language);
    if (result < 0)
        return result;
    return factory.LoadSkins(base + WString(embedded ? u"APP_SKINS" : u"Skins.xml"));
}

WString LFrameworkProcess::GetSplashImagePath() const
{
    // An embedded resource is never a file, whatever a folder of the same name might hold.
    if (mOptions.resourceFolder.Left(2) == WString(u"::"))
        return WString();
    const WString path = mOptions.resourceFolder + WString(u"/Splash.png");
    return File::Exists(path) ? path : WString();
}

void LFrameworkProcess::ShowSplash()
{
    const WString path = GetSplashImagePath();
    if (path.IsEmpty())
        return;
    const RCPtr<LBitmap> image(new LBitmap(path, WString()));
    if (mSplash)
        return;
    mSplash = std::make_unique<LSplashScreen>(mOptions.splashWindow ? mOptions.splashWindow() : nullptr);
    mSplash->SetImage(image);
    mSplash->Start();
    mSplash->AnimateProgress(0, 100, 8);
}

void LFrameworkProcess::HideSplash()
{
    if (mSplash)
        mSplash->SetProgress(100);
    DeleteSplash();
}

void LFrameworkProcess::DeleteSplash()
{
    if (!mSplash)
        return;
    mSplash->Stop();
    mSplash.reset();
}

void LFrameworkProcess::ShowStartupError()
{
    WString text(u"The application encountered problems during startup and will now close.");
    WString caption(u"Error");
    if (mFrameworkStrings)
    {
        mFrameworkStrings->GetString(u"STARTUP_ERROR", text);
        mFrameworkStrings->GetString(u"STARTUP_ERROR_CAPTION", caption);
    }
    Platform::MessageBoxRequest request;
    request.text = text.ToUTF8().GetData();
    request.caption = caption.ToUTF8().GetData();
    request.style = Platform::MessageBoxStyle::IconError;
    if (mOptions.startupBox)
        mOptions.startupBox->Show(request);
    else
        Platform::SdlMessageBox().Show(request);
}

bool LFrameworkProcess::InitApplication()
{
    try
    {
        ShowSplash();
        mFactory = RCPtr<LControlFactory>(new LControlFactory(Version().GetProductName()));
        mInstance = std::make_unique<Platform::SingleInstance>(
            (WString(kMainWindowClass) + WString(u"Prevent")).ToUTF8().GetData(), mOptions.instanceFolder);
        const int32_t loaded = mInstance->IsFirst() && StartsOwnVideo(mOptions.parts.desktop)
                                   ? LoadResourcesWhileTheVideoStarts()
                                   : LoadResources(*mFactory, mOptions.resourceFolder, mLanguage);
        if (loaded < 0)
            ORB_THROW_FAILED_RESULT(loaded);
        mFrameworkStrings = mFactory->GetFrameworkStringTable();
        SetMainWindowClassName(kMainWindowClass);
        if (mInstance->IsFirst())
            return true;
        // The first instance raises its window even for an empty command line; while it is still
        // starting, this one waits for it rather than running as a second editor. A command line
        // longer than a hand-over takes is not passed on (cut, it could name another file).
        std::string handed = mCommandLine;
        if (handed.size() > Platform::SingleInstance::MaximumHandOverBytes)
        {
            DebugOutput::Get().GetNarrowStream()
                << "The command line (" << handed.size()
                << " bytes) is longer than the running editor takes ("
                << Platform::SingleInstance::MaximumHandOverBytes
                << " bytes): its window comes to the front without it." << std::endl;
            handed.clear();
        }
        if (mInstance->HandOver(handed, mOptions.handOverWaitMilliseconds))
            return false;
        if (mInstance->IsFirst())
            return true;
        DebugOutput::Get().GetNarrowStream()
            << "Another instance of the editor runs but did not answer; this one ends." << std::endl;
        return false;
    }
    catch (const std::exception& error)
    {
        ReportFailure("the resources", &error);
    }
    catch (...)
    {
        ReportFailure("the resources", nullptr);
    }
    // A start that fails here holds neither the lock nor the video while its box shows.
    mInstance.reset();
    ReleaseEarlySdl();
    HideSplash();
    ShowStartupError();
    return false;
}

int32_t LFrameworkProcess::LoadResourcesWhileTheVideoStarts()
{
    // SDL's events start first, here: on a machine without a session bus it forks a child to launch
    // one, which must not meet a thread of ours halfway through an allocation. Then the resources
    // and fontconfig's configuration are read on threads of their own while this thread starts
    // SDL's video (the display connection and its input method, which belong to this thread); both
    // are kept until the application has started its own. SDL sets the global locale and puts it
    // back meanwhile: the two threads read numbers on a "C" locale of their own, as this thread did
    // before the video started, and leave the text engine (which reads the global one) alone.
    mEarlyEvents = std::make_unique<Platform::SdlEvents>();
    // The heap this thread fills once the resources are in is brought in meanwhile, after the fork
    // (which would have every page written before it faulted again): its pages' first writes,
    // thousands of faults, are then off the way to the first frame.
    Platform::HeapWarmer heap(mOptions.startupHeapBytes);
    std::future<int32_t> loading =
        std::async(std::launch::async,
                   [this]
                   {
                       const Platform::ThreadLocaleScope locale;
                       return LoadResources(*mFactory, mOptions.resourceFolder, mLanguage);
                   });
    std::future<bool> fonts = std::async(std::launch::async,
                                         []
                                         {
                                             const Platform::ThreadLocaleScope locale;
                                             return Platform::PrepareFontConfiguration();
                                         });
    mEarlyVideo = std::make_unique<Platform::SdlVideo>();
    fonts.wait();
    return loading.get();
}

void LFrameworkProcess::DefaultAfterFirstFrame()
{
    // The start frees most of what it took (the documents read, the resources' text, the first paint's
    // buffers); the allocator would keep that under the warmer's setting for the rest of the run.
    Platform::HeapWarmer::GiveBackFreeMemory();
}

void LFrameworkProcess::ReleaseEarlySdl()
{
    mEarlyVideo.reset();
    mEarlyEvents.reset();
}

bool LFrameworkProcess::InitInstance()
{
    ApplyDebugConsoleSwitch(ParseDebugConsoleSwitch(mCommandLine), DebugOutput::Get());
    return true;
}

int32_t LFrameworkProcess::Run()
{
    RCPtr<LApplication> app(new LApplication(mFactory, mFrameworkStrings, NString(mCommandLine.c_str()),
                                             mLanguage, mOptions.parts));
    ReleaseEarlySdl();
    // Whatever leaves the run, the application's shut-down and the listener's end come first.
    struct Closing
    {
        LApplication& app;
        Platform::SingleInstance* instance;
        bool started = false;
        ~Closing()
        {
            if (instance)
                instance->StopListening();
            if (started)
                app.RunApplicationShutdown();
        }
    } closing{*app, mInstance.get()};

    const WString commandLine(mCommandLine.c_str());
    app->HandleStartupCommandLine(commandLine);
    const int32_t started = mOptions.runStartup ? mOptions.runStartup(*app) : app->RunApplicationStartup();
    closing.started = true;
    if (started < 0)
    {
        if (IsQuietFailure(started))
        {
            HideSplash();
            return 1;
        }
        ORB_THROW_FAILED_RESULT(started);
    }
    app->HandleStartedCommandLine(commandLine);
    const int32_t window = app->CreateMainWindow(app->GetRendererType());
    if (window < 0)
        ORB_THROW_FAILED_RESULT(window);
    OSWindow* main = app->GetMainWindow();
    const int32_t root = main ? main->GetRootWindow()->CreateRootControl(app->GetRootControlName()) : E_FAIL;
    if (root < 0)
        ORB_THROW_FAILED_RESULT(root);
    main->Show(kShow);
    HideSplash();
    if (mInstance)
        mInstance->Listen([raw = app.Get()](std::string text) { raw->QueueHandOver(std::move(text)); });
    // The first-frame report (taken at the start of Main) gets one byte once the main window's first
    // frame is shown, then is closed: it is the inherited pipe, never a descriptor of the program's own.
    // What comes after the first frame follows the report, so that it never delays it.
    if (mFirstFrameReport >= 0 || mOptions.afterFirstFrame)
        app->SetFirstFrameAction(
            [descriptor = std::exchange(mFirstFrameReport, -1), after = mOptions.afterFirstFrame]
            {
                if (descriptor >= 0)
                {
                    [[maybe_unused]] const ssize_t written = ::write(descriptor, "1", 1);
                    ::close(descriptor);
                }
                if (after)
                    after();
            });
    if (mOptions.onRunning)
        mOptions.onRunning(*app);
    app->Run();
    return 1;
}

int32_t LFrameworkProcess::Main()
{
    // Before anything of the program's own is opened, so that the number can name only what the
    // starting program handed down.
    mFirstFrameReport = Platform::TakeInheritedPipe("ORB_FIRST_FRAME_FD");
    mLanguage = uint16_t(mOptions.language == -1 ? Platform::GetUserLanguageId() : mOptions.language);
    int32_t result = -1;
    if (InitApplication())
    {
        // Every failure after the resources are read ends the same way as one before: the start-up
        // box, then -1.
        try
        {
            result = InitInstance() ? Run() : ExitInstance();
        }
        catch (const std::exception& error)
        {
            ReportFailure("the run", &error);
            HideSplash();
            ShowStartupError();
            result = -1;
        }
        catch (...)
        {
            ReportFailure("the run", nullptr);
            HideSplash();
            ShowStartupError();
            result = -1;
        }
    }
    DeleteSplash();
    ReleaseEarlySdl();
    mFrameworkStrings.Reset();
    mFactory.Reset();
    if (mFirstFrameReport >= 0)
        ::close(std::exchange(mFirstFrameReport, -1));
    return result;
}

} // namespace Orb
