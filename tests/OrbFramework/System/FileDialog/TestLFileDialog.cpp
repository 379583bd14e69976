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

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace OrbTest
{
namespace
{

using namespace Orb;
using Platform::FileDialogResult;
using Platform::FileDialogStatus;

// Builds the result of a dialog in which the given paths were chosen.
FileDialogResult Chosen(std::vector<std::string> paths)
{
    return FileDialogResult{FileDialogStatus::Chosen, std::move(paths)};
}

class FileDialogTest : public ::testing::Test
{
protected:
    // The scripted dialog answers each Show call with the next pushed result and records the
    // request. script keeps a plain pointer to it after ownership moves into the LFileDialog,
    // valid as long as dialog lives.
    void SetUp() override
    {
        auto owned = std::make_unique<Platform::ScriptedFileDialog>();
        script = owned.get();
        dialog = LFileDialog::Create(u"/home/user/Programs", std::move(owned));
    }

    // The request of the most recent dialog. Call it only after a Show call, since back() on an
    // empty list is undefined.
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
    // A filter is a series of description and pattern list pairs split by '|'. Patterns within a
    // list are split by ';' with the space dropped, as the Images case shows.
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
        // Prints the filter as UTF-8 so that a failing case names itself.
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

    // A result of 0 means a choice was made. The open request proposes no name and starts in the
    // folder given to Create.
    ASSERT_EQ(dialog->ShowOpenDialog(u"Programs|*.syx", u"syx", u"Open program", true), 0);
    EXPECT_FALSE(Last().save);
    EXPECT_TRUE(Last().allowMultiple);
    EXPECT_FALSE(Last().overwritePrompt);
    EXPECT_EQ(Last().initialName, "");
    EXPECT_EQ(Last().initialFolder, "/home/user/Programs");
    EXPECT_EQ(Last().title, "Open program");
    EXPECT_EQ(Last().defaultExtension, "syx");
    // GetFileName is the first chosen path, and GetFileNames holds all of them.
    EXPECT_EQ(dialog->GetFileName(), WString(u"/home/user/Programs/a.syx"));
    EXPECT_EQ(dialog->GetFileNames().size(), 2u);

    // A cancelled save returns nonzero. The save request proposes "Untitled" and asks for
    // confirmation before overwriting.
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
    // The names hold spaces, quotes, an ampersand, a dollar sign and parentheses, non-ASCII UTF-8
    // and leading dashes. Each must come back unchanged, and its folder, everything before the
    // last '/', is where the next dialog starts.
    const std::string names[] = {
        "/home/user/My Programs/pad one.syx",
        "/home/user/\"quoted\" & 'single'/$(not run);.syx",
        "/home/user/Kl\xc3\xa4nge/\xe2\x99\xab.syx",
        "/-rf/--help.syx",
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
        // A cancelled open is enough to see which folder the next request starts in.
        dialog->ShowOpenDialog(u"", u"", u"", false);
        EXPECT_EQ(Last().initialFolder, folders[i]) << names[i];
    }
}

// Only the folder carries over: after a dialog without a choice the name is the one it started with,
// none for opening and the proposed "Untitled" for saving, never the earlier choice.
TEST_F(FileDialogTest, CancellingOrFailingKeepsTheLastFolderButNotTheLastName)
{
    for (const bool save : {false, true})
        for (FileDialogStatus status : {FileDialogStatus::Cancelled, FileDialogStatus::Failed})
        {
            SCOPED_TRACE(std::string(save ? "save, " : "open, ") +
                         (status == FileDialogStatus::Cancelled ? "cancelled" : "failed"));
            // Gives the dialog a folder and two remembered names before the dialog that ends
            // without a choice.
            script->Push(Chosen({"/music/a.syx", "/music/b.syx"}));
            ASSERT_EQ(dialog->ShowOpenDialog(u"", u"", u"", true), 0);
            script->Push(FileDialogResult{status, {}});
            const int32_t result =
                save ? dialog->ShowSaveDialog(u"", u"", u"") : dialog->ShowOpenDialog(u"", u"", u"", false);
            // Both a cancel and a failure give E_FAIL. The folder /music stays, but the name goes
            // back to the starting one and the list is emptied.
            EXPECT_EQ(result, E_FAIL);
            EXPECT_EQ(dialog->GetInitialDirectory(), WString(u"/music"));
            EXPECT_EQ(dialog->GetFileName(), WString(save ? u"Untitled" : u""));
            EXPECT_TRUE(dialog->GetFileNames().empty());
        }
}

// A 200 by 100 panel holding a 50 by 30 button at 10,10. The pixel tests sample inside the button.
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
    // The Unavailable status makes the call fail with E_FAIL and show exactly one message box,
    // which must name both dialog programs searched for below.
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
    // The pixel inside the button as painted before anything changes.
    const uint32_t before = ui.WindowImage().GetPixel(inside.x, inside.y);
    // Something changes on screen just as the dialog opens.
    button->ShowLook(7);

    auto owned = std::make_unique<Platform::ScriptedFileDialog>();
    owned->Push(FileDialogResult{FileDialogStatus::Cancelled, {}});
    const RCPtr<LFileDialog> dialog = LFileDialog::Create(u"/tmp", std::move(owned));
    // Sampled right after the dialog call returns: the new look must already be on screen, painted
    // while the dialog was open and not left for a later paint.
    dialog->ShowOpenDialog(u"", u"", u"Open", false);
    const uint32_t during = ui.WindowImage().GetPixel(inside.x, inside.y);
    EXPECT_NE(during, before);
    // What was painted meanwhile is the new look, as a full paint shows it.
    ui.PaintAll();
    // A full repaint gives the same pixel, so what was painted during the dialog is the complete
    // new look.
    EXPECT_EQ(ui.WindowImage().GetPixel(inside.x, inside.y), during);
}

// The save dialog in a running application, over a folder that holds "taken.syx".
class SaveOverFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder name carries the process id, so test programs running at the same time use
        // separate folders. TearDown removes the folder with everything in it.
        folder = std::filesystem::temp_directory_path() / ("orb-save-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "taken.syx") << "old";
        ui.SetWindowSize(200, 100);
        ASSERT_TRUE(ui.Start(kSkin));
        auto owned = std::make_unique<Platform::ScriptedFileDialog>();
        script = owned.get();
        // As in FileDialogTest, script points at the scripted dialog that the LFileDialog now
        // owns.
        dialog = LFileDialog::Create(WString(folder.c_str()), std::move(owned));
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The full path of a name inside the test folder.
    std::string In(const std::string& name) const { return (folder / name).string(); }
    const std::vector<Platform::MessageBoxRequest>& Boxes() { return ui.MessageBoxes().GetRequests(); }

    UiFixture ui;
    std::filesystem::path folder;
    Platform::ScriptedFileDialog* script = nullptr;
    RCPtr<LFileDialog> dialog;
};

TEST_F(SaveOverFileTest, TheFileThatWillBeWrittenIsAskedForBeforeItIsReplaced)
{
    // typed is the path the dialog returns, written is the name once the default extension is
    // added, and asked says whether this program shows its own replace box.
    const struct
    {
        const char* typed;
        const char* written;
        bool asked;
    } cases[] = {
        // The extension added names the existing file: only this program can ask.
        {"taken", "taken.syx", true},
        // The dialog itself asked about a name typed with its extension.
        {"taken.syx", "taken.syx", false},
        {"free", "free.syx", false},
        {".taken", ".taken.syx", false},
    };
    // Yes is set before each case so that any replace box is answered by replacing. Neither
    // "free.syx" nor ".taken.syx" exists, so only "taken" leads to a box.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        const size_t before = Boxes().size();
        ui.MessageBoxes().SetAnswer(Platform::MessageBoxResult::Yes);
        script->Push(Chosen({In(c.typed)}));
        ASSERT_EQ(dialog->ShowSaveDialog(u"Programs|*.syx", u"syx", u"Save program"), 0);
        EXPECT_EQ(dialog->GetFileName(), WString(In(c.written).c_str()));
        EXPECT_EQ(dialog->GetFileNames().size(), 1u);
        ASSERT_EQ(Boxes().size(), before + (c.asked ? 1 : 0));
        if (c.asked)
        {
            const Platform::MessageBoxRequest& box = Boxes().back();
            EXPECT_EQ(box.text, "taken.syx already exists.\nDo you want to replace it?");
            // Only the button bits of the style are compared: the box must offer Yes and No.
            EXPECT_EQ(box.style & Platform::MessageBoxStyle::ButtonsMask, Platform::MessageBoxStyle::YesNo);
        }
    }
}

