/*
 * Tests of the editor's application object, each built over the editor's embedded string tables
 * and skin with the test desktop parts and a private home, so no test touches the user's real
 * files. Most tests build the application, run start-up and main-window creation when they need
 * them, check one behaviour, then run shutdown. The behaviours covered are folder lookup,
 * settings-file handles, the MIDI manager and engine lifetimes, the clock, cursors, the stored
 * main-window placement, the icon and the error texts. Several tests swap single parts (the MIDI
 * manager and engine makers, the settings library folder, the profile) to see how the application
 * reacts.
 */
#include "Panel/Application/LApplication.h"

#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"
#include "OrbFramework/Globals/FrameworkGlobals.h"
#include "Panel/Application/EditorControlClasses.h"
#include "Panel/Application/StartRoutine.h"
#include "Panel/Application/Support/EditorTestSupport.h"
#include "Panel/Application/Version.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"
#include "Platform/Graphics/ArgbImage.h"
#include "Platform/Graphics/PngDecoder.h"
#include "Platform/Kernel/ProcessPaths.h"
#include "Platform/Resources/EmbeddedResources.h"
#include "Platform/Window/Sdl/SdlVideo.h"
#include "Platform/Window/SystemInput.h"
#include "Platform/Window/WindowHost.h"
#include "Platform/Window/WindowPlacement.h"

#include <gtest/gtest.h>

#include <fstream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <vector>

using namespace Orb;
using EditorTest::Narrow;

namespace
{

// Each test gets a fresh private home and desktop parts; the application that Make returns is held
// by the test body, so it goes before the fixture's parts and home do.
class ApplicationTest : public ::testing::Test
{
protected:
    // The application over the editor's own embedded string tables and skin.
    RCPtr<LApplication> Make(bool createEngine = false)
    {
        // The factory is loaded from the embedded resources; a negative result from LoadResources
        // fails the test but still returns an application, so later checks show what else went
        // wrong.
        RCPtr<LControlFactory> factory(new LControlFactory(u"Tavik Rededaze Program Editor"));
        EXPECT_GE(LFrameworkProcess::LoadResources(*factory, u"::", 9), 0);
        // The class name is set before the application is built; the placement tests below read
        // and write the profile under this same name.
        SetMainWindowClassName(u"TavikRededazePresetEditorMainWindowClass");
        return RCPtr<LApplication>(new LApplication(factory, factory->GetFrameworkStringTable(),
                                                    NString("test"), 9, parts.Make(createEngine)));
    }

    // Read in binary and whole, so bytes that are not text (as in the corrupt settings test)
    // compare exactly.
    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    EditorTest::PrivateHome home;
    EditorTest::DesktopParts parts;
};

} // namespace

TEST_F(ApplicationTest, FoldersByPathId)
{
    RCPtr<LApplication> app = Make();
    const std::string settings = "/Corvane/Tavik Rededaze Program Editor";
    // Path id 0 is the executable's folder, 1 the embedded resource root "::", 2 and 3 the data
    // and config folders of the company and product under the private home.
    EXPECT_EQ(Narrow(app->GetFolder(0)), Platform::GetExecutableFolder());
    EXPECT_EQ(Narrow(app->GetFolder(1)), "::");
    EXPECT_EQ(Narrow(app->GetFolder(2)), home.Data().string() + settings);
    EXPECT_EQ(Narrow(app->GetFolder(3)), home.Config().string() + settings);
    // The config folder exists once the application has been asked for it, without any file having
    // been written there.
    EXPECT_TRUE(std::filesystem::is_directory(home.Config().string() + settings));
    // Ids 4, 5 and 6 all resolve to the same documents folder.
    for (int32_t id : {4, 5, 6})
        EXPECT_EQ(Narrow(app->GetFolder(id)), home.Documents().string()) << id;
    // Ids past the last one and below zero both throw std::out_of_range; ADD_FAILURE catches a
    // call that returned instead.
    for (int32_t id : {7, -1})
    {
        try
        {
            app->GetFolder(id);
            ADD_FAILURE() << "no error for path id " << id;
        }
        catch (const std::out_of_range& error)
        {
            EXPECT_NE(std::string(error.what()).find("Unknown Path ID."), std::string::npos);
        }
    }
}

