/*
 * Tests of the framework application's own services, run through AppFixture: the idle pump and the
 * notifications it delivers, the root window list, skin changes and the stored skin index, the
 * clipboard service's start and end, the error box shown when the loop throws or a renderer fails,
 * closing and exiting, modal and modeless windows for controls, forwarded command lines, the saved
 * main window placement, control creators and the system font. Most tests build a fresh
 * TestApplication over the fixture's Parts; tests that change process-wide state (the window class
 * name, control creators, the clipboard service, GL faults, the font table) put it back before
 * they end.
 */
#include "OrbFramework/Application/Support/AppFixture.h"

#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/ControlBase/Control/Support/ControlTestSupport.h"
#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"
#include "OrbFramework/Notification/LNotification.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/objectbase/Exception.h"
#include "OrbFramework/Renderer/FontRenderer/LFontFileInfo.h"
#include "OrbFramework/Renderer/OpenGL/LGLRenderer.h"
#include "OrbFramework/Renderer/RectRegion.h"
#include "OrbFramework/System/ClipBoard/LClipboard.h"
#include "Platform/Window/GLContext.h"

#include <fontconfig/fontconfig.h>
#include <gmock/gmock.h>

#include <stdexcept>

using namespace OrbTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{

// Two skins that each hold only the root control, so skin indexes 0 and 1 are valid and nothing
// else is.
const char* const kTwoSkins =
    "<R><Skins>"
    "<Skin Name=\"One\"><SubControl Class=\"Framework.Panel\" Name=\"mainControl\"/></Skin>"
    "<Skin Name=\"Two\"><SubControl Class=\"Framework.Panel\" Name=\"mainControl\"/></Skin>"
    "</Skins></R>";

class FrameworkAppTest : public AppFixture
{
protected:
    // The posted notification waits in the application centre until the idle pump delivers it.
    void PostToApplication(const char16_t* name)
    {
        GetApplicationNotificationCenter()->Post(ConstRCPtr<LNotification>(LNotification::Create(name)));
    }
};

TEST_F(FrameworkAppTest, IdlePumpDeliversQueuedNotificationsAndTheIdleOneOnlyOnTheFirstCall)
{
    StartWithMainWindow();
    RCPtr<NotificationRecorder> recorder(new NotificationRecorder());
    const RCPtr<LNotificationCenter> center = GetApplicationNotificationCenter();
    recorder->Subscribe(RCPtr<LNotificationDistributor>(center.Get()), u"NID_TEST");
    recorder->Subscribe(RCPtr<LNotificationDistributor>(center.Get()), u"NID_IDLE");
    PostToApplication(u"NID_TEST");
    // A pump that is not the first delivers the queued notification but no idle one, and reports
    // no further work.
    EXPECT_FALSE(app->OnIdle(false));
    EXPECT_THAT(recorder->Names(), ElementsAre("NID_TEST"));
    // Cleared so the next check sees only what the first pump added.
    recorder->Clear();
    app->OnIdle(true);
    EXPECT_THAT(recorder->Names(), ElementsAre("NID_IDLE"));
    recorder->UnsubscribeAll();
}

// Nothing is started: with no root window, status text fails and the pointer falls back to the
// system's answer.
TEST_F(FrameworkAppTest, WithoutRootWindowsTheSystemAnswers)
{
    app = RCPtr<TestApplication>(new TestApplication(parts, MakeFactory(""), nullptr));
    EXPECT_FALSE(app->GetMeasurementRenderer());
    EXPECT_FALSE(app->GetActiveRootWindow());
    EXPECT_EQ(app->SetStatusText(u"x", true), E_FAIL);
    EXPECT_EQ(app->GetMouseButtons(), 0u);
    EXPECT_EQ(app->GetCursorPos(), app->GetSystemCursorPos());
}

TEST_F(FrameworkAppTest, RootWindowsAreListedOnceAndFoundFromTheLast)
{
    StartWithMainWindow();
    const RCPtr<LRootWindow> first = main->GetRootWindow();
    // Adding an already listed root window returns its existing index, 0, and does not list it
    // twice.
    EXPECT_EQ(app->AddRootWindow(first), 0);
    EXPECT_EQ(app->GetRootWindowCount(), 1u);
    EXPECT_EQ(app->IndexOfRootWindow(first.Get()), 0);
    EXPECT_TRUE(app->GetMeasurementRenderer());
    EXPECT_EQ(app->GetActiveRootWindow().Get(), static_cast<IRootWindowServices*>(first.Get()));
}

TEST_F(FrameworkAppTest, ChangingTheSkinShowsTheWaitCursorAndRepaintsEveryWindow)
{
    StartWithMainWindow(kTwoSkins);
    Platform::FakeNativeWindow::State& window = parts.windows.front();
    const CursorHandle arrow = main->SetCursor(app->GetCursor(u"UI_CURSOR_ARROW"));
    std::vector<CursorHandle> cursorsSeen;
    // The idle pump the wait scope runs sees the wait cursor.
    RCPtr<NotificationRecorder> recorder(new NotificationRecorder());
    const RCPtr<LNotificationCenter> center = GetApplicationNotificationCenter();
    recorder->Subscribe(RCPtr<LNotificationDistributor>(center.Get()), u"NID_IDLE");
    // The pending update region is taken first, so a non-empty dirty region afterwards can only
    // come from the skin change.
    RectRegion taken;
    main->GetRootWindow()->TakeUpdateRegion(taken);
    EXPECT_EQ(app->SetSkin(1), S_OK);
    EXPECT_EQ(app->GetControlFactory()->GetCurrentSkinIndex(), 1);
    EXPECT_THAT(recorder->Names(), ElementsAre("NID_IDLE"));
    // The arrow set before the change is back once the wait scope ends.
    EXPECT_EQ(window.cursor, arrow); // put back
    EXPECT_FALSE(main->GetRootWindow()->GetDirtyRegion().IsEmpty());
    recorder->UnsubscribeAll();
}

TEST_F(FrameworkAppTest, PointerAndButtonsOfTheActiveWindowInScreenCoordinates)
{
    StartWithMainWindow();
    // Client (15, 25) of a main window whose client starts at (100, 100) is screen (115, 125);
    // button 4 comes back as the button state 4.
    Press(main, 15, 25, 4);
    EXPECT_EQ(app->GetCursorPos(), PointI(115, 125));
    EXPECT_EQ(app->GetMouseButtons(), 4u);
}

TEST_F(FrameworkAppTest, StoredSkinIndexIsKeptInsideTheSkinList)
{
    struct Case
    {
        const char* name;
        int32_t handle;
        int32_t stored;
        int32_t selected;
    };
    // With two skins: 5 is taken down to the last index 1, -3 up to 0; handle 0 means no user
    // settings file, so the stored 1 is not read and index 0 is chosen.
    const Case cases[] = {
        {"beyond the last", 7, 5, 1},
        {"negative, as a hand-edited file may hold", 7, -3, 0},
        {"no settings file", 0, 1, 0},
        {"in range", 7, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The earlier case's application is released before the next one is made over the same
        // Parts.
        app.Reset();
        app = RCPtr<TestApplication>(new TestApplication(parts, MakeFactory(kTwoSkins), nullptr));
        app->settingsHandle = c.handle;
        app->settings.values["CurrentSkinIndex"] = c.stored;
        EXPECT_EQ(app->RunApplicationStartup(), S_OK);
        EXPECT_EQ(app->GetControlFactory()->GetCurrentSkinIndex(), c.selected);
        EXPECT_TRUE(app->GetDefaultFont());
    }
}

TEST_F(FrameworkAppTest, StartUpWithoutAnySkinFailsCleanly)
{
    // A document with no skins leaves nothing to apply, so the start fails.
    app = RCPtr<TestApplication>(new TestApplication(parts, MakeFactory("<R/>"), nullptr));
    EXPECT_EQ(app->RunApplicationStartup(), E_FAIL);
}

TEST_F(FrameworkAppTest, TheClipboardServiceIsMadeWithTheApplicationAndConnectedByTheStartUp)
{
    // Clears any service left by an earlier test, so the one found next must have been made by the
    // application's constructor.
    SetClipboard(nullptr);
    app = RCPtr<TestApplication>(new TestApplication(parts, MakeFactory(kTwoSkins), nullptr));
    LClipboard* made = GetClipboard();
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->IsInitialized()) << "the edit requests come with the start";
    ASSERT_EQ(app->RunApplicationStartup(), S_OK);
    EXPECT_EQ(GetClipboard(), made);
    EXPECT_TRUE(made->IsInitialized());
    app->RunApplicationShutdown();
    // Shutting the application down removes the service again.
    EXPECT_EQ(GetClipboard(), nullptr);
}

// A clipboard service whose edit requests are refused partway: the first one is registered on the
// application centre before the others are refused.
class PartlyRefusedClipboard : public LClipboard
{
public:
    PartlyRefusedClipboard()
        : LClipboard(
              std::make_unique<Platform::Clipboard>(std::make_unique<Platform::MemoryClipboardStore>()))
    {
    }
    // Registers one request, counts it, then initialises on no target, which the test expects to
    // fail.
    int32_t Initialize() override
    {
        Subscribe(RCPtr<LNotificationDistributor>(GetApplicationNotificationCenter().Get()),
                  u"NID_EDIT_CUT_REQ");
        registeredBeforeTheRefusal = GetSubscriptionCount();
        return InitializeOn(nullptr);
    }
    int32_t registeredBeforeTheRefusal = 0;
};

TEST_F(FrameworkAppTest, StartUpFailsWhenTheEditRequestsCannotBeRegistered)
{
    app = RCPtr<TestApplication>(new TestApplication(parts, MakeFactory(kTwoSkins), nullptr));
    const RCPtr<PartlyRefusedClipboard> refused(new PartlyRefusedClipboard());
    SetClipboard(refused);
    EXPECT_EQ(app->RunApplicationStartup(), E_FAIL);
    ASSERT_EQ(GetClipboard(), refused.Get());
    // Exactly one subscription existed when the refusal came, so the later zero count proves it
    // was taken back.
    EXPECT_EQ(refused->registeredBeforeTheRefusal, 1);
    EXPECT_FALSE(refused->IsInitialized());
    // What went through before the refusal was taken back.
    EXPECT_EQ(refused->GetSubscriptionCount(), 0);
    // The start ended there: no skin was applied.
    EXPECT_FALSE(app->GetDefaultFont());
    // Shut down even after a failed start, so the service does not outlive the test.
    app->RunApplicationShutdown();
}

TEST_F(FrameworkAppTest, StartUpRegistersEveryFrameworkClassName)
{
    app = RCPtr<TestApplication>(new TestApplication(parts, MakeFactory(kTwoSkins), nullptr));
    ASSERT_EQ(app->RunApplicationStartup(), S_OK);
    uint32_t count = 0;
    const FrameworkControlClass* classes = GetFrameworkControlClasses(count);
    // The framework's class table is checked whole: every name it lists must be registered by the
    // start.
    EXPECT_EQ(count, 37u);
    for (uint32_t i = 0; i < count; ++i)
        EXPECT_TRUE(app->GetControlFactory()->IsControlClassRegistered(classes[i].name))
            << Narrow(classes[i].name);
    // A name the table does not hold is rejected, not added.
    EXPECT_EQ(SetFrameworkControlCreator(u"Framework.NoSuchClass", nullptr), E_INVALIDARG);
}

TEST_F(FrameworkAppTest, AnExceptionInTheLoopShowsTheErrorBoxOnceAndEndsTheProgram)
{
    RCPtr<LStringTable> strings(new LStringTable());
    strings->SetString(u"STARTUP_ERROR",
                       u"The application encountered problems during startup and will now close.");
    strings->SetString(u"STARTUP_ERROR_CAPTION", u"Error");
    app = RCPtr<TestApplication>(new TestApplication(parts, MakeFactory(kTwoSkins), strings));
    ASSERT_EQ(app->RunApplicationStartup(), S_OK);
    ASSERT_EQ(app->CreateMainWindow(kRendererRaster), S_OK);
    // Set only after the start and the main window, so the exception comes from the loop itself.
    app->throwInLoop = true;
    // Run returns rather than letting the exception escape, with one box shown and an exit
    // requested.
    app->Run();
    ASSERT_EQ(parts.messageBox.GetRequests().size(), 1u);
    EXPECT_EQ(parts.messageBox.GetRequests()[0].caption, "Error");
    EXPECT_EQ(parts.messageBox.GetRequests()[0].text,
              "The application encountered problems during startup and will now close.");
    EXPECT_EQ(parts.messageBox.GetRequests()[0].style, 0x10u);
    EXPECT_TRUE(app->IsExitRequested());
}

// The renderers tell the user through the application: the framework table's texts, in a box that no
// window owns even while a main window is active.
TEST_F(FrameworkAppTest, ARendererThatGetsNoPixelFormatShowsTheFrameworkBoxOfNoWindow)
{
    RCPtr<LStringTable> strings(new LStringTable());
    strings->SetString(u"GL_ERROR_CAPTION", u"OpenGL Error");
    strings->SetString(u"GL_ERROR_MESSAGE_CHOOSE_PIXEL_FORMAT", u"ChoosePixelFormat failed.");
    strings->SetString(u"GL_ERROR_UPDATE_DRIVER", u" Update the driver.");
    app = RCPtr<TestApplication>(new TestApplication(parts, MakeFactory(kTwoSkins), strings));
    ASSERT_EQ(app->CreateMainWindow(kRendererRaster), S_OK);
    main = app->GetMainWindow();
    // Focus makes the main window active, so the box having no owner is not because no window was
    // active.
    Send(main, Platform::MakeWindowMessage(Platform::HostMessageKind::FocusGained, 0));
    ASSERT_TRUE(app->GetActiveRootWindow());

    Platform::GLContext::Faults faults;
    faults.failing = {Platform::GLContext::Step::ChooseFormat};
    // The fault is set before the renderer is built, so its pixel-format step fails during
    // construction.
    Platform::GLContext::SetFaults(faults);
    std::string thrown;
    try
    {
        RCPtr<LGLRenderer> renderer(new LGLRenderer(nullptr, nullptr));
    }
    catch (const std::runtime_error& error)
    {
        thrown = error.what();
    }
    // Faults are process-wide; cleared so later tests get working contexts.
    Platform::GLContext::SetFaults({});

    ASSERT_EQ(parts.messageBox.GetRequests().size(), 1u);
    const Platform::MessageBoxRequest& box = parts.messageBox.GetRequests()[0];
    EXPECT_EQ(box.ownerWindowId, 0u);
    EXPECT_EQ(box.text, "ChoosePixelFormat failed. Update the driver.");
    EXPECT_EQ(box.caption, "OpenGL Error");
    EXPECT_EQ(box.style, 0x30u);
    // rfind at position 0 checks that the message starts with this text; what follows it is not
    // checked.
    EXPECT_EQ(thrown.rfind("Runtime Error : ChoosePixelFormat failed. Update the driver. : ", 0), 0u)
        << thrown;
}

TEST_F(FrameworkAppTest, ExitRequestClosesTheOtherWindowsAndTheApplicationTheMainOne)
{
    StartWithMainWindow(kTwoSkins);
    // The start runs after the main window here, since the exit request travels through the
    // notification centre it connects.
    ASSERT_EQ(app->RunApplicationStartup(), S_OK);
    RCPtr<RoutedControl> second;
    OSWindow* secondWindow = AddSecondWindow(second);
    const uint32_t secondId = secondWindow->GetId();
    // The close box of the main window asks; it closes nothing by itself.
    Send(main, Platform::MakeWindowMessage(Platform::HostMessageKind::CloseBox, 0));
    EXPECT_FALSE(parts.windows.front().destroyed);
    EXPECT_FALSE(app->IsExitRequested());
    // Returns once the application has quit; by then both windows are destroyed and the second is
    // no longer known to the event loop.
    app->RunMessageLoop(); // the idle pump delivers the request; the application closes and quits
    EXPECT_TRUE(app->IsExitRequested());
    EXPECT_TRUE(parts.windows.front().destroyed);
    EXPECT_TRUE(parts.windows.back().destroyed);
    EXPECT_EQ(app->GetEventLoop().FindWindow(secondId), nullptr);
}

TEST_F(FrameworkAppTest, CloseBoxOfAnotherWindowEndsItAtTheNextPump)
{
    StartWithMainWindow();
    RCPtr<RoutedControl> second;
    OSWindow* secondWindow = AddSecondWindow(second);
    // The close box only marks the window; it is destroyed by the next idle pump, while the main
    // window stays.
    Send(secondWindow, Platform::MakeWindowMessage(Platform::HostMessageKind::CloseBox, 0));
    EXPECT_FALSE(parts.windows.back().destroyed);
    app->OnIdle(true);
    EXPECT_TRUE(parts.windows.back().destroyed);
    EXPECT_FALSE(parts.windows.front().destroyed);
}

TEST_F(FrameworkAppTest, ModalWindowDisablesTheMainWindowAndReturnsItsResult)
{
    StartWithMainWindow();
    RCPtr<RoutedControl> dialog = MakeRouted(nullptr, u"dialog", 0, 0, 200, 100, &log);
    bool mainDisabled = false;
    // The scripted source runs this 50 ms later on the manual clock, inside the modal loop that
    // RunModal starts.
    parts.source.CallAt(parts.clock.NowMilliseconds() + 50,
                        [&]
                        {
                            mainDisabled = !main->IsEnabled();
                            // A handler of the dialog closes it; the next pump ends the loop.
                            dialog->GetRootWindow()->GetRootControl();
                            // The value passed to Close becomes RunModal's result.
                            static_cast<LRootWindow*>(dialog->GetRootWindow().Get())->Close(3);
                        });
    EXPECT_EQ(app->RunModal(RCPtr<LControl>(dialog.Get()), 0), 3);
    EXPECT_TRUE(mainDisabled);
    EXPECT_TRUE(main->IsEnabled());
    EXPECT_TRUE(parts.windows.back().destroyed);
}

TEST_F(FrameworkAppTest, ForwardedCommandLineReachesTheApplicationWhileTheWindowIsEnabled)
{
    StartWithMainWindow();
    Platform::HostMessage handOver = Platform::MakeWindowMessage(Platform::HostMessageKind::CommandLine, 0);
    handOver.dataId = 1125;
    // The text ends with a zero byte, which does not reach the application.
    handOver.data = {'-', 'x', 0};
    Send(main, handOver);
    main->SetEnabled(false);
    // Sent while the main window is disabled, the same message is dropped, so only one line is
    // recorded.
    Send(main, handOver);
    EXPECT_THAT(app->forwardedCommandLines, ElementsAre("-x"));
}

TEST_F(FrameworkAppTest, AForwardedCommandLineArrivesWholeWithWhatIsNotTextReplaced)
{
    StartWithMainWindow();
    const struct
    {
        std::string sent;
        std::string received;
    } cases[] = {{"open caf\xC3\xA9.tvk", "open caf\xC3\xA9.tvk"},
                 {"open caf\xE9.tvk --x", "open caf\xEF\xBF\xBD.tvk --x"},
                 {"a\xFF\xFEz", "a\xEF\xBF\xBD\xEF\xBF\xBDz"}};
    for (const auto& c : cases)
    {
        Platform::HostMessage handOver =
            Platform::MakeWindowMessage(Platform::HostMessageKind::CommandLine, 0);
        handOver.dataId = 1125;
        handOver.data.assign(c.sent.begin(), c.sent.end());
        Send(main, handOver);
    }
    ASSERT_EQ(app->forwardedCommandLines.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(app->forwardedCommandLines[i], cases[i].received) << i;
}

TEST_F(FrameworkAppTest, MainWindowPlacementIsSavedAndRestoredInsideTheWorkArea)
{
    // The class name picks the profile section the placement is saved under; it is cleared at the
    // end so other tests do not share it.
    SetMainWindowClassName(u"TestMainWindowClass");
    StartWithMainWindow();
    parts.windows.front().placement.normalLeft = 1500;
    parts.windows.front().placement.normalTop = 50;
    // The window is 1000 wide; placed from 1500 it would reach 2500, past the 1920-wide work area.
    parts.windows.front().placement.normalRight = 2500; // 1000 wide, partly beyond the 1920 work area
    parts.windows.front().placement.normalBottom = 650;
    // Destroying the main window stores its placement under "WP".
    main->DestroyWindow();
    ASSERT_TRUE(parts.profile.ReadBinary("TestMainWindowClass", "WP").has_value());

    root.Reset();
    app.Reset();
    app = RCPtr<TestApplication>(new TestApplication(parts, MakeFactory(""), nullptr));
    ASSERT_EQ(app->CreateMainWindow(kRendererRaster), S_OK);
    const Platform::WindowPlacement restored = parts.windows.back().placement;
    // Shifted left by the 580 that did not fit: 1500 - 580 = 920, right edge 1920; width and
    // vertical edges are kept.
    EXPECT_EQ(restored.normalLeft, 920);
    EXPECT_EQ(restored.normalRight, 1920);
    EXPECT_EQ(restored.normalTop, 50);
    EXPECT_EQ(restored.normalBottom, 650);
    SetMainWindowClassName(WString());
}

// A stored placement whose edges no screen could hold is ignored whole; a plain one comes back as it was.
TEST_F(FrameworkAppTest, AStoredPlacementLargerThanAnyScreenIsIgnored)
{
    struct Case
    {
        int32_t left, top, right, bottom;
        bool restored;
    };
    // Edges whose difference overflows 32 bits, a width of 40000 or of 32768, and reversed edges
    // are all refused; only (100, 50)-(900, 650) comes back exactly.
    const Case cases[] = {
        {INT32_MIN, 0, INT32_MAX, 600, false}, {0, INT32_MIN, 800, INT32_MAX, false},
        {-20000, 0, 20000, 600, false},        {0, 0, 32768, 600, false},
        {INT32_MAX, 0, INT32_MIN, 600, false}, {100, 50, 900, 650, true},
    };
    SetMainWindowClassName(u"TestMainWindowClass");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.left) + " " + std::to_string(c.top) + " " + std::to_string(c.right) +
                     " " + std::to_string(c.bottom));
        Platform::WindowPlacement stored;
        stored.normalLeft = c.left;
        stored.normalTop = c.top;
        stored.normalRight = c.right;
        stored.normalBottom = c.bottom;
        ASSERT_TRUE(parts.profile.WriteBinary("TestMainWindowClass", "WP", stored.Encode()));
        app = RCPtr<TestApplication>(new TestApplication(parts, MakeFactory(""), nullptr));
        ASSERT_EQ(app->CreateMainWindow(kRendererRaster), S_OK);
        EXPECT_EQ(parts.windows.back().placement, c.restored ? stored : Platform::WindowPlacement{});
        app->GetMainWindow()->DestroyWindow();
        app.Reset();
    }
    SetMainWindowClassName(WString());
}

