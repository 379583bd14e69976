// A skin applied again to a living window: every control keeps showing the look it showed (look 0 when
// the new skin's list no longer has that index), so the window still paints and clicks still reach the
// controls.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include <gmock/gmock.h>

#include <string>

namespace OrbTest
{
namespace
{

using namespace Orb;
using ::testing::ElementsAre;

// Two skins of one tree: a strip holding a button; the second skin gives the strip a one-look list.
std::string TwoSkins()
{
    const auto tree = [](const std::string& stripLooks)
    {
        return UiSubControl(
            "Fixture.Panel", "mainControl", 0, 0, 200, 100, "Fixture.Back",
            UiSubControl("Fixture.Panel", "strip", 10, 10, 180, 60, stripLooks,
                         UiSubControl("Framework.Button", "button", 100, 10, 60, 30, "Fixture.Button")));
    };
    std::string document = UiSkinDocument(tree("Fixture.Channel"));
    document.insert(document.find("</Skins>"),
                    "<Skin Name=\"Other\" FontName=\"Liberation Sans\" FontSize=\"9\" FontStyle=\"0\">" +
                        tree("Fixture.Panel") + "</Skin>");
    return document;
}

TEST(SkinChange, LooksStayShownAndClicksArriveAfterTheSkinIsAppliedAgain)
{
    const struct
    {
        const char* name;
        int32_t skin;
        int32_t stripLook;
        uint32_t stripColor; // at a point of the strip beside the button
    } cases[] = {
        {"the same skin again: the look shown before", 0, 2, kChannelColors[2]},
        {"a skin whose list lacks that look: look 0", 1, 0, kPanelColor},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UiFixture fixture;
        fixture.SetWindowSize(200, 100);
        ASSERT_TRUE(fixture.Start(TwoSkins()));
        const RCPtr<LControl> strip = fixture.Find("strip");
        ASSERT_EQ(strip->ShowLook(2), 0);
        ASSERT_EQ(fixture.Pixel(20, 20), kChannelColors[2]);

        ASSERT_EQ(fixture.App().SetSkin(c.skin), 0);
        EXPECT_EQ(strip->GetShownLookIndex(), c.stripLook);
        EXPECT_EQ(fixture.Pixel(5, 5), kBackColor);
        EXPECT_EQ(fixture.Pixel(20, 20), c.stripColor);
        const auto recorder = fixture.Record("strip/button", {u"NID_LEFT_CLICK"});
        fixture.Click("strip/button");
        EXPECT_THAT(recorder->Lines(), ElementsAre("button:NID_LEFT_CLICK"));
    }
}

} // namespace
} // namespace OrbTest
