// The file dropper: shown and out of the tab order whatever the skin says, moved by a left drag only,
// and taken out of its parent once the drag ends.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"
#include "OrbFramework/Controls/Support/SubControlXml.h"

#include "OrbFramework/Controls/FileDropper/LFileDropper.h"

#include <gmock/gmock.h>

namespace OrbTest
{
namespace
{

using namespace Orb;

std::string Dropper()
{
    // The skin hides it; creation shows it all the same.
    return WithAttributes(SubControl("Framework.FileDropper", "dropper", 20, 20, 40, 30, "Fixture.Button"),
                          "IsVisible=\"False\"");
}

const std::string kSkin = UiSkinDocument(
    MainControl(300, 200, SubControl("Fixture.Panel", "area", 10, 10, 280, 180, "Fixture.Panel", Dropper())));

class FileDropperTest : public UiTest
{
protected:
    void SetUp() override
    {
        ui.SetWindowSize(300, 200);
        ASSERT_TRUE(ui.Start(kSkin));
        dropper = ui.FindAs<LFileDropper>("area/dropper");
        ASSERT_TRUE(dropper);
    }

    RCPtr<LFileDropper> dropper;
};

TEST_F(FileDropperTest, IsShownAndNeverTakesTheFocus)
{
    EXPECT_TRUE(dropper->IsVisible());
    EXPECT_TRUE(dropper->IsNotFocusable());
    EXPECT_EQ(ui.Pixel(35, 35), kButtonLookColors[0]);
}

TEST_F(FileDropperTest, OnlyALeftPressPicksItUp)
{
    const PointI start = ui.OriginOf("area/dropper");
    for (const uint32_t button : {2u, 4u})
    {
        const PointI centre = ui.CenterOf("area/dropper");
        ui.Press(centre, button);
        ui.MoveTo(PointI(centre.x + 30, centre.y + 20));
        ui.Release(PointI(centre.x + 30, centre.y + 20), button);
        ui.Pump();
        EXPECT_EQ(dropper->GetDragMode(), 0) << button;
        EXPECT_EQ(ui.OriginOf("area/dropper"), start) << button;
        EXPECT_EQ(dropper->GetParent(), ui.Find("area").Get()) << button;
    }
}

TEST_F(FileDropperTest, ALeftDragMovesItAndItsEndTakesItOutOfItsParent)
{
    const PointI start = ui.OriginOf("area/dropper");
    const PointI centre = ui.CenterOf("area/dropper");
    ui.Press(centre);
    EXPECT_EQ(dropper->GetDragMode(), 1);
    EXPECT_EQ(dropper->GetDragThreshold(), 0);
    ui.MoveTo(PointI(centre.x + 30, centre.y + 20));
    EXPECT_EQ(ui.OriginOf("area/dropper"), PointI(start.x + 30, start.y + 20));
    ui.Release(PointI(centre.x + 30, centre.y + 20));
    // Hidden at once, detached at the next idle pass.
    EXPECT_FALSE(dropper->IsVisible());
    ui.Pump();
    EXPECT_FALSE(ui.Find("area/dropper"));
    EXPECT_EQ(dropper->GetParent(), nullptr);
    EXPECT_EQ(ui.Pixel(start.x + 35, start.y + 25), kPanelColor);
}

} // namespace
} // namespace OrbTest
