#include "Platform/Window/Support/HostFixture.h"

#include "Platform/Window/Testing/ScriptedMessageBox.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

using namespace Platform;
using namespace Platform::Testing;
using ::testing::ElementsAre;

namespace
{

class EventLoopTest : public HostFixture
{
protected:
    // Records idle calls as "I" (first of a period) and "i" (later ones).
    void RecordIdle(bool wantMore)
    {
        loop.SetIdleHandler(
            [this, wantMore](bool first)
            {
                idleCalls += first ? "I" : "i";
                return wantMore;
            });
    }
    std::string idleCalls;
};

TEST_F(EventLoopTest, AnIdlePeriodHasAtMostThreeCallsAndActivityStartsTheNext)
{
    RecordIdle(true);
    Window& w = AddWindow();
    source.PostAt(clock.NowMilliseconds() + 10, MakeKeyMessage(HostMessageKind::KeyDown, w.id, 'A', false));
    source.EndAt(clock.NowMilliseconds() + 20);
    EXPECT_EQ(loop.Run(), ScriptedEventSource::ExhaustedQuitCode);
    EXPECT_EQ(idleCalls, "Iii"
                         "Iii");
}

TEST_F(EventLoopTest, IdleWorkThatIsDoneEndsThePeriodAfterOneCall)
{
    RecordIdle(false);
    source.EndAt(clock.NowMilliseconds() + 5);
    loop.Run();
    EXPECT_EQ(idleCalls, "I");
}

TEST_F(EventLoopTest, ThePeriodicWakeUpStartsAnIdlePeriodEveryThirtyThreeMilliseconds)
{
    RecordIdle(false);
    Window& w = AddWindow();
    loop.StartTimer(w.id, 1, 33);
    const uint32_t start = clock.NowMilliseconds();
    source.EndAt(start + 33 * 10 + 1);
    loop.Run();
    // The period at the start, then one per wake-up.
    EXPECT_EQ(idleCalls, std::string(11, 'I'));
    for (uint32_t wait : source.GetWaits())
        EXPECT_LE(wait, 33u);
    // Nothing was invalidated: nothing was painted.
    EXPECT_THAT(w.client.calls, ::testing::IsEmpty());
}

TEST_F(EventLoopTest, PaintsAndMovesToTheSamePointAreNotActivity)
{
    RecordIdle(false);
    Window& w = AddWindow();
    source.PostAt(clock.NowMilliseconds() + 10, MakeMoveMessage(w.id, {5, 5}));
    source.PostAt(clock.NowMilliseconds() + 20, MakeMoveMessage(w.id, {5, 5}));
    source.CallAt(clock.NowMilliseconds() + 30, [&] { w.host->InvalidateRect({0, 0, 4, 4}); });
    source.EndAt(clock.NowMilliseconds() + 40);
    loop.Run();
    EXPECT_EQ(idleCalls, "II"); // the start and the first move only
    EXPECT_EQ(w.client.calls.back(), "Paint 0,0 4x4");
}

TEST_F(EventLoopTest, APaintComesOnceAfterAllWaitingInputIsHandled)
{
    Window& w = AddWindow();
    struct Invalidating : RecordingHostClient
    {
        WindowHost* host = nullptr;
        void OnMouseMove(WindowPoint p, uint32_t modifiers) override
        {
            RecordingHostClient::OnMouseMove(p, modifiers);
            host->InvalidateRect({p.x, p.y, 1, 1});
        }
    } client;
    client.host = w.host;
    w.host->SetClient(&client);
    for (int i = 0; i < 3; ++i)
        source.Post(MakeMoveMessage(w.id, {i, i}));
    source.EndAt(clock.NowMilliseconds() + 1);
    loop.Run();
    EXPECT_THAT(client.calls, ElementsAre("Move mods=0x0 at 0,0", "Move mods=0x0 at 1,1",
                                          "Move mods=0x0 at 2,2", "Paint 0,0 3x3"));
}

// The machine sleeping while the loop waits: every window hears of it at the loop's next wake-up, once
// per sleep, a disabled one too; a time asleep that stood still, or grew by less than a sleep, tells
// nothing. The loop waits no differently for it: as long as its timers say, or for ever without one.
TEST(EventLoopSleep, ASleepOfTheMachineIsToldEveryWindowOnceAtTheNextWakeUp)
{
    constexpr uint64_t kNight = 8ull * 3600 * 1000;
    const struct
    {
        const char* what;
        std::vector<uint64_t> sleeps;
        bool wakeTimers;
        size_t told;
    } cases[] = {
        {"awake all along", {}, true, 0},
        {"a pause shorter than a sleep", {EventLoop::MinimumSleepMilliseconds - 1}, true, 0},
        {"a minute asleep", {60000}, true, 1},
        {"a minute asleep, no timer to wake the loop", {60000}, false, 1},
        {"two nights", {kNight, kNight}, true, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ManualClock clock;
        clock.Sleep(12345); // asleep before the program started
        ScriptedEventSource source{clock};
        FakeNativeWindow::State states[2];
        RecordingHostClient clients[2];
        EventLoop loop{source, clock};
        for (uint32_t i = 0; i < 2; ++i)
        {
            const uint32_t windowId = i + 1;
            WindowHost* host = loop.AddWindow(
                std::make_unique<WindowHost>(loop, std::make_unique<FakeNativeWindow>(windowId, states[i])));
            host->SetClient(&clients[i]);
            if (c.wakeTimers)
                loop.StartTimer(windowId, 1, 33);
        }
        loop.FindWindow(2)->SetEnabled(false);
        const uint32_t start = clock.NowMilliseconds();
        for (size_t i = 0; i < c.sleeps.size(); ++i)
            source.CallAt(start + 100 + 200 * uint32_t(i),
                          [&clock, asleep = c.sleeps[i]] { clock.Sleep(asleep); });
        source.EndAt(start + 1000);
        EXPECT_EQ(loop.Run(), ScriptedEventSource::ExhaustedQuitCode);
        for (const RecordingHostClient& client : clients)
            EXPECT_EQ(size_t(std::count(client.calls.begin(), client.calls.end(), "PowerBroadcast 18")),
                      c.told);
        for (uint32_t wait : source.GetWaits())
        {
            if (c.wakeTimers)
                EXPECT_LE(wait, 33u);
            else
                EXPECT_EQ(wait, EventSource::WaitForever);
        }
    }
}

TEST_F(EventLoopTest, QuitEndsTheLoopWithItsCode)
{
    loop.PostQuit(42);
    EXPECT_EQ(loop.Run(), 42);
}

TEST_F(EventLoopTest, ModalLoopDisablesItsOwnerAndEndsWithTheResultOfEndModal)
{
    Window& owner = AddWindow();
    Window& dialog = AddWindow();
    dialog.host->SetOwner(owner.id);
    int kicks = 0;
    dialog.client.kickIdle = [&](bool)
    {
        EXPECT_FALSE(owner.host->IsEnabled());
        if (++kicks == 2)
            dialog.host->EndModal(7);
        return false;
    };
    loop.StartTimer(dialog.id, 1, 33);
    EXPECT_EQ(dialog.host->RunModalLoop(), 7);
    EXPECT_TRUE(owner.host->IsEnabled());
    EXPECT_TRUE(dialog.state.destroyed);
    EXPECT_THAT(dialog.state.shows, ElementsAre(ShowCommand::Show)); // shown at its first idle
    EXPECT_EQ(dialog.state.activations, 1) << "the window shown over its owner takes the keyboard";
    // The window object goes at the next point the loop deletes windows.
    loop.PostQuit(0);
    loop.Run();
    EXPECT_EQ(loop.FindWindow(dialog.id), nullptr);
}

TEST_F(EventLoopTest, ModalLoopEndedByQuitStillEnablesItsOwnerAndDestroysItsWindow)
{
    Window& owner = AddWindow();
    Window& dialog = AddWindow();
    dialog.host->SetOwner(owner.id);
    source.PostAt(clock.NowMilliseconds() + 50,
                  []
                  {
                      HostMessage quit;
                      quit.kind = HostMessageKind::Quit;
                      quit.quitCode = 3;
                      return quit;
                  }());
    EXPECT_EQ(dialog.host->RunModalLoop(), -1);
    EXPECT_TRUE(owner.host->IsEnabled());
    EXPECT_TRUE(dialog.state.destroyed);
    // The quit is passed on to the outer loop.
    EXPECT_EQ(loop.Run(), 3);
    EXPECT_EQ(loop.FindWindow(dialog.id), nullptr);
}

TEST_F(EventLoopTest, AWindowClosedFromItsOwnIdleWorkIsDeletedOnlyAfterThatWorkReturns)
{
    Window& w = AddWindow();
    const uint32_t id = w.id;
    bool stillThereAfterClose = false;
    int calls = 0;
    loop.SetIdleHandler(
        [&](bool)
        {
            if (++calls == 1)
            {
                w.host->EndModal(0); // not modal: the window ends
                // The object must outlive this call: the pump that closed it is still running on it.
                stillThereAfterClose = loop.FindWindow(id) == w.host && w.host->IsDestroyed();
            }
            return false;
        });
    source.EndAt(clock.NowMilliseconds() + 1);
    loop.Run();
    EXPECT_TRUE(stillThereAfterClose);
    EXPECT_EQ(loop.FindWindow(id), nullptr);
}

TEST_F(EventLoopTest, ProgrammaticCloseDestroysAndDeletesTheWindow)
{
    Window& w = AddWindow();
    loop.PostClose(w.id);
    source.EndAt(clock.NowMilliseconds() + 1);
    loop.Run();
    EXPECT_TRUE(w.state.destroyed);
    EXPECT_EQ(loop.FindWindow(w.id), nullptr);
}

TEST_F(EventLoopTest, QuitRequestOfTheSessionIsTheMainWindowsCloseBox)
{
    Window& main = AddWindow();
    Window& other = AddWindow();
    source.Post(MakeWindowMessage(HostMessageKind::QuitRequest, 0));
    source.EndAt(clock.NowMilliseconds() + 1);
    loop.Run();
    EXPECT_THAT(main.client.calls, ElementsAre("CloseBox"));
    EXPECT_THAT(other.client.calls, ::testing::IsEmpty());
}

// What holds the main window disabled when the session asks the program to quit.
enum class OverTheMainWindow
{
    ModalWindow,
    MessageBox,
    DialogOfAnotherProgram,
};

class QuitRequestTest : public EventLoopTest, public ::testing::WithParamInterface<OverTheMainWindow>
{
};

// The session's quit request is no input: it reaches the main window's framework side, as its close
// box would, also while the window is disabled under something of the program's; a close click on the
// disabled window stays ignored. A dialog of another program is told to end, and once the request is
// in, no later box or dialog is shown (a box answers as Escape would).
TEST_P(QuitRequestTest, ReachesTheMainWindowWhateverHoldsItDisabledAndNoLaterDialogIsShown)
{
    Window& main = AddWindow();
    bool mainDisabled = false;
    const auto whileOpen = [&]
    {
        mainDisabled = !main.host->IsEnabled();
        source.Post(MakeWindowMessage(HostMessageKind::CloseBox, main.id));
        source.Post(MakeWindowMessage(HostMessageKind::QuitRequest, 0));
    };
    switch (GetParam())
    {
    case OverTheMainWindow::ModalWindow:
    {
        Window& dialog = AddWindow();
        dialog.host->SetOwner(main.id);
        int kicks = 0;
        dialog.client.kickIdle = [&](bool)
        {
            if (++kicks == 1)
                whileOpen();
            else
                dialog.host->EndModal(1);
            return false;
        };
        EXPECT_EQ(dialog.host->RunModalLoop(), 1);
        break;
    }
    case OverTheMainWindow::MessageBox:
    {
        ScriptedMessageBox box(MessageBoxResult::Ok);
        box.SetWhileOpen([&](const MessageBoxRequest&) { whileOpen(); });
        EXPECT_EQ(loop.ShowMessageBox(box, {main.id, "text", "caption", MessageBoxStyle::Ok}),
                  MessageBoxResult::Ok);
        break;
    }
    case OverTheMainWindow::DialogOfAnotherProgram:
    {
        std::vector<bool> stillWanted;
        EXPECT_TRUE(loop.RunDialogOver(main.id,
                                       [&](const std::function<bool()>& whileWaiting)
                                       {
                                           stillWanted.push_back(whileWaiting());
                                           whileOpen();
                                           stillWanted.push_back(whileWaiting());
                                       }));
        EXPECT_THAT(stillWanted, ElementsAre(true, false));
        break;
    }
    }
    EXPECT_TRUE(mainDisabled);
    EXPECT_THAT(main.client.calls, ElementsAre("CloseBox"));
    EXPECT_TRUE(loop.IsQuitRequested());

    ScriptedMessageBox later(MessageBoxResult::Yes);
    EXPECT_EQ(loop.ShowMessageBox(later, {main.id, "text", "caption", MessageBoxStyle::YesNoCancel}),
              MessageBoxResult::Cancel);
    EXPECT_THAT(later.GetRequests(), ::testing::IsEmpty());
    bool laterDialogRan = false;
    EXPECT_FALSE(loop.RunDialogOver(main.id, [&](const std::function<bool()>&) { laterDialogRan = true; }));
    EXPECT_FALSE(laterDialogRan);
    EXPECT_TRUE(main.host->IsEnabled());
}

INSTANTIATE_TEST_SUITE_P(OverTheMainWindow, QuitRequestTest,
                         ::testing::Values(OverTheMainWindow::ModalWindow, OverTheMainWindow::MessageBox,
                                           OverTheMainWindow::DialogOfAnotherProgram),
                         [](const ::testing::TestParamInfo<OverTheMainWindow>& info)
                         {
                             switch (info.param)
                             {
                             case OverTheMainWindow::ModalWindow:
                                 return "ModalWindow";
                             case OverTheMainWindow::MessageBox:
                                 return "MessageBox";
                             default:
                                 return "DialogOfAnotherProgram";
                             }
                         });

TEST_F(EventLoopTest, NoIdleWorkRunsWhileAMessageBoxIsOpenAndItsOwnerIsDisabled)
{
    RecordIdle(false);
    Window& w = AddWindow();
    loop.StartTimer(w.id, 1, 33);
    ScriptedMessageBox box(MessageBoxResult::No);
    bool ownerDisabled = false;
    box.SetWhileOpen(
        [&](const MessageBoxRequest&)
        {
            ownerDisabled = !w.host->IsEnabled();
            clock.Advance(500); // the user reads for half a second
        });
    int32_t answer = 0;
    std::string idleWhenShown;
    source.CallAt(clock.NowMilliseconds() + 10,
                  [&]
                  {
                      idleWhenShown = idleCalls;
                      answer = loop.ShowMessageBox(box, {w.id, "text", "caption", MessageBoxStyle::YesNo});
                  });
    source.EndAt(clock.NowMilliseconds() + 10 + 500 + 1);
    loop.Run();
    EXPECT_EQ(answer, MessageBoxResult::No);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(w.host->IsEnabled());
    ASSERT_EQ(box.GetRequests().size(), 1u);
    EXPECT_EQ(box.GetRequests()[0].caption, "caption");
    // After the box, the timer that fell behind wakes the loop once, not once per missed period.
    EXPECT_EQ(idleCalls, idleWhenShown + "I");
}

// Clicks and keys made on the owner while the box is open are dropped, not run once it has gone;
// a window the box does not cover still gets its input, and a quit waits for the loop.
TEST_F(EventLoopTest, InputUnderAMessageBoxIsDroppedOnceItCloses)
{
    RecordIdle(false);
    Window& w = AddWindow();
    Window& other = AddWindow();
    ScriptedMessageBox box(MessageBoxResult::Ok);
    box.SetWhileOpen(
        [&](const MessageBoxRequest&)
        {
            for (int round = 0; round < 2; ++round)
            {
                source.Post(MakeButtonMessage(HostMessageKind::ButtonDown, w.id, 1, {5, 5}));
                source.Post(MakeButtonMessage(HostMessageKind::ButtonUp, w.id, 1, {5, 5}));
            }
            source.Post(MakeKeyMessage(HostMessageKind::KeyDown, w.id, 'S', false));
            source.Post(MakeMoveMessage(other.id, {3, 3}));
            loop.PostQuit(7);
        });
    EXPECT_EQ(loop.ShowMessageBox(box, {w.id, "text", "caption", MessageBoxStyle::Ok}), MessageBoxResult::Ok);
    EXPECT_TRUE(w.host->IsEnabled());
    EXPECT_EQ(loop.Run(), 7);
    EXPECT_THAT(w.client.calls, ::testing::IsEmpty());
    EXPECT_THAT(other.client.calls, ElementsAre("Move mods=0x0 at 3,3"));
    EXPECT_EQ(idleCalls, "");
}

// A dialog of another program over a window: while it is open and once it ends, what arrived is
// handled without running idle work; input to the disabled owner is dropped, its paint is done, and a
// quit waits for the loop.
TEST_F(EventLoopTest, InputUnderADialogOfAnotherProgramIsDroppedAndAQuitWaitsForTheLoop)
{
    RecordIdle(false);
    Window& w = AddWindow();
    Window& other = AddWindow();
    bool ownerDisabled = false;
    std::vector<std::string> seenWhileWaiting;
    loop.RunDialogOver(w.id,
                       [&](const std::function<bool()>& whileWaiting)
                       {
                           ownerDisabled = !w.host->IsEnabled();
                           source.Post(MakeButtonMessage(HostMessageKind::ButtonDown, w.id, 1, {5, 5}));
                           source.Post(MakeButtonMessage(HostMessageKind::ButtonUp, w.id, 1, {5, 5}));
                           w.host->InvalidateRect({0, 0, 4, 4});
                           source.Post(MakeMoveMessage(other.id, {3, 3}));
                           whileWaiting();
                           seenWhileWaiting = w.client.calls;
                           // Typed just before the dialog ended, with the quit of the session.
                           source.Post(MakeKeyMessage(HostMessageKind::KeyDown, w.id, 'S', false));
                           loop.PostQuit(5);
                       });
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(w.host->IsEnabled());
    EXPECT_THAT(seenWhileWaiting, ElementsAre("Paint 0,0 4x4"));
    EXPECT_THAT(w.client.calls, ElementsAre("Paint 0,0 4x4"));
    EXPECT_THAT(other.client.calls, ElementsAre("Move mods=0x0 at 3,3"));
    EXPECT_EQ(idleCalls, "");
    EXPECT_EQ(loop.Run(), 5);
}

TEST(MessageBoxLayoutTest, ButtonsDefaultsAndEscapeFollowTheStyle)
{
    using namespace MessageBoxResult;
    struct Case
    {
        uint32_t style;
        std::vector<int32_t> buttons;
        int32_t onReturn;
        int32_t onEscape;
        MessageBoxIcon icon;
    };
    const Case cases[] = {
        {MessageBoxStyle::Ok | MessageBoxStyle::IconError, {Ok}, Ok, Ok, MessageBoxIcon::Error},
        {MessageBoxStyle::OkCancel, {Ok, Cancel}, Ok, Cancel, MessageBoxIcon::None},
        {MessageBoxStyle::YesNo | MessageBoxStyle::DefaultButton2 | MessageBoxStyle::IconQuestion,
         {Yes, No},
         No,
         No,
         MessageBoxIcon::Information},
        {MessageBoxStyle::YesNoCancel | MessageBoxStyle::DefaultButton3 | MessageBoxStyle::IconWarning,
         {Yes, No, Cancel},
         Cancel,
         Cancel,
         MessageBoxIcon::Warning},
        {MessageBoxStyle::RetryCancel | MessageBoxStyle::DefaultButton3,
         {Retry, Cancel},
         Retry,
         Cancel,
         MessageBoxIcon::None},
        {MessageBoxStyle::AbortRetryIgnore, {Abort, Retry, Ignore}, Abort, Ignore, MessageBoxIcon::None},
        {0xE, {Ok}, Ok, Ok, MessageBoxIcon::None},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.style);
        const MessageBoxLayout layout = DescribeMessageBox(c.style);
        EXPECT_EQ(layout.buttons, c.buttons);
        EXPECT_EQ(layout.returnResult, c.onReturn);
        EXPECT_EQ(layout.escapeResult, c.onEscape);
        EXPECT_EQ(layout.icon, c.icon);
    }
}

} // namespace
