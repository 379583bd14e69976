// The about box's set-up on the editor's skin: it answers with the result of setting its labels' texts,
// and a label that refuses its text stops it there.
#include "Panel/AppServices/Support/TestApplication.h"
#include "Panel/UI/Panels/Support/PanelSkin.h"
#include "Support/UiFixture/UiFixture.h"

#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/Controls/Label/LLabel.h"
#include "OrbFramework/objectbase/OrbResult.h"
#include "Panel/Application/Version.h"
#include "Panel/UI/DriverCommon/LAboutDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace OrbTest
{
namespace
{

using namespace Orb;

using TextSet = std::pair<std::u16string, std::u16string>; // label, text

// What the labels are told while the box sets itself up, and which of them refuses.
struct LabelScript
{
    bool initializing = false;
    std::u16string refusing;
    int32_t refusal = 0;
    std::vector<TextSet> texts;
    int32_t lastAnswer = 0; // what the last label told answered
    int32_t initialized = 0;
};
LabelScript script;

class ScriptedLabel : public LLabel
{
public:
    using LLabel::LLabel;
    using LLabel::SetText;
    int32_t SetText(const WString& text) override
    {
        if (!script.initializing)
            return LLabel::SetText(text);
        script.texts.emplace_back(GetName().GetData(), text.GetData());
        script.lastAnswer = script.refusing == GetName().GetData() ? script.refusal : LLabel::SetText(text);
        return script.lastAnswer;
    }
};

class RecordingAboutDlg : public LAboutDlg
{
public:
    using LAboutDlg::LAboutDlg;
    int32_t Initialize() override
    {
        script.initializing = true;
        script.initialized = LAboutDlg::Initialize();
        script.initializing = false;
        return script.initialized;
    }
};

// The editor's skin with both text labels of the about box made as scripted labels.
std::string AboutSkin()
{
    std::string skin = ReadEditorResource("AppSkins.xml");
    for (const std::string name : {"labelProduct", "labelCopyright"})
    {
        const std::string label = "Class=\"Framework.Label\" Name=\"" + name + "\"";
        const size_t at = skin.find(label);
        EXPECT_NE(at, std::string::npos) << name;
        if (at != std::string::npos)
            skin.replace(at, label.size(), "Class=\"Test.ScriptedLabel\" Name=\"" + name + "\"");
    }
    return skin;
}

TEST(AboutBox, ItsSetUpAnswersWithTheLabelsResultsAndStopsAtARefusal)
{
    AppServicesTest::TestApplication app;
    app.SetString(u"APP_VERSION", u"Version:");
    const Version version;
    const std::u16string productLine = std::u16string(version.GetCompanyName().GetData()) + u" " +
                                       version.GetProductName().GetData() + u" Version: " +
                                       version.GetProductVersion().GetData();
    const std::u16string notice = version.GetValue("LegalCopyright").GetData();
    constexpr int32_t kRefused = static_cast<int32_t>(0x80070005);
    const struct
    {
        const char* what;
        std::u16string refusing;
        std::vector<TextSet> texts;
    } cases[] = {
        {"both take their texts", u"", {{u"labelProduct", productLine}, {u"labelCopyright", notice}}},
        {"the product label refuses", u"labelProduct", {{u"labelProduct", productLine}}},
        {"the notice label refuses",
         u"labelCopyright",
         {{u"labelProduct", productLine}, {u"labelCopyright", notice}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        script = LabelScript();
        script.refusing = c.refusing;
        script.refusal = kRefused;
        UiFixture ui;
        ui.AddClass(u"PresetEditor.DialogAbout", &CreateFrameworkControl<RecordingAboutDlg>);
        ui.AddClass(u"Test.ScriptedLabel", &CreateFrameworkControl<ScriptedLabel>);
        ui.SetWindowSize(500, 200);
        ui.SetResourceFolderPrefix(u"::");
        ASSERT_TRUE(ui.Start(AboutSkin(), ReadEditorResource("AppStrings.xml"), u"dialogAbout"));
        ASSERT_TRUE(ui.FindAs<RecordingAboutDlg>(""));
        // The answer of the last label told, the refusal or the notice label's own.
        if (c.refusing.empty())
            EXPECT_GE(script.lastAnswer, 0);
        else
            EXPECT_EQ(script.lastAnswer, kRefused);
        EXPECT_EQ(script.initialized, script.lastAnswer);
        EXPECT_EQ(script.texts, c.texts);
    }
    script = LabelScript();
}

} // namespace
} // namespace OrbTest
