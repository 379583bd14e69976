// The application services as the engine and the program files reach them: nothing while no
// application is registered, the registered one's answers otherwise, and registrations that nest.
#include "Panel/AppServices/Support/TestApplication.h"
#include "Panel/Engine/TestRootModuleEngineSupport.h"

#include <gtest/gtest.h>

using AppServicesTest::TestApplication;
using AppServicesTest::Text;

namespace
{

TEST(ApplicationServices, WithoutAnApplicationEverythingAnswersNothing)
{
    // Clearing the registration gives back the application registered before, so a null result
    // shows that no earlier test left one registered.
    ASSERT_EQ(SetApplicationServices(nullptr), nullptr);
    EXPECT_FALSE(GetEngine());
    EXPECT_TRUE(GetAppString(Orb::WString(u"SETTINGS_FILE_LOAD_CAPTION")).IsEmpty());
    EXPECT_EQ(AppMessageBox(Orb::WString(u"text"), Orb::WString(u"caption"), AppMessageBoxStyleIconError), 0);
    EXPECT_EQ(GetAppIniFileManager(), nullptr);
    // With no application registered, the settings handle is 0 for any kind.
    EXPECT_EQ(GetAppSettingsHandle(SettingsKindUser), 0);
}

TEST(ApplicationServices, TheRegisteredApplicationAnswers)
{
    TestApplication application;
    const Orb::RCPtr<LRootModuleEngine> engine =
        LRootModuleEngine::Create(EngineTest::MissingLibraryFactory());
    application.SetEngine(engine);
    application.SetString(u"LABEL", u"Text of the label");
    application.SetSettings(nullptr, 7);

    const Orb::RCPtr<LRootModuleEngine> reached = GetEngine();
    EXPECT_EQ(reached.Get(), engine.Get());
    // Three references: the local engine, reached, and one kept on the application's side since
    // SetEngine.
    EXPECT_EQ(engine->GetReferenceCount(), 3) << "a new reference for each caller";
    EXPECT_EQ(Text(GetAppString(Orb::WString(u"LABEL"))), u"Text of the label");
    EXPECT_TRUE(GetAppString(Orb::WString(u"MISSING")).IsEmpty());
    EXPECT_EQ(GetAppSettingsHandle(SettingsKindUser), 7);
    // Only the kind given to SetSettings answers; the other kind still gets 0.
    EXPECT_EQ(GetAppSettingsHandle(SettingsKindApplication), 0);

    EXPECT_EQ(AppMessageBox(Orb::WString(u"text"), Orb::WString(u"caption"), AppMessageBoxStyleIconError),
              AppMessageBoxResultOk);
    ASSERT_EQ(application.MessageBoxes().size(), 1u);
    EXPECT_EQ(application.MessageBoxes()[0].text, u"text");
    EXPECT_EQ(application.MessageBoxes()[0].caption, u"caption");
    // The recorded style is the raw value of AppMessageBoxStyleIconError as it reached the
    // application.
    EXPECT_EQ(application.MessageBoxes()[0].style, 0x10u);
}

TEST(ApplicationServices, ARegistrationGivesBackTheOneBefore)
{
    TestApplication outer;
    outer.SetString(u"WHO", u"outer");
    {
        // While inner lives it is the registered application and hides outer; when its scope
        // closes, outer answers again.
        TestApplication inner;
        inner.SetString(u"WHO", u"inner");
        EXPECT_EQ(Text(GetAppString(Orb::WString(u"WHO"))), u"inner");
    }
    EXPECT_EQ(Text(GetAppString(Orb::WString(u"WHO"))), u"outer");
}

} // namespace
