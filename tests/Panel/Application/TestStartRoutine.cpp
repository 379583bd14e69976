#include "Panel/Application/StartRoutine.h"

#include "OrbFramework/Application/FrameworkApp.h"
#include "OrbFramework/Application/LRootWindow.h"
#include "OrbFramework/Application/OSWindow.h"
#include "OrbFramework/Renderer/LD3D9Renderer.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/UI/PresetEditorCommon/LParamEditPanel.h"
#include "OrbFramework/Notification/LNotification.h"
#include "OrbFramework/System/Debug/DebugOutput.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "Panel/Application/Support/EditorTestSupport.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"
#include "Platform/Graphics/PngDecoder.h"
#include "Support/BoundedWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <sstream>
#include <vector>

#include <ios>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <fstream>
#include <thread>

using namespace Orb;
using EditorTest::Narrow;

namespace
{
const char kStartupError[] = "The application encountered problems during startup and will now close.";

class StartRoutineTest : public ::testing::Test
{
protected:
    // A folder of resources: the editor's string tables and a skin document as given.
    std::string WriteResources(const std::string& skin, bool withFrameworkTable = true)
    {
        const std::filesystem::path folder = home.Root() / "resources";
        std::filesystem::create_directories(folder);
        const std::filesystem::path source = std::filesystem::path(ORB_TEST_DATA_DIR) / "../Panel/Resources";
        std::filesystem::copy_file(source / "AppStrings.xml", folder / "StringTables.xml",
                                   std::filesystem::copy_options::overwrite_existing);
        if (withFrameworkTable)
            std::filesystem::copy_file(source / "FrameworkStrings.xml", folder / "FrameworkStrings.xml",
                                       std::filesystem::copy_options::overwrite_existing);
        else
            std::ofstream(folder / "FrameworkStrings.xml")
                << "<?xml version=\"1.0\" encoding=\"utf-8\"?><Orb_StringTable_Definitions/>";
        std::ofstream(folder / "Skins.xml") << skin;
        return folder.string();
    }

    EditorTest::PrivateHome home;
    EditorTest::DesktopParts parts;
};

const char kSkinWithoutMainControl[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Orb_Skin_Definitions><Application Name="PresetEditor"/>
<Skins><Skin Name="Default"><SubControl Class="PresetEditor.MainControl" Name="otherControl" XSizeAbs="10" YSizeAbs="10"/></Skin></Skins>
</Orb_Skin_Definitions>)";

const char kSkinWithUnmadeMainControl[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Orb_Skin_Definitions><Application Name="PresetEditor"/>
<Skins><Skin Name="Default"><SubControl Class="PresetEditor.NoSuchClass" Name="mainControl" XSizeAbs="10" YSizeAbs="10"/></Skin></Skins>
</Orb_Skin_Definitions>)";

// What the splash screen's window was asked to do, from the splash thread.
struct SplashLog
{
    std::mutex mutex;
    int32_t openedWidth = 0;
    int32_t openedHeight = 0;
    std::vector<int32_t> positions;
    bool closed = false;
    // Called on the splash thread as the window closes.
    std::function<void()> onClose;

    bool Saw(int32_t position)
    {
        std::lock_guard lock(mutex);
        return std::find(positions.begin(), positions.end(), position) != positions.end();
    }
};

class LoggedSplashWindow : public ISplashWindow
{
public:
    explicit LoggedSplashWindow(SplashLog& log) : mLog(log) {}
    bool Open(const LBitmap& image) override
    {
        std::lock_guard lock(mLog.mutex);
        mLog.openedWidth = image.GetWidth();
        mLog.openedHeight = image.GetHeight();
        return true;
    }
    void ShowProgress(int32_t position) override
    {
        std::lock_guard lock(mLog.mutex);
        mLog.positions.push_back(position);
    }
    void Close() override
    {
        std::lock_guard lock(mLog.mutex);
        mLog.closed = true;
        if (mLog.onClose)
            mLog.onClose();
    }

private:
    SplashLog& mLog;
};

} // namespace