TEST_F(ApplicationTest, SettingsFilesOpenOnceAndOnlyForTheirIds)
{
    RCPtr<LApplication> app = Make();
    // Id 1 is the user settings file: a second request and the global handle lookup both give the
    // same non-zero handle, while id 2 has no file and gives 0.
    const int32_t user = app->GetSettingsFile(1);
    ASSERT_NE(user, 0);
    EXPECT_EQ(app->GetSettingsFile(1), user);
    EXPECT_EQ(GetAppSettingsHandle(1), user);
    EXPECT_EQ(app->GetSettingsFile(2), 0);
    // The file on disk is only looked for after a value has been written through the handle.
    ASSERT_EQ(app->GetIniFileManager()->SetIniValueInt(user, u"CurrentSkinIndex", 0), 0);
    EXPECT_TRUE(
        std::filesystem::exists(home.Config() / "Corvane/Tavik Rededaze Program Editor/UserSettings.ini"));
    // Id 0 is a second file with its own handle, distinct from the user one.
    const int32_t shared = app->GetSettingsFile(0);
    EXPECT_NE(shared, 0);
    EXPECT_NE(shared, user);
}

// A settings file the library cannot read whole: the editor goes on with defaults, and the file keeps
// what it held.
TEST_F(ApplicationTest, CorruptSettingsFileIsLeftAsItWas)
{
    const std::filesystem::path folder = home.Config() / "Corvane/Tavik Rededaze Program Editor";
    std::filesystem::create_directories(folder);
    // The length 28 takes the literal's 27 characters plus its terminating zero byte, so the file
    // holds bytes that are not valid text and ends in a NUL.
    const std::string corrupt = std::string("[Settings\n\xff\xfe garbage = = =\n", 28);
    std::ofstream(folder / "UserSettings.ini", std::ios::binary) << corrupt;

    RCPtr<LApplication> app = Make();
    // An unreadable file gives handle 0, the skin index falls back to 0, and the bytes on disk
    // stay exactly as written.
    EXPECT_EQ(app->GetSettingsFile(1), 0);
    EXPECT_EQ(app->GetCurrentSkinIndex(), 0);
    EXPECT_EQ(ReadFile(folder / "UserSettings.ini"), corrupt);
}

TEST_F(ApplicationTest, WithoutTheSettingsLibraryBothHandlesStayZero)
{
    LApplication::Parts made = parts.Make();
    // The settings library is looked for in the private home's root, where none is, so neither
    // settings handle can be opened.
    made.iniLibraryFolder = WString(home.Root().string().c_str());
    RCPtr<LControlFactory> factory(new LControlFactory(u"Tavik Rededaze Program Editor"));
    ASSERT_GE(LFrameworkProcess::LoadResources(*factory, u"::", 9), 0);
    RCPtr<LApplication> app(
        new LApplication(factory, factory->GetFrameworkStringTable(), NString("test"), 9, std::move(made)));
    EXPECT_EQ(app->GetSettingsFile(0), 0);
    EXPECT_EQ(app->GetSettingsFile(1), 0);
    // Without either settings file, start-up, main-window creation and shutdown still report no
    // error.
    EXPECT_GE(app->RunApplicationStartup(), 0);
    EXPECT_GE(app->CreateMainWindow(app->GetRendererType()), 0);
    app->RunApplicationShutdown();
}

