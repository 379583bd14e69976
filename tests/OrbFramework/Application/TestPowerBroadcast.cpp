// A sleep of the machine as the program's windows hear of it, through the application's own message
// loop: the main window tells the application once per sleep and every window is drawn again whole;
// while the machine stays awake, or only pauses, nothing is told and nothing drawn.
#include "OrbFramework/Application/Support/AppFixture.h"

#include "OrbFramework/ControlBase/Control/Support/ControlTestSupport.h"
#include "Platform/Window/HostMessage.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace OrbTest;
using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAreArray;

namespace
{

class PowerBroadcastTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        StartWithMainWindow();
        // Controls in opposite corners of each window: a whole repaint draws them all.
        Corner(root.Get(), u"mainTopLeft", 0, 0);
        Corner(root.Get(), u"mainBottomRight", 630, 470);
        secondWindow = AddSecondWindow(second);
        Corner(second.Get(), u"secondTopLeft", 0, 0);
        Corner(second.Get(), u"secondBottomRight", 290, 190);
        // What the windows showed before is drawn.
        main->Paint();
        secondWindow->Paint();
        paintLog.clear();
    }

    void Corner(LControl* parent, const char16_t* name, double x, double y)
    {
        corners.push_back(MakeControl(parent, name, x, y, 10, 10));
        corners.back()->mPaintLog = &paintLog;
    }

    // The application's loop for one second of its clock, the machine asleep for the time a tenth of a
    // second in.
    void RunAsleepFor(uint64_t asleep)
    {
        const uint32_t start = parts.clock.NowMilliseconds();
        if (asleep > 0)
            parts.source.CallAt(start + 100, [this, asleep] { parts.clock.Sleep(asleep); });
        parts.source.CallAt(start + 1000, [this] { app->GetEventLoop().PostQuit(0); });
        app->RunMessageLoop();
    }

    // The controls drawn, behind their children.
    std::vector<std::string> Painted() const
    {
        std::vector<std::string> names;
        for (const std::string& entry : paintLog)
            if (entry.find('+') == std::string::npos)
                names.push_back(entry.substr(0, entry.find('@')));
        return names;
    }

    OSWindow* secondWindow = nullptr;
    RCPtr<RoutedControl> second;
    std::vector<RCPtr<TestControl>> corners;
    std::vector<std::string> paintLog;
};

TEST_F(PowerBroadcastTest, AResumeIsToldTheApplicationOnceAndRedrawsEveryWindowWhole)
{
    const std::vector<std::string> everything = {"mainTopLeft", "mainBottomRight", "secondTopLeft",
                                                 "secondBottomRight"};
    const struct
    {
        const char* what;
        uint64_t asleep;
        std::vector<uint32_t> told;
        std::vector<std::string> drawn;
    } phases[] = {
        {"awake", 0, {}, {}},
        {"a pause shorter than a sleep", 400, {}, {}},
        {"asleep for an hour", 3600 * 1000, {Platform::PowerEvent::ResumeAutomatic}, everything},
        {"awake again: the resume is not told twice", 0, {}, {}},
    };
    for (const auto& phase : phases)
    {
        SCOPED_TRACE(phase.what);
        app->powerEvents.clear();
        paintLog.clear();
        RunAsleepFor(phase.asleep);
        EXPECT_THAT(app->powerEvents, ElementsAreArray(phase.told));
        EXPECT_THAT(Painted(), UnorderedElementsAreArray(phase.drawn));
        EXPECT_FALSE(main->NeedsPaint());
    }
}

} // namespace