// A normal run: the main window shows the main control with its label as title, and the exit request
// ends the run with 1.
TEST_F(StartRoutineTest, NormalRunEndsWithOne)
{
    LFrameworkProcess::Options options = EditorTest::MakeStartOptions(parts, home);
    std::string title;
    options.onRunning = [&, next = options.onRunning](LApplication& app)
    {
        EXPECT_EQ(GetApplication(), &app);
        EXPECT_TRUE(app.GetMainWindow()->GetRootWindow()->GetRootControl());
        next(app);
    };
    EXPECT_EQ(LFrameworkProcess(std::move(options)).Main(), 1);
    ASSERT_EQ(parts.windows.size(), 1u);
    EXPECT_EQ(parts.windows.front().title, "Tavik Rededaze Program Editor");
    EXPECT_EQ(parts.windows.front().client.width, 1200);
    EXPECT_EQ(parts.windows.front().client.height, 750);
    EXPECT_TRUE(parts.messageBox.GetRequests().empty());
    EXPECT_EQ(GetApplication(), nullptr);
}

// Every failure of the start, before the application exists or inside its run, shows the start-up box
// and ends with -1; the box takes its texts from the framework table, else the built-in English ones.
TEST_F(StartRoutineTest, StartupFailuresShowTheBoxAndEndWithMinusOne)
{
    const struct
    {
        const char* what;
        bool missingFolder;
        bool withFrameworkTable;
        const char* skin;
    } cases[] = {
        {"no resources at all", true, true, kSkinWithoutMainControl},
        {"no main control in the skin, framework texts present", false, true, kSkinWithoutMainControl},
        {"no main control in the skin, framework texts missing", false, false, kSkinWithoutMainControl},
        {"a main control of a class that cannot be made", false, true, kSkinWithUnmadeMainControl},
    };
    for (const auto& c : cases)
    {
        EditorTest::DesktopParts fresh;
        LFrameworkProcess::Options options = EditorTest::MakeStartOptions(fresh, home);
        options.resourceFolder = c.missingFolder
                                     ? WString(u"/no/such/folder")
                                     : WString(WriteResources(c.skin, c.withFrameworkTable).c_str());
        EXPECT_EQ(LFrameworkProcess(std::move(options)).Main(), -1) << c.what;
        ASSERT_EQ(fresh.messageBox.GetRequests().size(), 1u) << c.what;
        const Platform::MessageBoxRequest& box = fresh.messageBox.GetRequests().front();
        EXPECT_EQ(box.text, kStartupError) << c.what;
        EXPECT_EQ(box.caption, "Error") << c.what;
        EXPECT_EQ(box.style, Platform::MessageBoxStyle::IconError) << c.what;
        EXPECT_EQ(GetApplication(), nullptr) << c.what;
    }
}

// The start-up results that end the run quietly give 1 with no window and no box; any other failure
// is a failed start.
TEST_F(StartRoutineTest, QuietStartupFailuresEndWithOneWithoutAWindow)
{
    const struct
    {
        uint32_t result;
        int32_t exitCode;
    } cases[] = {
        {0x8000A000, 1}, {0x8000A001, 1},  {0x8000A002, 1},  {0x8000A003, 1},  {0x8000A010, 1},
        {0x8000A020, 1}, {0x8000A004, -1}, {0x8000A030, -1}, {0x80004005, -1},
    };
    for (const auto& c : cases)
    {
        EditorTest::DesktopParts fresh;
        LFrameworkProcess::Options options = EditorTest::MakeStartOptions(fresh, home);
        options.runStartup = [&c](LApplication&) { return int32_t(c.result); };
        EXPECT_EQ(LFrameworkProcess(std::move(options)).Main(), c.exitCode) << std::hex << c.result;
        EXPECT_TRUE(fresh.windows.empty()) << std::hex << c.result;
        EXPECT_EQ(fresh.messageBox.GetRequests().size(), c.exitCode == 1 ? 0u : 1u) << std::hex << c.result;
        EXPECT_EQ(GetApplication(), nullptr);
    }
}