// Start-up with the engine and the MIDI manager while no controller and no MIDI port exist; both go
// when the application goes, the MIDI manager first.
TEST_F(ApplicationTest, StartupCreatesEngineAndMidiManagerAndRegistersTheClasses)
{
    RCPtr<LApplication> app = Make(true);
    // The engine is made by start-up, not by the constructor.
    EXPECT_FALSE(GetEngine());
    ASSERT_GE(app->RunApplicationStartup(), 0);
    EXPECT_TRUE(app->GetMidiManager());
    EXPECT_TRUE(GetEngine());
    // The global engine and the application's own member are one object.
    EXPECT_EQ(GetEngine().Get(), app->GetEngineMember().Get());
    // Every class in the editor's list must be registered with the factory by start-up.
    for (const EditorControlClass& entry : GetEditorControlClasses())
        EXPECT_TRUE(app->GetControlFactory()->IsControlClassRegistered(entry.name)) << Narrow(entry.name);
    EXPECT_EQ(Narrow(GetAppString(u"APP_VERSION")), "Version:");
    // An unknown string id gives an empty text rather than an error.
    EXPECT_TRUE(GetAppString(u"NO_SUCH_ID").IsEmpty());
    app->RunApplicationShutdown();
    // The global engine is cleared only once the application itself is released, not by shutdown.
    app.Reset();
    EXPECT_FALSE(GetEngine());
}

namespace
{
// The real MIDI manager and engine, logging when they are made and when they go.
class LoggedMidiManager : public LMidiManager
{
public:
    // The log is held by reference, so it must outlive the object; the tests declare it before the
    // application.
    explicit LoggedMidiManager(std::vector<std::string>& log) : LMidiManager(nullptr), mLog(log)
    {
        mLog.push_back("midi made");
    }

protected:
    // The destructor is protected: these objects end only through their reference count, and the
    // log shows when that happens.
    ~LoggedMidiManager() override { mLog.push_back("midi gone"); }

private:
    std::vector<std::string>& mLog;
};

class LoggedEngine : public LRootModuleEngine
{
public:
    explicit LoggedEngine(std::vector<std::string>& log)
        : LRootModuleEngine([] { return LDeviceCommunicationInterface::Create(); }), mLog(log)
    {
        mLog.push_back("engine made");
    }

protected:
    ~LoggedEngine() override { mLog.push_back("engine gone"); }

private:
    std::vector<std::string>& mLog;
};
} // namespace

// The MIDI manager comes first and goes first: the engine it moves programs through outlives it.
TEST_F(ApplicationTest, MidiManagerIsMadeBeforeTheEngineAndReleasedBeforeIt)
{
    std::vector<std::string> log;
    LApplication::Parts made = parts.Make(true);
    // The application's makers are replaced, so the log records the order in which start-up calls
    // them.
    made.makeMidiManager = [&log] { return RCPtr<LMidiManager>(new LoggedMidiManager(log)); };
    made.makeEngine = [&log] { return RCPtr<LRootModuleEngine>(new LoggedEngine(log)); };
    RCPtr<LControlFactory> factory(new LControlFactory(u"Tavik Rededaze Program Editor"));
    ASSERT_GE(LFrameworkProcess::LoadResources(*factory, u"::", 9), 0);
    RCPtr<LApplication> app(
        new LApplication(factory, factory->GetFrameworkStringTable(), NString(""), 9, std::move(made)));
    ASSERT_GE(app->RunApplicationStartup(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"midi made", "engine made"}));
    app->RunApplicationShutdown();
    app.Reset();
    // Releasing the application drops the MIDI manager before the engine.
    EXPECT_EQ(log, (std::vector<std::string>{"midi made", "engine made", "midi gone", "engine gone"}));
}

TEST_F(ApplicationTest, ElapsedSecondsCountAcrossTheClocksWrap)
{
    // The clock is read at construction as 0xFFFFFF00; at 0x100 the unsigned difference wraps to
    // 0x200 = 512 ticks, which GetTime gives as 0.512 seconds.
    parts.clock.Set(0xFFFFFF00u);
    RCPtr<LApplication> app = Make();
    parts.clock.Set(0x00000100u);
    EXPECT_DOUBLE_EQ(app->GetTime(), 0.512);
    // 1500 more ticks bring the total since construction to 2012, so 2.012 seconds elapsed across
    // the wrap.
    parts.clock.Set(0x00000100u + 1500);
    EXPECT_DOUBLE_EQ(app->GetElapsedSeconds(), 2.012);
}

