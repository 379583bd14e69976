// The status bar: posted texts coalesce to the newest at the next frame, an immediate text comes after
// the pending ones, the default text, and a bar whose queue is shut down or that has no label.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"
#include "OrbFramework/Controls/Support/SubControlXml.h"

#include "OrbFramework/Controls/StatusBar/LStatusBar.h"
#include "OrbFramework/Notification/LNotification.h"

#include <gmock/gmock.h>

namespace OrbTest
{
namespace
{

using namespace Orb;

// Two status bars: "status" holds a Framework.Label as label1, while "unlabelled" holds a plain
// Fixture.Panel under the same name, which the last test expects GetLabel to reject.
const std::string kSkin = UiSkinDocument(
    MainControl(300, 80,
                SubControl("Framework.StatusBar", "status", 0, 50, 300, 20, "Fixture.Back",
                           SubControl("Framework.Label", "label1", 0, 0, 300, 20, "Fixture.Panel")) +
                    SubControl("Framework.StatusBar", "unlabelled", 0, 0, 300, 20, "Fixture.Back",
                               SubControl("Fixture.Panel", "label1", 0, 0, 300, 20, "Fixture.Panel"))));

// The LABEL string keyed by "Framework.StatusBar|label1" gives both label1 children the text
// "Ready", which is also what GetDefaultText reports for "status".
const std::string kStrings =
    UiStringsDocument(UiStringTable("Framework.StatusBar|label1", {{"LABEL", "Ready"}}));

class StatusBarTest : public UiTest
{
protected:
    void SetUp() override
    {
        ui.SetWindowSize(300, 80);
        ASSERT_TRUE(ui.Start(kSkin, kStrings));
        status = ui.FindAs<LStatusBar>("status");
        ASSERT_TRUE(status && status->GetLabel());
    }

    // The label's current text; SetUp has already asserted that the label exists, so no null check
    // is needed here.
    WString Shown() { return status->GetLabel()->GetText(); }

    RCPtr<LStatusBar> status;
};

TEST_F(StatusBarTest, PostedTextsShowOnlyTheNewestAtTheNextFrame)
{
    EXPECT_EQ(Shown(), WString(u"Ready"));
    EXPECT_EQ(status->GetDefaultText(), WString(u"Ready"));
    EXPECT_TRUE(status->IsNotFocusable());
    // Recording starts before the posts so that the count covers exactly these three texts.
    const auto texts = ui.Record("status", {u"NID_SET_STATUS_TEXT"});
    for (const char16_t* text : {u"A", u"B", u"C"})
        EXPECT_EQ(status->PostText(text), S_OK);
    // Posting alone changes nothing on screen: the label only takes the newest text once the
    // fixture pumps a frame.
    EXPECT_EQ(Shown(), WString(u"Ready"));
    ui.Pump();
    EXPECT_EQ(Shown(), WString(u"C"));
    EXPECT_EQ(texts->Count("NID_SET_STATUS_TEXT"), 3u) << "other listeners still hear every text";
}

TEST_F(StatusBarTest, AnImmediateTextComesAfterThePendingOnes)
{
    // "A" stays queued while SetTextNow shows "B" at once; the pump afterwards must not bring "A"
    // back over it.
    status->PostText(u"A");
    EXPECT_EQ(status->SetTextNow(u"B"), S_OK);
    EXPECT_EQ(Shown(), WString(u"B"));
    ui.Pump();
    EXPECT_EQ(Shown(), WString(u"B"));
}

TEST_F(StatusBarTest, AShutQueueRefusesPostsAndAWrongParameterOrLabelShowsNothing)
{
    // After Shutdown a post returns E_FAIL, and a status-text notification whose parameter is the
    // bar itself rather than a text leaves the label on "Ready".
    status->Shutdown();
    EXPECT_EQ(status->PostText(u"late"), E_FAIL);
    status->DistributeNotification(u"NID_SET_STATUS_TEXT", ConstRCPtr<LRefCountedObject>(status.Get()));
    EXPECT_EQ(Shown(), WString(u"Ready"));

    const RCPtr<LStatusBar> unlabelled = ui.FindAs<LStatusBar>("unlabelled");
    ASSERT_TRUE(unlabelled);
    EXPECT_FALSE(unlabelled->GetLabel());
    // With no label, a post, a pump and an immediate set still return S_OK; the texts just have
    // nowhere to show.
    EXPECT_EQ(unlabelled->PostText(u"lost"), S_OK);
    ui.Pump();
    EXPECT_EQ(unlabelled->SetTextNow(u"lost"), S_OK);
    EXPECT_EQ(ui.Find("unlabelled/label1")->GetText(), WString(u"Ready")) << "the skin's own text stays";
}

} // namespace
} // namespace OrbTest
