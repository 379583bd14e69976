// What a window draws again after controls change: the areas they invalidated, not the rectangle
// around them all.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "Platform/Graphics/MemoryPresenter.h"

#include <gtest/gtest.h>

namespace OrbTest
{
namespace
{

using namespace Orb;

TEST(WindowRepaint, ControlsFarApartAreDrawnAgainOnTheirOwn)
{
    UiFixture ui;
    ui.SetWindowSize(400, 300);
    const auto panel = [](const char* name, int x, int y)
    { return UiSubControl("Fixture.Panel", name, x, y, 20, 10, "Fixture.Panel"); };
    ASSERT_TRUE(
        ui.Start(UiSkinDocument(UiSubControl("Fixture.Panel", "mainControl", 0, 0, 400, 300, "Fixture.Back",
                                             panel("topLeft", 10, 10) + panel("bottomRight", 350, 270)))));
    // The first paint draws and presents everything the window was waiting for.
    ui.Window().Paint();
    Platform::MemoryPresenter& window =
        *dynamic_cast<const UiFixtureNativeWindow&>(ui.Window().GetNative()).GetPresenter();
    const struct
    {
        const char* what;
        std::vector<const char*> changed;
        int64_t area; // pixels presented
    } cases[] = {
        {"one control", {"topLeft"}, 200},
        {"two far apart", {"topLeft", "bottomRight"}, 400},
        {"the same one twice", {"bottomRight", "bottomRight"}, 200},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        window.ForgetPresentations();
        for (const char* name : c.changed)
        {
            const RCPtr<LControl> control = ui.Find(name);
            ASSERT_TRUE(control);
            control->InvalidateLocal(RectD(0, 0, control->GetWidth(), control->GetHeight()), false);
        }
        // The paint the event loop runs for the window.
        ui.Window().Paint();
        int64_t presented = 0;
        for (const Platform::PixelRect& rect : window.GetPresentedRects())
            presented += int64_t(rect.width) * rect.height;
        EXPECT_EQ(presented, c.area);
    }
    // What the window shows is still the whole picture.
    EXPECT_EQ(ui.Pixel(15, 15), kPanelColor);
    EXPECT_EQ(ui.Pixel(200, 150), kBackColor);
}

} // namespace
} // namespace OrbTest
