// The windows the desktop application makes: the main window's first title and its fit into the work
// area without a stored placement; windows opened for controls, drawn by the renderer of the window
// they open over, and the descriptor a modeless one needs; the application's icon on every window.
#include "OrbFramework/Application/Support/AppFixture.h"

#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/ControlBase/Control/Support/ControlTestSupport.h"
#include "OrbFramework/objectbase/Exception.h"
#include "Platform/Resources/EmbeddedResources.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

using namespace OrbTest;

namespace
{

class ApplicationWindowsTest : public AppFixture
{
protected:
    // The frame of a fake window, as the window host sees it.
    static Platform::WindowRect Frame(const Platform::FakeNativeWindow::State& state)
    {
        return {state.client.x - state.frameLeft, state.client.y - state.frameTop,
                state.client.width + state.frameLeft + state.frameRight,
                state.client.height + state.frameTop + state.frameBottom};
    }
};

TEST_F(ApplicationWindowsTest, TheMainWindowIsFirstTitledWithTheCompanysName)
{
    app = RCPtr<TestApplication>(new TestApplication(parts, MakeFactory(""), nullptr));
    ASSERT_NE(app->GetCompanyName(), app->GetProductName());
    ASSERT_EQ(app->CreateMainWindow(kRendererRaster), S_OK);
    ASSERT_EQ(parts.windows.size(), 1u);
    EXPECT_EQ(parts.windows.front().title, Narrow(app->GetCompanyName()));
}

// The first start has no stored placement: the window made at its initial rectangle is still shrunk
// and moved into a work area smaller than it.
TEST_F(ApplicationWindowsTest, AFirstStartOnASmallScreenOpensTheMainWindowInsideIt)
{
    const struct
    {
        const char* what;
        Platform::WindowRect workArea;
    } cases[] = {
        {"smaller both ways", {0, 0, 1024, 600}}, {"too narrow", {0, 0, 1000, 1040}},
        {"too low", {0, 0, 1920, 700}},           {"offset and small", {200, 100, 800, 500}},
        {"room enough", {0, 0, 1920, 1040}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A start of its own each: nothing stored by the one before.
        TestApplication::Parts first;
        first.workArea = c.workArea;
        RCPtr<TestApplication> started(new TestApplication(first, MakeFactory(""), nullptr));
        const RectI initial = started->GetInitialMainWindowRect();
        ASSERT_EQ(started->CreateMainWindow(kRendererRaster), S_OK);
        ASSERT_EQ(first.windows.size(), 1u);
        const Platform::FakeNativeWindow::State& made = first.windows.front();
        const Platform::WindowRect frame = Frame(made);
        EXPECT_TRUE(c.workArea.ContainsRect(frame))
            << frame.x << "," << frame.y << " " << frame.width << " x " << frame.height;
        // Only what does not fit is taken off.
        const int32_t frameWidth = made.frameLeft + made.frameRight;
        const int32_t frameHeight = made.frameTop + made.frameBottom;
        EXPECT_EQ(frame.width, std::min(initial.width + frameWidth, c.workArea.width));
        EXPECT_EQ(frame.height, std::min(initial.height + frameHeight, c.workArea.height));
        if (c.workArea.ContainsRect({initial.x - made.frameLeft, initial.y - made.frameTop,
                                     initial.width + frameWidth, initial.height + frameHeight}))
        {
            EXPECT_EQ(made.client,
                      (Platform::WindowRect{initial.x, initial.y, initial.width, initial.height}));
        }
        // Nothing stored was applied.
        EXPECT_EQ(made.placement, Platform::WindowPlacement{});
        started.Reset();
    }
}

TEST_F(ApplicationWindowsTest, WindowsOpenedForControlsAreDrawnByTheRendererOfTheWindowTheyOpenOver)
{
    StartWithMainWindow();
    const RCPtr<LRenderer> mainRenderer = main->GetRenderer();
    ASSERT_TRUE(mainRenderer);

    RCPtr<RoutedControl> tool;
    OSWindow* toolWindow = AddSecondWindow(tool);
    ASSERT_NE(toolWindow, nullptr);
    EXPECT_EQ(toolWindow->GetRenderer().Get(), mainRenderer.Get());
    // Each window draws into a context of its own.
    ASSERT_TRUE(toolWindow->GetRenderContext());
    EXPECT_NE(toolWindow->GetRenderContext().Get(), main->GetRenderContext().Get());

    // A modal window opened over the tool window (now active) shares the same renderer.
    RCPtr<RoutedControl> dialog = MakeRouted(nullptr, u"dialog", 10, 10, 120, 60, &log);
    LRenderer* modalRenderer = nullptr;
    parts.source.CallAt(
        parts.clock.NowMilliseconds() + 50,
        [&]
        {
            const uint32_t last = app->GetRootWindowCount() - 1;
            modalRenderer = app->FindOSWindow(app->GetRootWindows().GetAt(last).Get())->GetRenderer().Get();
            static_cast<LRootWindow*>(dialog->GetRootWindow().Get())->Close(1);
        });
    EXPECT_EQ(app->RunModal(RCPtr<LControl>(dialog.Get()), 0), 1);
    EXPECT_EQ(modalRenderer, mainRenderer.Get());
}

// The main window, a modeless window and a modal one opened for controls all show the icon the
// application gives: this suite's embedded icon 2002.
TEST_F(ApplicationWindowsTest, EveryWindowShowsTheApplicationsIcon)
{
    const std::span<const uint8_t> embedded = Platform::FindResource("ICON", "ICON_2002");
    ASSERT_FALSE(embedded.empty()) << "the suite embeds an icon 2002";
    const std::vector<uint8_t> icon(embedded.begin(), embedded.end());
    StartWithMainWindow();
    ASSERT_EQ(app->GetIcon().data(), embedded.data());

    RCPtr<RoutedControl> tool;
    ASSERT_NE(AddSecondWindow(tool), nullptr);
    RCPtr<RoutedControl> dialog = MakeRouted(nullptr, u"dialog", 10, 10, 120, 60, &log);
    std::vector<uint8_t> modalIcon;
    parts.source.CallAt(parts.clock.NowMilliseconds() + 50,
                        [&]
                        {
                            modalIcon = parts.windows.back().icon;
                            static_cast<LRootWindow*>(dialog->GetRootWindow().Get())->Close(1);
                        });
    EXPECT_EQ(app->RunModal(RCPtr<LControl>(dialog.Get()), 0), 1);
    ASSERT_EQ(parts.windows.size(), 3u);
    EXPECT_EQ(parts.windows[0].icon, icon) << "the main window";
    EXPECT_EQ(parts.windows[1].icon, icon) << "the modeless window";
    EXPECT_EQ(modalIcon, icon) << "the modal window, while it is open";
}

TEST_F(ApplicationWindowsTest, AModelessWindowForAControlWithoutADescriptorIsRefused)
{
    StartWithMainWindow();
    RCPtr<RoutedControl> bare(new RoutedControl(nullptr, u"bare"));
    ASSERT_FALSE(bare->GetLayout());
    std::string error = "nothing thrown";
    try
    {
        app->CreateModelessWindow(RCPtr<LControl>(bare.Get()));
    }
    catch (const std::runtime_error& thrown)
    {
        error = thrown.what();
    }
    EXPECT_THAT(error, ::testing::HasSubstr("Null Pointer : Control descriptor is null"));
    EXPECT_EQ(parts.windows.size(), 1u) << "no window was made";
    EXPECT_EQ(app->GetRootWindowCount(), 1u);
}

// Sharing the renderer, each window still shows its own controls, before and after the other paints.
TEST(ApplicationWindowsDrawing, AWindowSharingTheRendererDrawsItsOwnControlsAndLeavesTheOthers)
{
    UiFixture ui;
    ui.SetWindowSize(400, 300);
    ASSERT_TRUE(ui.Start(UiSkinDocument(
        UiSubControl("Fixture.Panel", "mainControl", 0, 0, 400, 300, "Fixture.Back",
                     UiSubControl("Fixture.Panel", "mark", 10, 10, 20, 10, "Fixture.Panel")) +
        UiSubControl("Fixture.Panel", "tool", 0, 0, 120, 80, "Fixture.ToolTip",
                     UiSubControl("Fixture.Panel", "toolMark", 60, 40, 20, 10, "Fixture.Panel")))));
    RCPtr<LControl> tool;
    ASSERT_EQ(ui.App().CreateTopLevelControl(tool, u"tool"), S_OK);
    ASSERT_GE(ui.App().CreateModelessWindow(tool), 1);
    OSWindow* toolWindow = ui.TopWindow();
    ASSERT_NE(toolWindow, &ui.Window());
    ASSERT_EQ(toolWindow->GetRenderer().Get(), ui.Window().GetRenderer().Get());
    const Platform::ImageSurface& toolImage =
        dynamic_cast<const UiFixtureNativeWindow&>(toolWindow->GetNative()).GetPresenter()->GetWindowImage();
    const auto paintTool = [&]
    {
        toolWindow->InvalidateAll();
        toolWindow->OnPaint(Platform::WindowRect{});
    };

    paintTool();
    EXPECT_EQ(toolImage.GetPixel(5, 5), kToolTipColor);
    EXPECT_EQ(toolImage.GetPixel(65, 45), kPanelColor);
    ui.PaintAll();
    EXPECT_EQ(ui.Pixel(15, 15), kPanelColor);
    EXPECT_EQ(ui.Pixel(200, 150), kBackColor);
    paintTool();
    EXPECT_EQ(toolImage.GetPixel(5, 5), kToolTipColor);
    EXPECT_EQ(toolImage.GetPixel(65, 45), kPanelColor);
    EXPECT_EQ(ui.Pixel(65, 45), kBackColor) << "the tool's mark is not in the main window";
}

} // namespace