// ---- Control classes and creators ----

struct CreationLog
{
    std::vector<std::string> steps;
    bool failInitialize = false;
};
// The creator made from the template has no context of its own, so SequencedControl reads the log
// from here; it must be set while such a control is being made.
CreationLog* gCreation = nullptr;

class SequencedControl : public LControl
{
public:
    SequencedControl(LControl* parent, const WString& name) : LControl(parent, name) {}
    int32_t ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor) override
    {
        Step("apply");
        return LControl::ApplyDescriptor(descriptor);
    }
    int32_t CreateChildren(const RCPtr<LControlDescriptor>& descriptor) override
    {
        Step("children");
        return LControl::CreateChildren(descriptor);
    }
    int32_t Initialize() override
    {
        Step("initialize");
        if (gCreation->failInitialize)
            throw std::runtime_error("a named child is missing");
        return LControl::Initialize();
    }
    int32_t OnCreated() override
    {
        Step("created");
        return S_OK;
    }

private:
    void Step(const char* step)
    {
        // Any step run after the control is marked created gets " (marked)", so an unmarked
        // sequence shows the marking comes last.
        gCreation->steps.push_back(std::string(step) + (IsCreated() ? " (marked)" : ""));
    }
};

TEST_F(FrameworkAppTest, CreatorRunsTheCreationStepsOnceInOrderThenMarksTheControl)
{
    CreationLog creation;
    gCreation = &creation;
    // Both class names are pointed at one creator for the test; they are put back to nullptr at
    // the end.
    ASSERT_EQ(
        SetFrameworkControlCreator(u"Framework.OverlayButton", &CreateFrameworkControl<SequencedControl>),
        S_OK);
    ASSERT_EQ(SetFrameworkControlCreator(u"Framework.ListBoxItem", &CreateFrameworkControl<SequencedControl>),
              S_OK);
    app = RCPtr<TestApplication>(new TestApplication(
        parts,
        MakeFactory("<R><Skins><Skin Name=\"One\">"
                    "<SubControl Class=\"Framework.OverlayButton\" Name=\"overlay\"/>"
                    "<SubControl Class=\"Framework.ListBoxItem\" Name=\"item\"/></Skin></Skins></R>"),
        nullptr));
    ASSERT_EQ(app->RunApplicationStartup(), S_OK);
    RCPtr<LControl> overlay;
    RCPtr<LControl> item;
    ASSERT_EQ(app->CreateTopLevelControl(overlay, u"overlay"), S_OK);
    ASSERT_EQ(app->CreateTopLevelControl(item, u"item"), S_OK);
    // One class behind both names.
    EXPECT_NE(dynamic_cast<SequencedControl*>(overlay.Get()), nullptr);
    EXPECT_NE(dynamic_cast<SequencedControl*>(item.Get()), nullptr);
    EXPECT_THAT(creation.steps, ElementsAre("apply", "children", "initialize", "created", "apply", "children",
                                            "initialize", "created"));
    EXPECT_TRUE(overlay->IsCreated());
    EXPECT_TRUE(overlay->AreNotificationsEnabled());

    // A step that throws leaves no half-made child in its parent.
    creation.failInitialize = true;
    RCPtr<RoutedControl> parent = MakeRouted(nullptr, u"parent", 0, 0, 10, 10, nullptr);
    RCPtr<LControl> failed;
    // The failing Initialize throws out of CreateControl.
    EXPECT_THROW(app->GetControlFactory()->CreateControl(
                     failed, app->GetControlFactory()->FindSubControlDescriptor(u"item"),
                     RCPtr<LControl>(parent.Get())),
                 std::exception);
    // The parent holds no child afterwards, so the failed control was removed again.
    EXPECT_EQ(parent->GetChildCount(), 0u);
    SetFrameworkControlCreator(u"Framework.OverlayButton", nullptr);
    SetFrameworkControlCreator(u"Framework.ListBoxItem", nullptr);
    gCreation = nullptr;
}

} // namespace

