// The application's status text on the status bar given to it: posted for the next frame or shown at
// once, the bar's default text put back, and no bar or a control that is no status bar refused.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Controls/StatusBar/LStatusBar.h"

#include <gtest/gtest.h>

namespace OrbTest
{
namespace
{

using namespace Orb;

// Fixture: a 300x80 window whose main panel holds a status bar with a label inside it and a
// sibling panel "other" that is no status bar. The string table gives the label the text "Ready",
// which the tests expect back whenever the bar's default text is put back.
class FrameworkAppStatusTextTest : public UiTest
{
protected:
    void SetUp() override
    {
        ui.SetWindowSize(300, 80);
        const std::string skin = UiSkinDocument(UiSubControl(
            "Fixture.Panel", "mainControl", 0, 0, 300, 80, "Fixture.Back",
            UiSubControl("Framework.StatusBar", "status", 0, 50, 300, 20, "Fixture.Back",
                         UiSubControl("Framework.Label", "label1", 0, 0, 300, 20, "Fixture.Panel")) +
                UiSubControl("Fixture.Panel", "other", 0, 0, 300, 20, "Fixture.Panel")));
        ASSERT_TRUE(ui.Start(
            skin, UiStringsDocument(UiStringTable("Framework.StatusBar|label1", {{"LABEL", "Ready"}}))));
        // The bar must be found by name and must have a label, since every check reads the label's
        // text and not the bar's.
        status = ui.FindAs<LStatusBar>("status");
        ASSERT_TRUE(status && status->GetLabel());
    }

    std::string Shown() const { return status->GetLabel()->GetText().ToUTF8().GetData(); }

    RCPtr<LStatusBar> status;
};

TEST_F(FrameworkAppStatusTextTest, TextsArePostedOrShownAtOnceAndTheDefaultComesBack)
{
    LFrameworkApp& app = ui.App();
    ASSERT_EQ(app.SetStatusBar(RCPtr<LControl>(status.Get())), S_OK);
    EXPECT_EQ(app.GetStatusBar().Get(), static_cast<LControl*>(status.Get()));
    // Each case sets a text, or puts the default back when the text is null, and gives what the
    // label shows right away and after one pump. For example, "posted" sets "Saving" without
    // immediate, so the label still reads "Ready" until the pump applies it.
    const struct
    {
        const char* what;
        const char16_t* text; // null: the bar's default text
        bool immediate;
        const char* shownAtOnce;
        const char* shownAfterAFrame;
    } cases[] = {
        {"posted", u"Saving", false, "Ready", "Saving"},
        {"at once", u"Saved", true, "Saved", "Saved"},
        {"default posted", nullptr, false, "Saved", "Ready"},
        {"at once again", u"Busy", true, "Busy", "Busy"},
        {"default at once", nullptr, true, "Ready", "Ready"},
    };
    for (const auto& c : cases)
    {
        const int32_t result =
            c.text ? app.SetStatusText(c.text, c.immediate) : app.RefreshStatusText(c.immediate);
        EXPECT_EQ(result, S_OK) << c.what;
        EXPECT_EQ(Shown(), c.shownAtOnce) << c.what;
        // One pump runs a frame, which is when a posted text or a posted default reaches the
        // label.
        ui.Pump();
        EXPECT_EQ(Shown(), c.shownAfterAFrame) << c.what;
    }
    EXPECT_TRUE(status->GetText().IsEmpty()) << "the text is the label's, not the bar's own";
}

// With no bar both calls fail with E_FAIL. Giving a non-bar control is refused with E_INVALIDARG
// and keeps the earlier bar. A null bar is accepted and clears it, so the final pump leaves the
// label at "Ready".
TEST_F(FrameworkAppStatusTextTest, WithoutAStatusBarNothingIsShownAndOnlyABarIsTaken)
{
    LFrameworkApp& app = ui.App();
    EXPECT_EQ(app.SetStatusText(u"lost", false), E_FAIL);
    EXPECT_EQ(app.RefreshStatusText(true), E_FAIL);
    ASSERT_EQ(app.SetStatusBar(RCPtr<LControl>(status.Get())), S_OK);
    EXPECT_EQ(app.SetStatusBar(ui.Find("other")), E_INVALIDARG);
    EXPECT_EQ(app.GetStatusBar().Get(), static_cast<LControl*>(status.Get())) << "the bar stays";
    EXPECT_EQ(app.SetStatusBar(nullptr), S_OK);
    EXPECT_EQ(app.SetStatusText(u"lost", true), E_FAIL);
    ui.Pump();
    EXPECT_EQ(Shown(), "Ready");
}

} // namespace
} // namespace OrbTest
