// The main control's start on variants of the editor's skin with a real engine: what it holds beside
// the device view, whether it listens for the engine's changes and numbers the panels, and that it
// polls the devices in every case; and a list of changes from the engine, applied entry by entry.
#include "Panel/AppServices/Support/TestApplication.h"
#include "Panel/UI/Panels/Support/PanelSkin.h"
#include "Support/UiFixture/UiFixture.h"

#include "OrbFramework/Controls/ComboBox/LComboBox.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/Notification/NotificationId.h"
#include "OrbFramework/objectbase/OrbResult.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/UI/DriverCommon/LDeviceView.h"
#include "Panel/UI/DriverCommon/LMainControl.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace OrbTest
{
namespace
{

using namespace Orb;
using AppServicesTest::TestApplication;
using Bytes = std::vector<uint8_t>;

// A main control whose control base fails to start.
class FailingMainControl : public LMainControl
{
public:
    using LMainControl::LMainControl;

protected:
    // Runs the real base initialisation first and then returns E_FAIL whatever that gave, so the
    // main control goes on as if its base had failed; the case "a control base that fails" expects
    // nothing held, listened for or numbered.
    int32_t InitializeBase() override
    {
        LMainControl::InitializeBase();
        return E_FAIL;
    }
};

// Replaces only the first occurrence. A missing piece is recorded as a test failure and the skin
// comes back unchanged, so the test still runs on the unaltered skin.
std::string Replace(std::string skin, const std::string& what, const std::string& with)
{
    const size_t at = skin.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos)
        skin.replace(at, what.size(), with);
    return skin;
}

// Skins are edited by inserting text right after the first place this text appears.
const std::string kMainBody = "LookList=\"PE.Body\"/>";

// Builds the XML of a sub-control of the given class and name: 100 x 20 at (0, 700), with a skin
// of look list PE.Clear.
std::string Child(const std::string& cls, const std::string& name)
{
    return "<SubControl Class=\"" + cls + "\" Name=\"" + name +
           "\" XPositionAbs=\"0\" YPositionAbs=\"700\" XSizeAbs=\"100\" YSizeAbs=\"20\">"
           "<Skin Name=\"s\" LookList=\"PE.Clear\"/></SubControl>";
}

// The main control's own children: a status view and a device selector of the class given.
std::string WithStatusAndSelector(const std::string& skin, const std::string& cls)
{
    // The status view goes in before the device selector. Both are inserted directly after the
    // first kMainBody.
    return Replace(skin, kMainBody, kMainBody + Child(cls, "viewStatus") + Child(cls, "panelDeviceSelector"));
}

// One start variant. skin turns the editor's skin into the variant's skin. devicePath is the name
// the device view is found under. The four flags are the expected results that the test checks.
struct StartCase
{
    const char* what;
    std::string (*skin)(const std::string& editorSkin);
    const char* devicePath;
    bool holdsDeviceView;
    bool listens;
    bool numbered;
    bool holdsStatusAndSelector;
};

// Lets gtest print a case by its description rather than as raw bytes when an assertion fails.
void PrintTo(const StartCase& c, std::ostream* out)
{
    *out << c.what;
}

// The lambdas capture nothing, so each converts to the plain function pointer that StartCase::skin
// holds.
const StartCase kStartCases[] = {
    {"the editor's skin", [](const std::string& skin) { return skin; }, "viewDevice", true, true, true,
     false},
    {"a status view and a device selector",
     [](const std::string& skin) { return WithStatusAndSelector(skin, "Framework.Panel"); }, "viewDevice",
     true, true, true, true},
    {"a status view and a device selector that are no panels",
     [](const std::string& skin) { return WithStatusAndSelector(skin, "Framework.Label"); }, "viewDevice",
     true, true, true, false},
    // The window still opens; no change from the engine can reach a panel, so none is listened for.
    {"no device view",
     [](const std::string& skin)
     {
         // Renames only the first Name="viewDevice". The control is still an LDeviceView, found
         // under "surface", but the main control no longer holds it.
         return Replace(WithStatusAndSelector(skin, "Framework.Panel"), "Name=\"viewDevice\"",
                        "Name=\"surface\"");
     },
     "surface", false, false, false, false},
    // The base failed: nothing is looked up, listened for or numbered; the devices are still polled.
    {"a control base that fails",
     [](const std::string& skin)
     {
         // Swaps the main control's class for the subclass registered in SetUp, so the same skin
         // starts with a base that fails.
         return Replace(WithStatusAndSelector(skin, "Framework.Panel"), "Class=\"PresetEditor.MainControl\"",
                        "Class=\"Test.FailingMainControl\"");
     },
     "viewDevice", false, false, false, false},
};

class MainControlStartTest : public UiTest, public ::testing::WithParamInterface<StartCase>
{
protected:
    // The engine is made, initialised and checked not to be polling before the window starts.
    // Polling seen at the end of the test therefore began during the start.
    void SetUp() override
    {
        engine = LRootModuleEngine::Create();
        ASSERT_EQ(engine->Initialize(0), 0);
        ASSERT_FALSE(engine->IsDeviceListPolling());
        app.SetEngine(engine);
        // Registered before the window starts because the failing case's skin names this class.
        ui.AddClass(u"Test.FailingMainControl", &CreateFrameworkControl<FailingMainControl>);
        ASSERT_TRUE(StartEditorWindow(ui, GetParam().skin(ReadEditorResource("AppSkins.xml"))));
    }
    // Detaches the engine from the application before dropping the test's own reference to it.
    void TearDown() override
    {
        app.SetEngine(nullptr);
        engine = nullptr;
    }

    TestApplication app;
    RCPtr<LRootModuleEngine> engine;
};

TEST_P(MainControlStartTest, HoldsListensAndNumbersAsItsSkinAllows)
{
    const StartCase& c = GetParam();
    const auto main = DynamicCast<LMainControl>(ui.Root());
    ASSERT_TRUE(main);
    const RCPtr<LDeviceView> device = ui.FindAs<LDeviceView>(c.devicePath);
    ASSERT_TRUE(device);

    // When a member is not held, the getter is expected to return null rather than some other
    // control.
    EXPECT_EQ(main->GetDeviceView().Get(), c.holdsDeviceView ? device.Get() : nullptr);
    EXPECT_EQ(main->GetStatusPanel().Get(), c.holdsStatusAndSelector ? ui.Find("viewStatus").Get() : nullptr);
    EXPECT_EQ(main->GetDeviceSelector().Get(),
              c.holdsStatusAndSelector ? ui.Find("panelDeviceSelector").Get() : nullptr);

    // The main control counts as listening if its pool for NID_PARAM_MODULE_STATE_CHANGE exists
    // and holds it as a client. A missing pool means it is not listening, and FindClient gives a
    // negative index when the client is absent.
    const auto changes =
        GetApplicationNotificationCenter()->FindClientPool(InternNID(NID_PARAM_MODULE_STATE_CHANGE));
    const bool listens =
        changes && changes->FindClient(RCPtr<LNotificationClient>(static_cast<LControl*>(main.Get()))) >= 0;
    EXPECT_EQ(listens, c.listens);

    // Pad 8 of bank B is parameter 18 once the tree is numbered.
    EXPECT_EQ(device->GetPadBank(1)->GetPad(7)->GetFirstParamID(), c.numbered ? 18 : 0);
    // Checked in every case, including the case with no device view and the case whose base fails.
    EXPECT_TRUE(engine->IsDeviceListPolling());
}

// Test names keep only letters and digits of the description, e.g. "the editor's skin" becomes
// "theeditorsskin". The cast to unsigned char keeps std::isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Skins, MainControlStartTest, ::testing::ValuesIn(kStartCases),
                         [](const ::testing::TestParamInfo<StartCase>& info)
                         {
                             std::string name;
                             for (const char* p = info.param.what; *p != '\0'; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

class MainControlChangesTest : public UiTest
{
protected:
    void SetUp() override
    {
        engine = LRootModuleEngine::Create();
        ASSERT_EQ(engine->Initialize(0), 0);
        app.SetEngine(engine);
        ASSERT_TRUE(StartEditorWindow(ui));
        // Runs pending UI work after the start, so the controls are settled before the test reads
        // them.
        ui.Pump();
    }
    void TearDown() override
    {
        app.SetEngine(nullptr);
        engine = nullptr;
    }

    // A readable entry is a compound of three items: the bytes first, the id second, the third
    // left unset.
    static Variant Entry(int32_t id, const Bytes& bytes)
    {
        Variant items[3];
        items[0].SetBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
        items[1].SetInt32(id);
        Variant entry;
        entry.SetCompound(items, 3);
        return entry;
    }
    // Gives a combo box's selected index. Any other control's normalised value is mapped back to
    // its value and rounded to the nearest integer. A missing control fails the test and gives -1.
    int Shown(const std::string& path)
    {
        const RCPtr<LControl> control = ui.Find(path);
        EXPECT_TRUE(control) << path;
        if (!control)
            return -1;
        if (auto* combo = dynamic_cast<LComboBox*>(control.Get()))
            return combo->GetSelectedIndex();
        return static_cast<int>(std::lround(control->NormalizedToValue(control->GetNormalizedValue())));
    }

    TestApplication app;
    RCPtr<LRootModuleEngine> engine;
};

TEST_F(MainControlChangesTest, EveryReadableEntryOfAListIsAppliedPastOnesThatCannotBeRead)
{
    // Two records that cannot be read as entries: a bare Int32 that is no compound, and a compound
    // of only two items.
    Variant notAnEntry;
    notAnEntry.SetInt32(5);
    Variant twoItems[2];
    twoItems[0].SetBytes("\x01", 1);
    twoItems[1].SetInt32(2);
    Variant shortEntry;
    shortEntry.SetCompound(twoItems, 2);
    // Pad 3 of bank B (13), a record that is no entry, knob 4 (22), an entry of two items, channel 1.
    const Variant entries[] = {Entry(13, {60, 0x90, 0, 1}), notAnEntry, Entry(22, {7, 90, 10}), shortEntry,
                               Entry(1, {9, 0})};
    Variant list;
    // SetCompound reports the type it set, which confirms the list really became a compound of
    // five entries.
    ASSERT_EQ(list.SetCompound(entries, 5), Variant::TypeCompound);
    // Each shown value first differs from its target, so the later equalities can only come from
    // the posted list.
    ASSERT_NE(Shown("viewDevice/padBank2/pad3/noteMidiNoteSelector/numericUpDown"), 60);
    ASSERT_NE(Shown("viewDevice/knobBank1/knob4/minNumericUpDown"), 90);
    ASSERT_NE(Shown("viewDevice/knobCommType/midiChannelComboBox"), 9);
    // The unreadable records sit between the readable ones. The checks on the first, third and
    // fifth entries prove that reading carries on past each bad record.
    GetApplicationNotificationCenter()->Post(
        NID_PARAM_MODULE_STATE_CHANGE, LRootModuleEngine::ParamValuesWrapper::Create(ParamValues(list)));
    // Pumps the UI so the posted change is handled before the controls are read.
    ui.Pump();
    EXPECT_EQ(Shown("viewDevice/padBank2/pad3/noteMidiNoteSelector/numericUpDown"), 60);
    EXPECT_EQ(Shown("viewDevice/knobBank1/knob4/minNumericUpDown"), 90);
    EXPECT_EQ(Shown("viewDevice/knobCommType/midiChannelComboBox"), 9);
}

} // namespace
} // namespace OrbTest