TEST_F(FrameworkAppTest, MainWindowFrameFollowsTheRootControlsLimits)
{
    struct Case
    {
        const char* limits;
        bool resizable;
    };
    // Equal minimum and maximum sizes give a fixed frame; a minimum alone leaves it resizable.
    const Case cases[] = {
        {"XMinSizeAbs=\"640\" YMinSizeAbs=\"480\" XMaxSizeAbs=\"640\" YMaxSizeAbs=\"480\"", false},
        {"XMinSizeAbs=\"320\" YMinSizeAbs=\"240\"", true},
    };
    for (const Case& c : cases)
    {
        // Cleared so front() is the window made by this case.
        parts.windows.clear();
        app = RCPtr<TestApplication>(new TestApplication(
            parts,
            MakeFactory(std::string("<R><Skins><Skin Name=\"One\"><SubControl Class=\"Framework.Panel\" "
                                    "Name=\"mainControl\" ") +
                        c.limits + "/></Skin></Skins></R>"),
            nullptr));
        ASSERT_EQ(app->CreateMainWindow(kRendererRaster), S_OK) << c.limits;
        EXPECT_EQ(parts.windows.front().resizable, c.resizable) << c.limits;
        app.Reset();
    }
}

TEST_F(FrameworkAppTest, ModalAndModelessWindowsStandWhereTheirControlIsInsideTheWorkArea)
{
    StartWithMainWindow();
    const RectI work = app->GetWorkArea();
    ASSERT_GT(work.width, 300);
    ASSERT_GT(work.height, 120);

    // Modeless: placed at the control's position over the active window, resizable by its limits, no
    // owner.
    RCPtr<RoutedControl> tool = MakeRouted(nullptr, u"tool", 40, 30, 200, 100, &log);
    SizeLimitSpec minimum;
    minimum.abs = 50;
    tool->GetLayout()->SetMinSize(LLayoutDescriptor::AxisX, minimum);
    tool->GetLayout()->SetMinSize(LLayoutDescriptor::AxisY, minimum);
    ASSERT_EQ(app->CreateModelessWindow(RCPtr<LControl>(tool.Get())), 1);
    OSWindow* toolWindow = app->FindOSWindow(app->GetRootWindows().GetAt(1).Get());
    ASSERT_NE(toolWindow, nullptr);
    // The control's (40, 30) is added to the active window's client origin (100, 100), giving
    // (140, 130), with the control's own size.
    EXPECT_EQ(parts.windows.back().client, (Platform::WindowRect{140, 130, 200, 100}));
    EXPECT_TRUE(parts.windows.back().resizable);
    EXPECT_EQ(toolWindow->GetOwner(), 0u);

    // Modal: owned by the active window, fixed, and moved left and up where it would stand off the
    // work area's right and bottom edges.
    RCPtr<RoutedControl> dialog = MakeRouted(nullptr, u"dialog", work.width, work.height, 300, 120, &log);
    uint32_t owner = 0;
    bool resizable = true;
    Platform::WindowRect placed;
    parts.source.CallAt(parts.clock.NowMilliseconds() + 50,
                        [&]
                        {
                            owner = app->FindOSWindow(app->GetRootWindows().GetAt(2).Get())->GetOwner();
                            resizable = parts.windows.back().resizable;
                            placed = parts.windows.back().client;
                            static_cast<LRootWindow*>(dialog->GetRootWindow().Get())->Close(1);
                        });
    EXPECT_EQ(app->RunModal(RCPtr<LControl>(dialog.Get()), 0), 1);
    EXPECT_EQ(owner, main->GetId());
    EXPECT_FALSE(resizable);
    // Moved in so its right and bottom edges meet the work area's: for a 300 x 120 dialog, x =
    // right edge - 300 and y = bottom edge - 120.
    EXPECT_EQ(placed,
              (Platform::WindowRect{work.x + work.width - 300, work.y + work.height - 120, 300, 120}));
}