// A second editor started while the first runs hands its command line over and ends with -1; the first
// raises its window and passes the text on. A command line too long to hand over still brings the
// first window forward.
TEST_F(StartRoutineTest, SecondInstanceHandsOverAndEndsWithMinusOne)
{
    const struct
    {
        const char* what;
        std::vector<std::string> arguments;
    } cases[] = {
        {"a file and a switch", {"program.tvk", "-x"}},
        {"an argument longer than a hand-over", {std::string(40 * 1024, 'x') + ".tvk"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EditorTest::DesktopParts firstParts;
        LFrameworkProcess::Options options = EditorTest::MakeStartOptions(firstParts, home);
        int32_t secondResult = 0;
        EditorTest::DesktopParts secondParts;
        options.onRunning = [&](LApplication&)
        {
            // While the first runs: the second process's whole run, then let the first go on until it
            // has served the hand-over, and ask it to end.
            firstParts.source.CallAt(
                10,
                [&]
                {
                    LFrameworkProcess::Options second = EditorTest::MakeStartOptions(secondParts, home);
                    second.arguments = c.arguments;
                    std::thread run([&] { secondResult = LFrameworkProcess(std::move(second)).Main(); });
                    run.join();
                });
            firstParts.source.CallAt(200,
                                     [&]
                                     {
                                         GetApplicationNotificationCenter()->Post(ConstRCPtr<LNotification>(
                                             LNotification::Create(u"NID_APP_EXIT_REQ")));
                                     });
        };
        EXPECT_EQ(LFrameworkProcess(std::move(options)).Main(), 1);
        EXPECT_EQ(secondResult, -1);
        EXPECT_TRUE(secondParts.windows.empty());
        EXPECT_TRUE(secondParts.messageBox.GetRequests().empty());
        ASSERT_EQ(firstParts.windows.size(), 1u);
        EXPECT_GE(firstParts.windows.front().raises, 1);
    }
}

// ORB_FIRST_FRAME_FD gets its byte once the main window shows only when it names a pipe handed down; a
// number that names a descriptor of the program's own (its single-instance lock, its display
// connection) is left open and untouched.
TEST_F(StartRoutineTest, TheFirstFrameIsReportedOnlyToAnInheritedPipe)
{
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(ends), 0);
    const std::filesystem::path ownPath = home.Root() / "own descriptor";
    const int own = ::open(ownPath.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(own, 0);
    for (const int descriptor : {ends[1], own})
    {
        const bool pipe = descriptor == ends[1];
        SCOPED_TRACE(pipe ? "a pipe" : "a file of the program's own");
        ::setenv("ORB_FIRST_FRAME_FD", std::to_string(descriptor).c_str(), 1);
        EditorTest::DesktopParts fresh;
        EXPECT_EQ(LFrameworkProcess(EditorTest::MakeStartOptions(fresh, home)).Main(), 1);
        EXPECT_EQ(std::getenv("ORB_FIRST_FRAME_FD"), nullptr);
        if (pipe)
        {
            // The report, then the end: the pipe was closed after it.
            char bytes[2] = {0, 0};
            EXPECT_EQ(::read(ends[0], bytes, 2), 1);
            EXPECT_EQ(bytes[0], '1');
            EXPECT_EQ(::read(ends[0], bytes, 2), 0);
        }
        else
        {
            EXPECT_NE(::fcntl(own, F_GETFD), -1) << "the program closed its own descriptor";
            EXPECT_EQ(std::filesystem::file_size(ownPath), 0u);
        }
    }
    ::close(ends[0]);
    ::close(own);
}

namespace
{
// What each frame of the main window showed when it was drawn: whether every parameter panel held the
// value the engine holds for it, and whether the first-frame report had been written by then.
struct FrameRecord
{
    bool programShown = false;
    int panels = 0;
    bool reportWritten = false;
};
std::vector<FrameRecord>* gFrames = nullptr;
int gReportEnd = -1;

void ComparePanels(LControl& control, LRootModuleEngine& engine, FrameRecord& frame)
{
    auto* panel = dynamic_cast<LParamEditPanel*>(&control);
    if (auto* module = dynamic_cast<LParameterizedModule*>(&control); panel != nullptr && module != nullptr)
    {
        ++frame.panels;
        Array<ParamValue> values;
        engine.GetParamValues(ParamRange{module->GetFirstParamID(), 1}, values, -1);
        uint32_t length = 0;
        const uint8_t* data = values.GetCount() == 1 ? values.GetAt(0).value.GetData(length) : nullptr;
        if (data == nullptr || ParamBytes(data, data + length) != panel->GetKeptValue())
            frame.programShown = false;
    }
    for (uint32_t i = 0; i < control.GetChildCount(); ++i)
        if (const RCPtr<LControl>& child = control.GetChildren().GetAt(i))
            ComparePanels(*child, engine, frame);
}

// The empty renderer, looking at the controls each time a frame of the main window begins.
class FrameWatchingRenderer : public LD3D9Renderer
{
public:
    int32_t RenderStart(const RCPtr<LRenderContextInfo>& context) override
    {
        auto* app = dynamic_cast<LApplication*>(GetApplication());
        OSWindow* main = app != nullptr ? app->GetMainWindow() : nullptr;
        const RCPtr<LControl> root =
            main != nullptr ? main->GetRootWindow()->GetRootControl() : RCPtr<LControl>();
        if (gFrames != nullptr && root && app->GetEngine())
        {
            FrameRecord frame;
            frame.programShown = true;
            ComparePanels(*root, *app->GetEngine(), frame);
            pollfd report{gReportEnd, POLLIN, 0};
            frame.reportWritten = ::poll(&report, 1, 0) == 1;
            gFrames->push_back(frame);
        }
        return LD3D9Renderer::RenderStart(context);
    }
};

RCPtr<LRenderer> MakeFrameWatchingRenderer(const RectT<int32_t>&, WindowHandle)
{
    return RCPtr<LRenderer>(new FrameWatchingRenderer());
}
} // namespace

// The first frame of the main window already shows the program the engine holds at start-up (no frame
// of placeholder values comes first), and the first-frame report is written only after it.
TEST_F(StartRoutineTest, TheFirstFrameShowsTheProgramAndIsReportedAfterIt)
{
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(ends), 0);
    ::setenv("ORB_FIRST_FRAME_FD", std::to_string(ends[1]).c_str(), 1);
    std::vector<FrameRecord> frames;
    gFrames = &frames;
    gReportEnd = ends[0];
    EditorTest::DesktopParts fresh;
    LFrameworkProcess::Options options = EditorTest::MakeStartOptions(fresh, home);
    options.parts = fresh.Make(true);
    LRenderer::RegisterCreator(kRendererRaster, &MakeFrameWatchingRenderer);
    EXPECT_EQ(LFrameworkProcess(std::move(options)).Main(), 1);
    LRenderer::RegisterCreator(kRendererRaster, nullptr);
    gFrames = nullptr;
    ASSERT_FALSE(frames.empty()) << "the main window drew no frame";
    EXPECT_EQ(frames.front().panels, 27) << "the main window's parameter panels";
    EXPECT_TRUE(frames.front().programShown) << "the first frame showed placeholders, not the program";
    EXPECT_FALSE(frames.front().reportWritten) << "the first frame was reported before it was drawn";
    char byte = 0;
    EXPECT_EQ(::read(ends[0], &byte, 1), 1) << "no first-frame report";
    ::close(ends[0]);
}

// What follows the first frame runs once, once the main window's first frame is drawn and, when a report
// is asked for, after the report: with a report pipe and without one (the start's freed heap goes back
// to the system whether or not anybody waits for the first frame). By default it is that giving back.
TEST_F(StartRoutineTest, WhatFollowsTheFirstFrameRunsOnceAfterItWithOrWithoutAReport)
{
    const LFrameworkProcess::Options defaults;
    const auto* const byDefault = defaults.afterFirstFrame.target<void (*)()>();
    ASSERT_NE(byDefault, nullptr) << "nothing follows the first frame by default";
    EXPECT_EQ(*byDefault, &LFrameworkProcess::DefaultAfterFirstFrame);
    for (const bool reported : {true, false})
    {
        SCOPED_TRACE(reported ? "with a report pipe" : "without a report pipe");
        int ends[2] = {-1, -1};
        ASSERT_EQ(::pipe(ends), 0);
        if (reported)
            ::setenv("ORB_FIRST_FRAME_FD", std::to_string(ends[1]).c_str(), 1);
        else
            ::unsetenv("ORB_FIRST_FRAME_FD");
        std::vector<FrameRecord> frames;
        gFrames = &frames;
        gReportEnd = ends[0];
        EditorTest::DesktopParts fresh;
        LFrameworkProcess::Options options = EditorTest::MakeStartOptions(fresh, home);
        options.parts = fresh.Make(true);
        struct Call
        {
            size_t framesDrawn;
            bool reportWritten;
        };
        std::vector<Call> calls;
        options.afterFirstFrame = [&]
        {
            pollfd report{ends[0], POLLIN, 0};
            calls.push_back({frames.size(), ::poll(&report, 1, 0) == 1});
        };
        LRenderer::RegisterCreator(kRendererRaster, &MakeFrameWatchingRenderer);
        EXPECT_EQ(LFrameworkProcess(std::move(options)).Main(), 1);
        LRenderer::RegisterCreator(kRendererRaster, nullptr);
        gFrames = nullptr;
        ::close(ends[0]);
        if (!reported)
            ::close(ends[1]);
        ASSERT_EQ(calls.size(), 1u) << "what follows the first frame ran other than once";
        EXPECT_GE(calls.front().framesDrawn, 1u) << "it ran before the first frame was drawn";
        EXPECT_EQ(calls.front().reportWritten, reported) << "it ran before the first frame was reported";
    }
}

// The debug switch is read from the command line in any letter case; the port must be a number from 1
// to 65535 of at least two characters, else nothing changes.
TEST_F(StartRoutineTest, DebugSwitchSelectsTheDatagramTarget)
{
    DebugOutput& output = DebugOutput::Get();
    const struct
    {
        const char* argument;
        int32_t port;
        const char* host;
    } cases[] = {
        {"-debug_console:9000:localhost", 9000, "LOCALHOST"},
        {"-DEBUG_CONSOLE:7", 9000, "LOCALHOST"},
        {"-DEBUG_CONSOLE:99999", 9000, "LOCALHOST"},
        {"-Debug_Console:7000:", 7000, "LOCALHOST"},
    };
    for (const auto& c : cases)
    {
        EditorTest::DesktopParts fresh;
        LFrameworkProcess::Options options = EditorTest::MakeStartOptions(fresh, home);
        options.arguments = {"first", c.argument};
        EXPECT_EQ(LFrameworkProcess(std::move(options)).Main(), 1) << c.argument;
        EXPECT_EQ(output.GetLogPort(), c.port) << c.argument;
        EXPECT_EQ(output.GetLogHost(), c.host) << c.argument;
    }
    // Back to the debugger output for the rest of the suite.
    output.SetUdpTarget(nullptr, -1);
}

// A "Splash.png" beside the resources shows the splash screen from the start on, its bar running while
// the application starts, until the main window shows, the start ends quietly or the start-up box is
// about to show. The embedded resources, which the program starts from, name no file: no splash.
TEST_F(StartRoutineTest, ASplashImageBesideTheResourcesShowsTheSplashWhileTheEditorStarts)
{
    enum Start
    {
        kRuns,
        kEndsQuietly,
        kFails
    };
    const struct
    {
        const char* what;
        bool embedded;
        bool splashIsFolder;
        Start start;
        bool splash;
        int32_t exitCode;
    } cases[] = {
        {"the embedded resources", true, false, kRuns, false, 1},
        {"a folder with a splash image", false, false, kRuns, true, 1},
        {"a folder whose Splash.png is a folder", false, true, kRuns, false, 1},
        {"a splash image and a start that ends quietly", false, false, kEndsQuietly, true, 1},
        {"a splash image and resources that cannot be read", false, false, kFails, true, -1},
    };
    const std::filesystem::path skins = std::filesystem::path(ORB_TEST_DATA_DIR) / "../Panel/Resources";
    std::stringstream editorSkin;
    editorSkin << std::ifstream(skins / "AppSkins.xml").rdbuf();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EditorTest::DesktopParts fresh;
        LFrameworkProcess::Options options = EditorTest::MakeStartOptions(fresh, home);
        const std::filesystem::path folder =
            WriteResources(c.start == kFails ? std::string("<not a skin") : editorSkin.str());
        std::filesystem::remove_all(folder / "Splash.png");
        if (c.splashIsFolder)
            std::filesystem::create_directory(folder / "Splash.png");
        else
            ASSERT_TRUE(Platform::EncodePngFile((folder / "Splash.png").string(),
                                                Platform::ArgbImage(120, 80, 0xFF336699))
                            .ok);
        if (!c.embedded)
            options.resourceFolder = WString(folder.string().c_str());

        SplashLog log;
        int splashWindowsMade = 0;
        options.splashWindow = [&]
        {
            ++splashWindowsMade;
            return std::make_unique<LoggedSplashWindow>(log);
        };
        bool animatedWhileStarting = false;
        options.runStartup = [&](LApplication& app)
        {
            if (c.splash)
                animatedWhileStarting = OrbTest::WaitedUntil([&] { return log.Saw(3); },
                                                             "the splash's bar to take its first step");
            return c.start == kEndsQuietly ? int32_t(0x8000A000) : app.RunApplicationStartup();
        };
        // As the splash goes: whether the main window showed, and how many boxes did.
        bool mainWindowShownAtClose = false;
        size_t boxesAtClose = 99;
        log.onClose = [&]
        {
            mainWindowShownAtClose = !fresh.windows.empty() && fresh.windows.front().visible;
            boxesAtClose = fresh.messageBox.GetRequests().size();
        };
        bool splashGoneWhenRunning = false;
        options.onRunning = [&, next = options.onRunning](LApplication& app)
        {
            std::lock_guard lock(log.mutex);
            splashGoneWhenRunning = log.closed;
            next(app);
        };

        EXPECT_EQ(LFrameworkProcess(std::move(options)).Main(), c.exitCode);
        EXPECT_EQ(splashWindowsMade, c.splash ? 1 : 0);
        if (!c.splash)
            continue;
        std::lock_guard lock(log.mutex);
        EXPECT_EQ(log.openedWidth, 120);
        EXPECT_EQ(log.openedHeight, 80);
        ASSERT_FALSE(log.positions.empty());
        EXPECT_EQ(log.positions.front(), 0);
        EXPECT_EQ(log.positions.back(), 100);
        EXPECT_TRUE(log.closed);
        if (c.start == kRuns)
        {
            EXPECT_TRUE(animatedWhileStarting);
            EXPECT_TRUE(mainWindowShownAtClose);
            EXPECT_TRUE(splashGoneWhenRunning);
        }
        if (c.start == kEndsQuietly)
        {
            EXPECT_TRUE(fresh.windows.empty());
        }
        EXPECT_EQ(boxesAtClose, 0u);
        EXPECT_EQ(fresh.messageBox.GetRequests().size(), c.start == kFails ? 1u : 0u);
    }
}
