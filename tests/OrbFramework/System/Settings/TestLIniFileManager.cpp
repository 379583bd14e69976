/*
 * Tests an INI settings manager made by Create and held through a reference-counted pointer, then
 * used through its IIniFileManager interface. With the library loaded, Load and Unload each return
 * S_OK the first time and S_FALSE when repeated. A file then opens to a handle that takes an int,
 * reads it back, writes and closes. When Load fails, every call returns E_FAIL but still fills its
 * outputs with defaults.
 */
#include "OrbFramework/System/Settings/LIniFileManager.h"

#include "OrbFramework/Utilities/Storage/Support/TemporaryFolder.h"
#include "OrbFramework/objectbase/OrbResult.h"

#include <gtest/gtest.h>

namespace
{

using Orb::WString;

WString Wide(const std::string& utf8)
{
    return WString(utf8.c_str());
}

TEST(LIniFileManager, IsHeldByReferenceAndForwardsToTheLibrary)
{
    OrbTest::TemporaryFolder folder;
    ASSERT_FALSE(folder.GetPath().empty());
    Orb::RCPtr<Orb::LIniFileManager> manager = Orb::LIniFileManager::Create();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->GetReferenceCount(), 1);

    // The rest of the system holds the interface.
    Orb::IIniFileManager& settings = *manager;
    EXPECT_EQ(settings.Load(WString()), Orb::S_OK);
    // A repeated Load is not an error: it reports S_FALSE, as a repeated Unload does.
    EXPECT_EQ(settings.Load(WString()), Orb::S_FALSE);

    int32_t handle = 0;
    ASSERT_EQ(settings.OpenIniFile(Wide(folder.GetPath() + "/AppSettings.ini"), Wide("1_0_0"),
                                   Wide("Tavik Rededaze Program Editor"), handle),
              Orb::S_OK);
    EXPECT_EQ(settings.SetIniValueInt(handle, Wide("CurrentSkinIndex"), 3), Orb::S_OK);
    int32_t value = 0;
    EXPECT_EQ(settings.GetIniValueInt(handle, Wide("CurrentSkinIndex"), 0, value), Orb::S_OK);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(settings.WriteIniFile(handle), Orb::S_OK);
    EXPECT_EQ(settings.CloseIniFile(handle, 1), Orb::S_OK);
    EXPECT_EQ(settings.Unload(), Orb::S_OK);
    EXPECT_EQ(settings.Unload(), Orb::S_FALSE);
}

TEST(LIniFileManager, WithoutTheLibraryTheApplicationRunsOnDefaults)
{
    OrbTest::TemporaryFolder empty;
    Orb::RCPtr<Orb::LIniFileManager> manager = Orb::LIniFileManager::Create();
    // A folder holding nothing gives Load no library, so it fails.
    EXPECT_EQ(manager->Load(Wide(empty.GetPath())), Orb::E_FAIL);

    // Starting at 8 shows that a failed open resets the handle to 0.
    int32_t handle = 8;
    EXPECT_EQ(manager->OpenIniFile(Wide("/tmp/AppSettings.ini"), Wide("1_0_0"), Wide("P"), handle),
              Orb::E_FAIL);
    EXPECT_EQ(handle, 0);
    // Starting at -1 shows that the default 0 is written even on failure.
    int32_t skin = -1;
    EXPECT_EQ(manager->GetIniValueInt(handle, Wide("CurrentSkinIndex"), 0, skin), Orb::E_FAIL);
    EXPECT_EQ(skin, 0);
    WString folder;
    EXPECT_EQ(manager->GetIniValueStr(handle, Wide("PresetLastFolderPath"), Wide("/home"), folder),
              Orb::E_FAIL);
    EXPECT_EQ(std::u16string(folder.GetData(), folder.GetLength()), u"/home");
    EXPECT_FALSE(manager->DoesNodeExist(handle, WString()));
}

} // namespace