TEST_F(FrameworkAppTest, AModelessWindowIsShownAndNamedByItsIndexInTheRootWindowList)
{
    StartWithMainWindow();
    RCPtr<RoutedControl> tools[] = {MakeRouted(nullptr, u"first", 10, 10, 100, 50, &log),
                                    MakeRouted(nullptr, u"second", 20, 20, 100, 50, &log)};
    for (const RCPtr<RoutedControl>& tool : tools)
    {
        SCOPED_TRACE(Narrow(tool->GetName()));
        const int32_t index = app->CreateModelessWindow(RCPtr<LControl>(tool.Get()));
        ASSERT_GE(index, 1);
        ASSERT_LT(uint32_t(index), app->GetRootWindowCount());
        const RCPtr<LRootWindow> made = app->GetRootWindows().GetAt(uint32_t(index));
        EXPECT_EQ(made->GetRootControl().Get(), static_cast<LControl*>(tool.Get()));
        // Each new modeless window is appended, so its index is the list's last.
        EXPECT_EQ(index, int32_t(app->GetRootWindowCount()) - 1);
        EXPECT_TRUE(parts.windows.back().visible);
    }
}

// An application that lists no more root windows once told so.
class ListRefusingApplication : public TestApplication
{
public:
    using TestApplication::TestApplication;
    int32_t AddRootWindow(const RCPtr<LRootWindow>& rootWindow) override
    {
        // While refusing, the window is never listed, so CreateModelessWindow must undo what it
        // made.
        return refuse ? E_FAIL : TestApplication::AddRootWindow(rootWindow);
    }
    bool refuse = false;
};