TEST_F(ApplicationTest, CursorConstantsAreKnownByTheirSharedText)
{
    RCPtr<LApplication> app = Make();
    // These six constants have no cursor of their own: each gives 0.
    for (UICursorName none : {UICursorName::SplitV, UICursorName::SplitH, UICursorName::Rotate,
                              UICursorName::Mag, UICursorName::MagPlus, UICursorName::MagMinus})
        EXPECT_EQ(app->GetCursor(GetUICursorName(none)), 0u);
    // The same text spelled anew is not the constant: it gets the standard answer.
    EXPECT_EQ(app->GetCursor(WString(u"UI_CURSOR_SPLIT_V")), app->GetCursor(WString(u"UI_CURSOR_ARROW")));
}

// The drop cursors are the editor's own 32 x 32 images with the arrow's tip at the hot spot (0, 0); the
// copy cursor is not the move cursor.
TEST_F(ApplicationTest, DropCursorImagesAreEmbedded)
{
    Platform::ArgbImage move;
    Platform::ArgbImage copy;
    // Both drop cursor images come from the embedded resources as PNG data.
    ASSERT_TRUE(Platform::DecodePng(Platform::FindResource("CURSOR", "CURSOR_102"), move).ok);
    ASSERT_TRUE(Platform::DecodePng(Platform::FindResource("CURSOR", "CURSOR_103"), copy).ok);
    for (const Platform::ArgbImage* image : {&move, &copy})
    {
        EXPECT_EQ(image->GetWidth(), 32);
        EXPECT_EQ(image->GetHeight(), 32);
        // The top byte of the ARGB pixel is alpha: the corner pixel (the hot spot) must be fully
        // opaque.
        EXPECT_EQ(image->GetPixel(0, 0) >> 24, 0xFFu);
    }
    bool differ = false;
    // Pixel by pixel, stopping at the first difference.
    for (int32_t y = 0; y < 32 && !differ; ++y)
        for (int32_t x = 0; x < 32 && !differ; ++x)
            differ = move.GetPixel(x, y) != copy.GetPixel(x, y);
    EXPECT_TRUE(differ);
}

// Each drop constant gets its own cursor, the same each time; the name spelled anew is not the
// constant. SDL's headless drivers make no cursors: this runs where a video driver can (the run script's
// virtual X server, a desktop).
TEST_F(ApplicationTest, DropCursorConstantsGiveTheEditorsCursors)
{
    Platform::SdlVideo video;
    RCPtr<LApplication> app = Make();
    const CursorHandle arrow = app->GetCursor(WString(u"UI_CURSOR_ARROW"));
    // A video driver that made no arrow makes no other cursor either, so the test skips rather
    // than fail.
    if (!video.IsReady() || arrow == 0)
        GTEST_SKIP() << "the video driver makes no cursors";
    const CursorHandle move = app->GetCursor(GetUICursorName(UICursorName::DropMove));
    const CursorHandle copy = app->GetCursor(GetUICursorName(UICursorName::DropCopy));
    EXPECT_NE(move, 0u);
    EXPECT_NE(copy, 0u);
    // Move, copy and arrow are three different cursors.
    EXPECT_NE(move, copy);
    EXPECT_NE(move, arrow);
    EXPECT_NE(copy, arrow);
    // Asking again gives the same handle, not a new cursor.
    EXPECT_EQ(app->GetCursor(GetUICursorName(UICursorName::DropMove)), move);
    // The drop constant's text spelled anew gets the arrow, unlike the constant.
    EXPECT_EQ(app->GetCursor(WString(u"UI_CURSOR_DROP_MOVE")), arrow);
}

