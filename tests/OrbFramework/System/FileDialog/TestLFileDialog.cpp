// The file dialog: what each dialog asks for (filters, title, start folder, proposed name, overwrite
// prompt), that nothing of one dialog carries over to the next, the chosen path and its folder,
// cancelling, no dialog program, and the windows painted (but notifications held) while a dialog is
// open.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiNotificationRecorder.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Notification/LNotification.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/System/FileDialog/LFileDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace OrbTest
{
namespace
{

using namespace Orb;
using Platform::FileDialogResult;
using Platform::FileDialogStatus;

FileDialogResult Chosen(std::vector<std::string> paths)
{
    return FileDialogResult{FileDialogStatus::Chosen, std::move(paths)};
}

class FileDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto owned = std::make_unique<Platform::ScriptedFileDialog>();
        script = owned.get();
        dialog = LFileDialog::Create(u"/home/user/Programs", std::move(owned));
    }

    const Platform::FileDialogRequest& Last() const { return script->GetRequests().back(); }

    Platform::ScriptedFileDialog* script = nullptr;
    RCPtr<LFileDialog> dialog;
};

TEST_F(FileDialogTest, FiltersBecomeDescriptionAndPatterns)
{
    struct Case
    {
        const char16_t* filter;
        std::vector<std::pair<std::string, std::vector<std::string>>> expected;
    };
    const Case cases[] = {
        {u"Program files|*.syx", {{"Program files", {"*.syx"}}}},
        {u"Programs|*.syx|All files|*.*", {{"Programs", {"*.syx"}}, {"All files", {"*.*"}}}},
        {u"Images|*.png; *.jpg", {{"Images", {"*.png", "*.jpg"}}}},
        // A description without pattern, and the empty filter, give nothing.
        {u"Lonely", {}},
        {u"", {}},
    };
    for (const Case& c : cases)
    {
        const std::vector<Platform::FileDialogFilter> filters = LFileDialog::ParseFilter(c.filter);
        ASSERT_EQ(filters.size(), c.expected.size()) << WString(c.filter).ToUTF8().GetData();
        for (size_t i = 0; i < filters.size(); ++i)
        {
            EXPECT_EQ(filters[i].description, c.expected[i].first);
            EXPECT_EQ(filters[i].patterns, c.expected[i].second);
        }
    }
}

TEST_F(FileDialogTest, EachDialogAsksOnlyForWhatItsOwnCallSays)
{
    script->Push(Chosen({"/home/user/Programs/a.syx", "/home/user/Programs/b.syx"}));
    script->Push(FileDialogResult{FileDialogStatus::Cancelled, {}});
    script->Push(FileDialogResult{FileDialogStatus::Cancelled, {}});

    ASSERT_EQ(dialog->ShowOpenDialog(u"Programs|*.syx", u"syx", u"Open program", true), 0);
    EXPECT_FALSE(Last().save);
    EXPECT_TRUE(Last().allowMultiple);
    EXPECT_FALSE(Last().overwritePrompt);
    EXPECT_EQ(Last().initialName, "");
    EXPECT_EQ(Last().initialFolder, "/home/user/Programs");
    EXPECT_EQ(Last().title, "Open program");
    EXPECT_EQ(Last().defaultExtension, "syx");
    EXPECT_EQ(dialog->GetFileName(), WString(u"/home/user/Programs/a.syx"));
    EXPECT_EQ(dialog->GetFileNames().size(), 2u);

    EXPECT_NE(dialog->ShowSaveDialog(u"Programs|*.syx", u"syx", u"Save program"), 0);
    EXPECT_TRUE(Last().save);
    EXPECT_TRUE(Last().overwritePrompt);
    EXPECT_FALSE(Last().allowMultiple);
    EXPECT_EQ(Last().initialName, "Untitled");

    // The save dialog's prompt and the earlier multiple choice do not carry over.
    EXPECT_NE(dialog->ShowOpenDialog(u"Programs|*.syx", u"syx", u"Open program", false), 0);
    EXPECT_FALSE(Last().save);
    EXPECT_FALSE(Last().overwritePrompt);
    EXPECT_FALSE(Last().allowMultiple);
    EXPECT_EQ(Last().initialName, "");
}

TEST_F(FileDialogTest, AChosenNameIsUsedAsGivenAndTheNextDialogStartsInItsFolder)
{
    const std::string names[] = {
        "/home/user/My Programs/pad one.syx",
        "/home/user/\"quoted\" & 'single'/$(not run);.syx",
        "/home/user/Kl\xc3\xa4nge/\xe2\x99\xab.syx",
        "/-rf/--help",
    };
    const char* folders[] = {"/home/user/My Programs", "/home/user/\"quoted\" & 'single'",
                             "/home/user/Kl\xc3\xa4nge", "/-rf"};
    for (size_t i = 0; i < std::size(names); ++i)
    {
        script->Push(Chosen({names[i]}));
        ASSERT_EQ(dialog->ShowSaveDialog(u"Programs|*.syx", u"syx", u"Save"), 0) << names[i];
        EXPECT_EQ(dialog->GetFileName(), WString(names[i].c_str())) << names[i];
        EXPECT_EQ(dialog->GetInitialDirectory(), WString(folders[i])) << names[i];
        script->Push(FileDialogResult{FileDialogStatus::Cancelled, {}});
        dialog->ShowOpenDialog(u"", u"", u"", false);
        EXPECT_EQ(Last().initialFolder, folders[i]) << names[i];
    }
}