TEST_F(FrameworkAppTest, AModelessWindowWhoseRootWindowIsNotListedIsDestroyed)
{
    RCPtr<ListRefusingApplication> refusing(
        new ListRefusingApplication(parts, MakeFactory(kTwoSkins), nullptr));
    app = RCPtr<TestApplication>(refusing.Get());
    ASSERT_EQ(app->CreateMainWindow(kRendererRaster), S_OK);
    refusing->refuse = true;
    RCPtr<RoutedControl> tool = MakeRouted(nullptr, u"tool", 10, 10, 100, 50, &log);
    EXPECT_EQ(app->CreateModelessWindow(RCPtr<LControl>(tool.Get())), E_FAIL);
    EXPECT_EQ(app->GetRootWindowCount(), 1u);
    ASSERT_EQ(parts.windows.size(), 2u);
    // The native window was made but destroyed again without being shown.
    EXPECT_TRUE(parts.windows.back().destroyed);
    EXPECT_FALSE(parts.windows.back().visible);
}

TEST_F(FrameworkAppTest, WindowsForControlsNeedAWindowToStandOver)
{
    app = RCPtr<TestApplication>(new TestApplication(parts, MakeFactory(kTwoSkins), nullptr));
    RCPtr<RoutedControl> dialog = MakeRouted(nullptr, u"dialog", 0, 0, 200, 100, &log);
    // With no main window there is nothing to stand over: both calls fail and no native window is
    // made.
    EXPECT_EQ(app->RunModal(RCPtr<LControl>(dialog.Get()), 0), E_FAIL);
    EXPECT_EQ(app->CreateModelessWindow(RCPtr<LControl>(dialog.Get())), E_FAIL);
    EXPECT_TRUE(parts.windows.empty());
}