TEST_F(SaveOverFileTest, NoOpensTheDialogAgainWithTheTypedName)
{
    // Answering No reopens the dialog with the name as typed, without the added extension, in the
    // same folder. The second choice "other" becomes "other.syx", which does not exist, so only
    // one box appears.
    ui.MessageBoxes().SetAnswer(Platform::MessageBoxResult::No);
    script->Push(Chosen({In("taken")}));
    script->Push(Chosen({In("other")}));
    ASSERT_EQ(dialog->ShowSaveDialog(u"Programs|*.syx", u"syx", u"Save program"), 0);
    EXPECT_EQ(dialog->GetFileName(), WString(In("other.syx").c_str()));
    ASSERT_EQ(script->GetRequests().size(), 2u);
    EXPECT_EQ(script->GetRequests()[1].initialName, "taken");
    EXPECT_EQ(script->GetRequests()[1].initialFolder, folder.string());
    EXPECT_EQ(Boxes().size(), 1u);

    // No, then cancelled: nothing chosen.
    script->Push(Chosen({In("taken")}));
    // The script holds no result for the reopened dialog, so after No the save ends with E_FAIL
    // and the name goes back to "Untitled".
    EXPECT_EQ(dialog->ShowSaveDialog(u"Programs|*.syx", u"syx", u"Save program"), E_FAIL);
    EXPECT_EQ(dialog->GetFileName(), WString(u"Untitled"));
}