// SDL has no system cursor for the upward arrow and the arrow with a question mark: they are drawn, each
// its own cursor, found by the constant and by its text alike.
TEST_F(ApplicationTest, UpArrowAndHelpCursorsAreTheirOwn)
{
    Platform::SdlVideo video;
    RCPtr<LApplication> app = Make();
    const CursorHandle arrow = app->GetCursor(WString(u"UI_CURSOR_ARROW"));
    if (!video.IsReady() || arrow == 0)
        GTEST_SKIP() << "the video driver makes no cursors";
    const CursorHandle up = app->GetCursor(GetUICursorName(UICursorName::UpArrow));
    const CursorHandle help = app->GetCursor(GetUICursorName(UICursorName::Help));
    EXPECT_NE(up, 0u);
    EXPECT_NE(help, 0u);
    EXPECT_NE(up, arrow);
    EXPECT_NE(help, arrow);
    EXPECT_NE(up, help);
    // Unlike the drop cursors, these are also found by their text spelled anew.
    EXPECT_EQ(app->GetCursor(WString(u"UI_CURSOR_UP_ARROW")), up);
    EXPECT_EQ(app->GetCursor(WString(u"UI_CURSOR_HELP")), help);
}

// A normal main window of the editor's size at (left, top), as the main window stores it.
static Platform::WindowPlacement MainWindowAt(int32_t left, int32_t top)
{
    Platform::WindowPlacement placement;
    placement.showCommand = uint32_t(Platform::ShowCommand::ShowNormal);
    placement.normalLeft = left;
    placement.normalTop = top;
    // The editor's main window is 1200 by 750 in its normal state.
    placement.normalRight = left + 1200;
    placement.normalBottom = top + 750;
    return placement;
}

// The stored main-window placement is used only as the main window writes it.
TEST_F(ApplicationTest, StoredPlacementIsUsedOnlyWhenWellFormed)
{
    const Platform::WindowPlacement good = MainWindowAt(40, 30);
    Platform::WindowPlacement badShow = good;
    // 77 is not one of the show commands, so this placement must be refused.
    badShow.showCommand = 77;
    const auto bytes = [](const Platform::WindowPlacement& placement)
    {
        const auto encoded = placement.Encode();
        return std::vector<uint8_t>(encoded.begin(), encoded.end());
    };
    // One byte longer than an encoded placement; the cut-short case is its first 20 bytes.
    std::vector<uint8_t> wrongSize = bytes(good);
    wrongSize.push_back(0);

    const struct
    {
        const char* what;
        std::vector<uint8_t> value;
        bool applied;
    } cases[] = {
        {"well formed", bytes(good), true},
        {"unknown show state", bytes(badShow), false},
        {"one byte too many", wrongSize, false},
        {"cut short", std::vector<uint8_t>(wrongSize.begin(), wrongSize.begin() + 20), false},
    };
    for (const auto& c : cases)
    {
        // Fresh parts for each case, so the profile holds only this case's value and the window
        // list starts empty.
        EditorTest::DesktopParts fresh;
        fresh.profile.WriteBinary("TavikRededazePresetEditorMainWindowClass",
                                  Platform::WindowHost::PlacementValueName, c.value);
        RCPtr<LControlFactory> factory(new LControlFactory(u"Tavik Rededaze Program Editor"));
        ASSERT_GE(LFrameworkProcess::LoadResources(*factory, u"::", 9), 0);
        SetMainWindowClassName(u"TavikRededazePresetEditorMainWindowClass");
        RCPtr<LApplication> app(
            new LApplication(factory, factory->GetFrameworkStringTable(), NString(""), 9, fresh.Make()));
        ASSERT_GE(app->RunApplicationStartup(), 0);
        ASSERT_GE(app->CreateMainWindow(app->GetRendererType()), 0);
        ASSERT_EQ(fresh.windows.size(), 1u);
        // The stored placement counts as applied only when the window sits at (40, 30).
        EXPECT_EQ(fresh.windows.front().placement.normalLeft == 40 &&
                      fresh.windows.front().placement.normalTop == 30,
                  c.applied)
            << c.what;
        app->RunApplicationShutdown();
    }
}