TEST_F(FileDialogTest, CancellingOrFailingKeepsTheLastFolder)
{
    script->Push(Chosen({"/music/a.syx"}));
    ASSERT_EQ(dialog->ShowOpenDialog(u"", u"", u"", false), 0);
    for (FileDialogStatus status : {FileDialogStatus::Cancelled, FileDialogStatus::Failed})
    {
        script->Push(FileDialogResult{status, {}});
        EXPECT_EQ(dialog->ShowOpenDialog(u"", u"", u"", false), E_FAIL);
        EXPECT_EQ(dialog->GetInitialDirectory(), WString(u"/music"));
        EXPECT_EQ(dialog->GetFileName(), WString(u"/music/a.syx"));
    }
}

const std::string kSkin = UiSkinDocument(
    "<SubControl Class=\"Framework.Panel\" Name=\"mainControl\" XSizeAbs=\"200\" YSizeAbs=\"100\">"
    "<Skin Name=\"m\" LookList=\"Fixture.Back\"/><SubControl Class=\"Framework.Button\" Name=\"button\" "
    "XPositionAbs=\"10\" YPositionAbs=\"10\" XSizeAbs=\"50\" YSizeAbs=\"30\"><Skin Name=\"s\" "
    "LookList=\"Fixture.Button\"/></SubControl></SubControl>");

TEST(FileDialogInApplication, WithoutADialogProgramAMessageBoxSaysSo)
{
    UiFixture ui;
    ui.SetWindowSize(200, 100);
    ASSERT_TRUE(ui.Start(kSkin));
    auto owned = std::make_unique<Platform::ScriptedFileDialog>();
    owned->Push(FileDialogResult{FileDialogStatus::Unavailable, {}});
    const RCPtr<LFileDialog> dialog = LFileDialog::Create(u"/tmp", std::move(owned));
    EXPECT_EQ(dialog->ShowOpenDialog(u"", u"", u"Open", false), E_FAIL);
    ASSERT_EQ(ui.MessageBoxes().GetRequests().size(), 1u);
    EXPECT_NE(ui.MessageBoxes().GetRequests()[0].text.find("zenity"), std::string::npos);
    EXPECT_NE(ui.MessageBoxes().GetRequests()[0].text.find("kdialog"), std::string::npos);
}

TEST(FileDialogInApplication, TheWindowsArePaintedWhileTheDialogIsOpen)
{
    UiFixture ui;
    ui.SetWindowSize(200, 100);
    ASSERT_TRUE(ui.Start(kSkin));
    ui.PaintAll();
    const RCPtr<LControl> button = ui.Find("button");
    const Orb::PointI inside = ui.CenterOf("button");
    const uint32_t before = ui.WindowImage().GetPixel(inside.x, inside.y);
    // Something changes on screen just as the dialog opens.
    button->ShowLook(7);

    auto owned = std::make_unique<Platform::ScriptedFileDialog>();
    owned->Push(FileDialogResult{FileDialogStatus::Cancelled, {}});
    const RCPtr<LFileDialog> dialog = LFileDialog::Create(u"/tmp", std::move(owned));
    dialog->ShowOpenDialog(u"", u"", u"Open", false);
    const uint32_t during = ui.WindowImage().GetPixel(inside.x, inside.y);
    EXPECT_NE(during, before);
    // What was painted meanwhile is the new look, as a full paint shows it.
    ui.PaintAll();
    EXPECT_EQ(ui.WindowImage().GetPixel(inside.x, inside.y), during);
}

// No idle work runs under the dialog: what is posted meanwhile arrives after it has closed.
TEST(FileDialogInApplication, NotificationsPostedWhileTheDialogIsOpenArriveAfterItCloses)
{
    UiFixture ui;
    ui.SetWindowSize(200, 100);
    ASSERT_TRUE(ui.Start(kSkin));
    const RCPtr<LNotificationCenter> center = GetApplicationNotificationCenter();
    const RCPtr<UiNotificationRecorder> recorder(new UiNotificationRecorder);
    recorder->Watch(center.Get(), u"NID_POSTED_UNDER_THE_DIALOG");

    auto owned = std::make_unique<Platform::ScriptedFileDialog>();
    owned->Push(FileDialogResult{FileDialogStatus::Cancelled, {}});
    owned->SetWaitCallbacks(3);
    owned->SetWhileOpen(
        [&](const Platform::FileDialogRequest&)
        { center->Post(ConstRCPtr<LNotification>(LNotification::Create(u"NID_POSTED_UNDER_THE_DIALOG"))); });
    const RCPtr<LFileDialog> dialog = LFileDialog::Create(u"/tmp", std::move(owned));
    dialog->ShowOpenDialog(u"", u"", u"Open", false);
    EXPECT_EQ(recorder->Count("NID_POSTED_UNDER_THE_DIALOG"), 0u);
    ui.Pump();
    EXPECT_EQ(recorder->Count("NID_POSTED_UNDER_THE_DIALOG"), 1u);
}

} // namespace
} // namespace OrbTest