TEST_F(SaveOverFileTest, ANameIsTakenWholeOrRefusedWithABox)
{
    // A line feed is part of a name.
    script->Push(Chosen({In("a\nb.syx")}));
    // The line feed is accepted: the name comes back whole and no box appears.
    ASSERT_EQ(dialog->ShowSaveDialog(u"Programs|*.syx", u"syx", u"Save program"), 0);
    EXPECT_EQ(dialog->GetFileName(), WString(In("a\nb.syx").c_str()));
    EXPECT_TRUE(Boxes().empty());
    // A name that is not UTF-8 cannot be held as text: refused, never cut to "caf".
    for (const bool save : {true, false})
    {
        SCOPED_TRACE(save ? "save" : "open");
        // A byte here makes the name invalid UTF-8, and both dialogs must refuse it the same way.
        script->Push(Chosen({In("caf\xE9.syx")}));
        const int32_t result = save ? dialog->ShowSaveDialog(u"Programs|*.syx", u"syx", u"Save program")
                                    : dialog->ShowOpenDialog(u"Programs|*.syx", u"syx", u"Open", false);
        EXPECT_EQ(result, E_FAIL);
        EXPECT_EQ(dialog->GetFileName(), WString(save ? u"Untitled" : u""));
        ASSERT_FALSE(Boxes().empty());
        // The error box shows the name with a replacement sequence where the invalid byte was.
        EXPECT_NE(Boxes().back().text.find("caf\xEF\xBF\xBD.syx"), std::string::npos) << Boxes().back().text;
        EXPECT_EQ(Boxes().back().style & Platform::MessageBoxStyle::IconMask,
                  Platform::MessageBoxStyle::IconError);
    }
}

// No idle work runs under the dialog: what is posted meanwhile arrives after it has closed.
TEST(FileDialogInApplication, NotificationsPostedWhileTheDialogIsOpenArriveAfterItCloses)
{
    UiFixture ui;
    ui.SetWindowSize(200, 100);
    ASSERT_TRUE(ui.Start(kSkin));
    // The recorder counts each arrival of the named notification from the application's center.
    const RCPtr<LNotificationCenter> center = GetApplicationNotificationCenter();
    const RCPtr<UiNotificationRecorder> recorder(new UiNotificationRecorder);
    recorder->Watch(center.Get(), u"NID_POSTED_UNDER_THE_DIALOG");

    auto owned = std::make_unique<Platform::ScriptedFileDialog>();
    owned->Push(FileDialogResult{FileDialogStatus::Cancelled, {}});
    owned->SetWaitCallbacks(3);
    // The scripted dialog posts the notification while it is still open.
    owned->SetWhileOpen(
        [&](const Platform::FileDialogRequest&)
        { center->Post(ConstRCPtr<LNotification>(LNotification::Create(u"NID_POSTED_UNDER_THE_DIALOG"))); });
    const RCPtr<LFileDialog> dialog = LFileDialog::Create(u"/tmp", std::move(owned));
    dialog->ShowOpenDialog(u"", u"", u"Open", false);
    // Just after the dialog closes the notification has not arrived, since nothing was delivered
    // while the dialog was open. The next pump delivers it exactly once.
    EXPECT_EQ(recorder->Count("NID_POSTED_UNDER_THE_DIALOG"), 0u);
    ui.Pump();
    EXPECT_EQ(recorder->Count("NID_POSTED_UNDER_THE_DIALOG"), 1u);
}

} // namespace
} // namespace OrbTest