TEST_F(ApplicationTest, MainWindowIsFixedAndItsPlacementIsKeptBesideTheSettings)
{
    // The placement file is the one in the user's settings folder of the company and the product.
    const Platform::WindowPlacement saved = MainWindowAt(40, 30);
    const auto encoded = saved.Encode();
    const std::filesystem::path file =
        home.Config() / "Corvane" / "Tavik Rededaze Program Editor" / "Profile.ini";
    Platform::Profile(file.string())
        .WriteBinary("TavikRededazePresetEditorMainWindowClass", Platform::WindowHost::PlacementValueName,
                     std::vector<uint8_t>(encoded.begin(), encoded.end()));
    ASSERT_TRUE(std::filesystem::exists(file));

    LApplication::Parts made = parts.Make();
    // With no profile part given, the application reads the Profile.ini file in the user's
    // settings folder written above.
    made.desktop.profile = nullptr;
    RCPtr<LControlFactory> factory(new LControlFactory(u"Tavik Rededaze Program Editor"));
    ASSERT_GE(LFrameworkProcess::LoadResources(*factory, u"::", 9), 0);
    SetMainWindowClassName(u"TavikRededazePresetEditorMainWindowClass");
    RCPtr<LApplication> app(
        new LApplication(factory, factory->GetFrameworkStringTable(), NString(""), 9, std::move(made)));
    ASSERT_GE(app->RunApplicationStartup(), 0);
    ASSERT_GE(app->CreateMainWindow(app->GetRendererType()), 0);
    ASSERT_EQ(parts.windows.size(), 1u);
    EXPECT_EQ(parts.windows.front().placement.normalLeft, 40);
    EXPECT_EQ(parts.windows.front().placement.normalTop, 30);
    // The main control is pinned to one size: the window has no sizing border.
    EXPECT_FALSE(parts.windows.front().resizable);
    app->RunApplicationShutdown();
}

TEST_F(ApplicationTest, IconIsTheEmbeddedImageWhichTheMainWindowShows)
{
    RCPtr<LApplication> app = Make();
    Platform::ArgbImage icon;
    // The icon is a 64 by 64 PNG image from the embedded resources.
    ASSERT_TRUE(Platform::DecodePng(app->GetIcon(), icon).ok);
    EXPECT_EQ(icon.GetWidth(), 64);
    EXPECT_EQ(icon.GetHeight(), 64);
    ASSERT_GE(app->RunApplicationStartup(), 0);
    ASSERT_GE(app->CreateMainWindow(app->GetRendererType()), 0);
    ASSERT_EQ(parts.windows.size(), 1u);
    const std::span<const uint8_t> given = app->GetIcon();
    // The main window is handed the same bytes the application gives out as its icon.
    EXPECT_EQ(parts.windows.front().icon, std::vector<uint8_t>(given.begin(), given.end()));
    app->RunApplicationShutdown();
}

// The framework table's "EXCEPTION_ID" is a text, not a format: a "%s" in it stays as it is.
TEST_F(ApplicationTest, ErrorTextsFromTheTableAreNoFormats)
{
    // A framework table of the test's own, with a text that holds format directives.
    RCPtr<LStringTable> framework(new LStringTable());
    framework->SetString(u"EXCEPTION_ID", u"%s went wrong (%d) %n");
    RCPtr<LControlFactory> factory(new LControlFactory(u"Tavik Rededaze Program Editor"));
    // No resources are loaded here: only the framework table matters to ErrorText.
    RCPtr<LApplication> app(new LApplication(factory, framework, NString(""), 9, parts.Make()));
    // Only the "%d" takes the error code; "%s" and "%n" are kept as written.
    EXPECT_EQ(Narrow(Version::ErrorText(902)), "%s went wrong (902) %n");
    // With no application left, ErrorText falls back to its own start-up text and appends the code
    // after two spaces.
    app.Reset();
    EXPECT_EQ(Narrow(Version::ErrorText(900)),
              "The application encountered problems during startup and will now close.  (Error code = 900)");
}