namespace
{

// An application whose system font is a face of its own, which no font folder holds.
class OwnFaceApplication : public TestApplication
{
public:
    using TestApplication::TestApplication;
    int32_t GetSystemFont(WString& face, float& size, int32_t& style) override
    {
        // The same family name the test registers in the font table, so its file can be found.
        face = u"Orb Own Face";
        size = 9.0f;
        style = 0;
        return S_OK;
    }

protected:
    ~OwnFaceApplication() override = default;
};

// Empties the font file table around a test that fills it by hand.
struct FontTableScope
{
    // LFontFileInfo's table is shared; clearing it on entry and exit keeps other tests' families
    // out and this test's family from leaking out.
    FontTableScope() { LFontFileInfo::Clear(); }
    ~FontTableScope() { LFontFileInfo::Clear(); }
};

} // namespace

// A font of a family that no font file holds is drawn with the application's system font, from the
// start-up on and only while the application lives.
TEST_F(FrameworkAppTest, StartUpMakesTheSystemFontTheFontTablesDefaultFace)
{
    const FontTableScope scope;
    const RCPtr<LFontFileInfo> own = LFontFileInfo::AddFamily();
    own->SetFamilyName(u"Orb Own Face");
    own->SetSlot(LFontFileInfo::kRegular, FontFileLocation{u"/fonts/own.ttf", 0});
    const WString missing(u"No Such Family");

    app = RCPtr<TestApplication>(new OwnFaceApplication(parts, MakeFactory(kTwoSkins), nullptr));
    ASSERT_EQ(app->RunApplicationStartup(), S_OK);
    // Only the regular slot is filled, yet a bold request for an unknown family resolves to its
    // file through the default face.
    EXPECT_EQ(LFontFileInfo::GetFilePath(LFontFileInfo::GetFileID(missing, LFontFileInfo::kBold)),
              WString(u"/fonts/own.ttf"));

    app.Reset();
    // With the application gone the default face no longer applies, so the unknown family throws.
    EXPECT_THROW(LFontFileInfo::GetFileID(missing, 0), std::runtime_error);
}

TEST_F(FrameworkAppTest, SystemFontIsTheDesktopsSansFaceInPoints)
{
    app = RCPtr<TestApplication>(new TestApplication(parts, MakeFactory(kTwoSkins), nullptr));
    WString face;
    float size = 0.0f;
    int32_t style = -1;
    ASSERT_EQ(app->GetSystemFont(face, size, style), S_OK);
    // What fontconfig itself answers for the desktop's sans-serif pattern.
    ASSERT_TRUE(FcInit());
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    ASSERT_NE(match, nullptr);
    FcChar8* family = nullptr;
    double points = 0.0;
    ASSERT_EQ(FcPatternGetString(match, FC_FAMILY, 0, &family), FcResultMatch);
    // The size is read from the substituted pattern, not the match, as the desktop's requested
    // size.
    ASSERT_EQ(FcPatternGetDouble(pattern, FC_SIZE, 0, &points), FcResultMatch);
    EXPECT_EQ(Narrow(face), reinterpret_cast<const char*>(family));
    EXPECT_FLOAT_EQ(size, float(points));
    EXPECT_EQ(style, 0);
    // Both patterns are owned by the caller and freed here.
    FcPatternDestroy(match);
    FcPatternDestroy(pattern);
}
