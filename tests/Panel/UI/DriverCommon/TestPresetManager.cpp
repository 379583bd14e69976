// The program-file manager with a real engine and real files in a temporary folder: saving, loading the
// crafted files, the load announcements, loads the engine refuses, saves that fail without harming the
// old file, the remembered folder in a real settings file, the error boxes and loads requested through
// the "application" centre.
#include "DeviceControl/Support/DeviceControlTestSupport.h"
#include "OrbFramework/System/Settings/LIniFileManager.h"
#include "OrbFramework/objectbase/LWrapperStringable.h"
#include "Panel/AppServices/Support/TestApplication.h"
#include "Panel/Engine/TestRootModuleEngineSupport.h"
#include "Panel/UI/DriverCommon/PresetManager.h"
#include "Panel/UI/DriverCommon/Support/ProgramFileTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace EngineTest;
using namespace ProgramFileTest;
using AppServicesTest::TestApplication;
namespace PresetFile = Orb::PresetFile;

namespace
{

using LoadData = Orb::LPresetFileLoadNotificationData;

// A save dialog as far as the program files need it: the folder it would start from next.
class TestDialog : public Orb::IFileDialogFolder
{
public:
    // The constructor is private, so every TestDialog is created here and owned through an RCPtr.
    static Orb::RCPtr<TestDialog> Create(const Orb::WString& folder)
    {
        return Orb::RCPtr<TestDialog>(new TestDialog(folder));
    }
    // SaveLastPresetFolder stores this folder, as the settings test shows.
    Orb::WString GetInitialDirectory() const override { return mFolder; }

private:
    explicit TestDialog(const Orb::WString& folder) : mFolder(folder) {}
    const Orb::WString mFolder;
};

// Every byte of each default value changed, so that loading the defaults changes all 27.
Orb::Variant ChangedValue(int32_t id)
{
    // Adding 1 and masking with 0x7F keeps each byte a MIDI data byte, and no byte can equal its
    // old value. For example, 0x0E becomes 0x0F and 0x7F wraps to 0x00.
    std::vector<uint8_t> bytes = DeviceControlTest::DefaultBytes()[static_cast<size_t>(id)];
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>((byte + 1) & 0x7F);
    Orb::Variant value;
    value.SetBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return value;
}

class PresetManagerTest : public ApplicationCentreTest
{
protected:
    // The engine is initialized before it is handed to the application, and the manager is created
    // after that. One recorder listens on the application centre for parameter changes, and the
    // other listens on the manager for load announcements. Pumping and then clearing throws away
    // the changes produced during set-up, so every test starts with none reported.
    void SetUp() override
    {
        ApplicationCentreTest::SetUp();
        // Initialize is what gives the engine its default program. An engine that is created but
        // never initialized has no valid values, as SavesThatCannotStartChangeNothing relies on.
        mEngine = LRootModuleEngine::Create(MissingLibraryFactory());
        ASSERT_EQ(mEngine->Initialize(0), 0);
        mApplication.SetEngine(mEngine);
        mManager = Orb::LPresetManager::Create();
        mChanges = NotificationRecorder::Create();
        mChanges->Listen(Orb::GetApplicationNotificationCenter(), NID_PARAM_MODULE_STATE_CHANGE);
        mAnnouncements = NotificationRecorder::Create();
        mAnnouncements->Listen(mManager, NID_PRESETFILE_PRE_LOAD);
        mAnnouncements->Listen(mManager, NID_PRESETFILE_POST_LOAD);
        PumpApplicationCentre();
        mChanges->Clear();
    }
    // Release runs in reverse order. The recorders go before the manager they listen to, and the
    // engine is detached from the application before it is dropped.
    void TearDown() override
    {
        mAnnouncements = nullptr;
        mChanges = nullptr;
        mManager = nullptr;
        mApplication.SetEngine(nullptr);
        mEngine = nullptr;
        ApplicationCentreTest::TearDown();
    }

    void ChangeAllValues()
    {
        // The program has 27 parameters, ids 0 to 26, matching DefaultBytes and the file format.
        for (int32_t id = 0; id < 27; ++id)
            ASSERT_EQ(mEngine->SetParamValue(Orb::ParamDescriptor(id), ChangedValue(id)), 0);
        // Change notifications are posted to the application centre. Pumping delivers them so that
        // Clear can discard them, and they do not leak into the test's own checks.
        PumpApplicationCentre();
        mChanges->Clear();
    }
    std::vector<std::vector<uint8_t>> EngineValues() const
    {
        Orb::Array<Orb::ParamValue> values;
        // The values come back in id order, so the result can be compared whole with DefaultBytes
        // or ChangedValues.
        mEngine->GetParamValues(Orb::ParamRange{0, 27}, values, -1);
        std::vector<std::vector<uint8_t>> bytes;
        for (uint32_t i = 0; i < values.GetCount(); ++i)
            bytes.push_back(BytesOf(values.GetAt(i).value));
        return bytes;
    }
    std::vector<std::vector<uint8_t>> ChangedValues() const
    {
        std::vector<std::vector<uint8_t>> bytes;
        for (int32_t id = 0; id < 27; ++id)
            bytes.push_back(BytesOf(ChangedValue(id)));
        return bytes;
    }
    // The values the engine reported since the last clear.
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> ReportedChanges()
    {
        // Pumping first delivers any posted change notifications before the recorder is read.
        // PairValues then turns them into id and byte pairs.
        PumpApplicationCentre();
        return PairValues(mChanges->All());
    }
    // Returns the manager's result code: 0 when loaded, a negative PresetFile code otherwise.
    int32_t Load(const std::filesystem::path& path) { return mManager->LoadPresetFile(WidePath(path)); }

    TestApplication mApplication;
    TemporaryFolder mFolder;
    Orb::RCPtr<LRootModuleEngine> mEngine;
    Orb::RCPtr<Orb::LPresetManager> mManager;
    Orb::RCPtr<NotificationRecorder> mChanges;
    Orb::RCPtr<NotificationRecorder> mAnnouncements;
};

TEST_F(PresetManagerTest, SavingTheDefaultProgramWritesTheExpectedFile)
{
    const auto path = mFolder / "defaults.tvk";
    ASSERT_EQ(mManager->WritePresetFile(WidePath(path)), 0);
    EXPECT_EQ(ReadBytes(path), ReadBytes(Fixture("defaults.tvk")));
    EXPECT_EQ(mFolder.Entries(), std::vector<std::string>{"defaults.tvk"}) << "no temporary file is left";
}

TEST_F(PresetManagerTest, AFileIsWrittenAndReadUnderTheNameAsChosen)
{
    // No character of a name is taken for anything else: a backslash stays in the name.
    for (const char* name : {"a\\b.tvk", "caf\xC3\xA9 \xE2\x99\xAB.tvk", "line\nfeed.tvk", " lead.tvk"})
    {
        SCOPED_TRACE(name);
        const auto path = mFolder / name;
        ASSERT_EQ(mManager->WritePresetFile(WidePath(path)), 0);
        // Exactly one entry with exactly this name shows that nothing in the name was split,
        // escaped or dropped.
        EXPECT_EQ(mFolder.Entries(), std::vector<std::string>{name});
        EXPECT_EQ(Load(path), 0);
        // The file is removed so that the next name's Entries check again expects a single entry.
        std::filesystem::remove(path);
    }
}

TEST_F(PresetManagerTest, LoadingAFileHandsTheEngineEveryValueInParameterOrder)
{
    // Every value now differs from its default, so each of the 27 records in defaults.tvk must
    // produce a reported change.
    ChangeAllValues();
    EXPECT_EQ(Load(Fixture("defaults.tvk")), 0);
    const auto changes = ReportedChanges();
    ASSERT_EQ(changes.size(), 27u);
    for (int32_t id = 0; id < 27; ++id)
    {
        EXPECT_EQ(changes[static_cast<size_t>(id)].first, id);
        EXPECT_EQ(changes[static_cast<size_t>(id)].second,
                  DeviceControlTest::DefaultBytes()[static_cast<size_t>(id)]);
    }
    EXPECT_EQ(EngineValues(), DeviceControlTest::DefaultBytes());
}

TEST_F(PresetManagerTest, SaveThenLoadRestoresTheProgram)
{
    ChangeAllValues();
    const auto path = mFolder / "changed.tvk";
    ASSERT_EQ(mManager->WritePresetFile(WidePath(path)), 0);
    // A saved program always has the complete file size of 758 bytes, because each value's size is
    // fixed.
    EXPECT_EQ(ReadBytes(path).size(), 758u);
    // Loading the defaults in between means the final load must actually restore the changed
    // values and cannot pass by leaving them as they were.
    ASSERT_EQ(Load(Fixture("defaults.tvk")), 0);
    ASSERT_EQ(Load(path), 0);
    EXPECT_EQ(EngineValues(), ChangedValues());
}

TEST_F(PresetManagerTest, AFileWithSomeRecordsAppliesThemAsTheyCome)
{
    // The file holds records for ids 26, 0 and 12, in that order. The changes arrive in file
    // order, not id order.
    EXPECT_EQ(Load(Fixture("some-records-reordered.tvk")), 0);
    const auto changes = ReportedChanges();
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0], std::make_pair(26, std::vector<uint8_t>{0x11, 0x05, 0x60}));
    EXPECT_EQ(changes[1], std::make_pair(0, std::vector<uint8_t>{0x09, 0x00}));
    EXPECT_EQ(changes[2], std::make_pair(12, std::vector<uint8_t>{0x40, 0x41, 0x42, 0x01}));
    // Id 1 has no record in the file, so it keeps its default.
    EXPECT_EQ(EngineValues()[1], DeviceControlTest::DefaultBytes()[1]) << "what the file lacks stays";
}

TEST_F(PresetManagerTest, EveryCraftedFileGivesItsResultAndAFailedOneAppliesNothing)
{
    for (const CraftedFile& file : CraftedFiles())
    {
        // The values are changed again before each file, so a load that applied anything would
        // show up.
        ChangeAllValues();
        EXPECT_EQ(Load(Fixture(file.name)), file.result) << file.name << ": " << file.about;
        // header-only.tvk loads successfully but has no records, so it must also change nothing.
        // Other successful files are not checked here.
        if (file.result != PresetFile::Loaded || file.name == "header-only.tvk")
        {
            EXPECT_TRUE(ReportedChanges().empty()) << file.name;
            EXPECT_EQ(EngineValues(), ChangedValues()) << file.name;
        }
    }
}

TEST_F(PresetManagerTest, WhatCannotBeReadIsCorrupt)
{
    EXPECT_EQ(Load(mFolder / "missing.tvk"), PresetFile::Corrupt);
    // A folder, a missing file, a named pipe and an empty path all give the same Corrupt code as
    // bad file contents.
    EXPECT_EQ(Load(mFolder.Path()), PresetFile::Corrupt) << "a folder";
    const auto pipe = mFolder / "pipe.tvk";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A plain open of a FIFO for reading blocks until a writer appears. This line therefore
    // requires the load to return without hanging.
    EXPECT_EQ(Load(pipe), PresetFile::Corrupt) << "a named pipe, without waiting for a writer";
    EXPECT_EQ(mManager->LoadPresetFile(Orb::WString()), PresetFile::Corrupt);
}

TEST_F(PresetManagerTest, EachLoadIsAnnouncedBeforeAndAfterWithItsResult)
{
    const std::vector<std::pair<std::string, int32_t>> loads = {
        {"defaults.tvk", 0}, {"version-2.tvk", -2}, {"missing.tvk", -3}, {"other-device.tvk", -4}};
    for (const auto& [name, result] : loads)
    {
        mAnnouncements->Clear();
        const auto path = name == "missing.tvk" ? mFolder / name : Fixture(name);
        ASSERT_EQ(Load(path), result) << name;
        // Distributed on the manager at once, not posted.
        const std::vector<Received> announced = mAnnouncements->All();
        ASSERT_EQ(announced.size(), 2u) << name;
        EXPECT_EQ(announced[0].name, NID_PRESETFILE_PRE_LOAD);
        // The pre-load announcement carries nothing. Only the post-load one carries data, and that
        // data holds the result.
        EXPECT_FALSE(announced[0].parameter);
        EXPECT_EQ(announced[1].name, NID_PRESETFILE_POST_LOAD);
        const auto data = announced[1].As<LoadData>();
        ASSERT_TRUE(data) << name;
        EXPECT_EQ(data->GetResult(), result) << name;
    }
}

TEST_F(PresetManagerTest, AnEngineThatRefusesValuesMakesTheLoadFail)
{
    const auto script = std::make_shared<DeviceScript>();
    // A failing device open leaves the engine not connected, and such an engine refuses the values
    // a load hands it.
    script->openResult = Orb::E_FAIL;
    const Orb::RCPtr<LRootModuleEngine> offline = LRootModuleEngine::Create(ScriptedFactory(script));
    ASSERT_EQ(offline->Initialize(0), 0);
    ASSERT_NE(offline->GetDeviceConnectionState(), LRootModuleEngine::Connected);
    mApplication.SetEngine(offline);
    PumpApplicationCentre();
    mChanges->Clear();

    // Replacing mEngine makes EngineValues read the offline engine. The fixture's own engine is
    // released here.
    mEngine = offline;
    const std::vector<std::vector<uint8_t>> held = EngineValues();
    // A refused load gives TranslationFailure, reports no changes, and leaves every value as it
    // was.
    EXPECT_EQ(Load(Fixture("some-records-reordered.tvk")), PresetFile::TranslationFailure);
    EXPECT_TRUE(ReportedChanges().empty());
    EXPECT_EQ(EngineValues(), held) << "a refused load leaves the program as it was";
    // A file without records asks nothing of the engine.
    EXPECT_EQ(Load(Fixture("header-only.tvk")), PresetFile::Loaded);
    // A bad file is still reported as such.
    EXPECT_EQ(Load(Fixture("index-27.tvk")), PresetFile::Corrupt);

    mApplication.SetEngine(nullptr);
    // With no engine at all, a load fails as TranslationFailure and a save returns E_FAIL without
    // creating a file.
    EXPECT_EQ(Load(Fixture("defaults.tvk")), PresetFile::TranslationFailure);
    EXPECT_EQ(mManager->WritePresetFile(WidePath(mFolder / "none.tvk")), Orb::E_FAIL);
    EXPECT_TRUE(mFolder.Entries().empty());
}

TEST_F(PresetManagerTest, AConnectedEngineWhoseDeviceWriteFailsMakesTheLoadFail)
{
    // Connected, but every write to the device is refused: the engine keeps the values it stored and
    // answers the failure, so the file did not become the device's program. The result says whether
    // the editor's program changed all the same.
    using Values = std::map<int32_t, std::vector<uint8_t>>;
    Values defaults;
    for (int32_t id = 0; id < 27; ++id)
        defaults[id] = DeviceControlTest::DefaultBytes()[static_cast<size_t>(id)];
    const Values someRecords = {{26, {0x11, 0x05, 0x60}}, {0, {0x09, 0x00}}, {12, {0x40, 0x41, 0x42, 0x01}}};
    const struct
    {
        const char* file;
        int32_t result;
        Values held; // what the engine holds afterwards, over what it held before
    } cases[] = {
        {"defaults.tvk", PresetFile::AppliedNotTaken, defaults},
        {"some-records-reordered.tvk", PresetFile::AppliedNotTaken, someRecords},
        // Every value of the file is already the editor's: nothing changed.
        {"some-records-reordered.tvk", PresetFile::TranslationFailure, {}},
    };
    const auto script = std::make_shared<DeviceScript>();
    const Orb::RCPtr<LRootModuleEngine> engine = LRootModuleEngine::Create(ScriptedFactory(script));
    ASSERT_EQ(engine->Initialize(0), 0);
    ASSERT_EQ(engine->GetDeviceConnectionState(), LRootModuleEngine::Connected);
    mApplication.SetEngine(engine);
    mEngine = engine;
    // The values are changed while device writes still succeed, because ChangeAllValues asserts
    // that every SetParamValue returns 0.
    ChangeAllValues();

    // Device writes fail only from this point on.
    script->Update([](DeviceScript& s) { s.writeResult = Orb::E_FAIL; });
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        // The expected values are the current engine values overlaid with the case's held values.
        // An empty map means nothing may change.
        std::vector<std::vector<uint8_t>> expected = EngineValues();
        for (const auto& [id, bytes] : c.held)
            expected[static_cast<size_t>(id)] = bytes;
        EXPECT_EQ(Load(Fixture(c.file)), c.result);
        EXPECT_EQ(EngineValues(), expected);
        // Failed device writes must not drop the connection. Otherwise the later cases would test
        // an offline engine instead.
        ASSERT_EQ(engine->GetDeviceConnectionState(), LRootModuleEngine::Connected);
    }
    mApplication.SetEngine(nullptr);
}

TEST_F(PresetManagerTest, ASaveThatCannotCompleteLeavesTheOldFileAsItWas)
{
    const auto path = mFolder / "kept.tvk";
    const std::vector<uint8_t> old = ReadBytes(Fixture("some-records-reordered.tvk"));
    WriteBytes(path, old);
    ChangeAllValues();

    // The disk refuses more than 100 bytes per file.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    rlimit small = limit;
    // Only the soft limit is lowered, so the original limit can be restored. 100 bytes is well
    // under the 758 a save needs.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int32_t result = mManager->WritePresetFile(WidePath(path));
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(result, Orb::E_FAIL);
    // The failed save leaves the old file's bytes untouched and leaves nothing else in the folder.
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(mFolder.Entries(), std::vector<std::string>{"kept.tvk"}) << "the partial file is removed";

    // And with room again the same save goes through.
    EXPECT_EQ(mManager->WritePresetFile(WidePath(path)), 0);
    ASSERT_EQ(Load(Fixture("defaults.tvk")), 0);
    ASSERT_EQ(Load(path), 0);
    // The retried save holds the changed values, because reloading it over the defaults gives them
    // back.
    EXPECT_EQ(EngineValues(), ChangedValues());
}

TEST_F(PresetManagerTest, SavesThatCannotStartChangeNothing)
{
    // Targets that cannot be opened for writing make the save return E_FAIL. A folder standing at
    // the target path is neither replaced nor removed.
    EXPECT_EQ(mManager->WritePresetFile(WidePath(mFolder / "no-such-folder" / "x.tvk")), Orb::E_FAIL);
    EXPECT_EQ(mManager->WritePresetFile(WidePath(mFolder.Path())), Orb::E_FAIL) << "the path is a folder";
    const auto folder = mFolder / "folder.tvk";
    std::filesystem::create_directory(folder);
    EXPECT_EQ(mManager->WritePresetFile(WidePath(folder)), Orb::E_FAIL);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(mFolder.Entries(), std::vector<std::string>{"folder.tvk"});

    // An engine that has no program yet gives no valid values: the old file stays.
    const auto path = mFolder / "kept.tvk";
    WriteBytes(path, ReadBytes(Fixture("defaults.tvk")));
    // This engine is created but not initialized, so it has no program to save.
    mApplication.SetEngine(LRootModuleEngine::Create(MissingLibraryFactory()));
    EXPECT_EQ(mManager->WritePresetFile(WidePath(path)), Orb::E_FAIL);
    EXPECT_EQ(ReadBytes(path), ReadBytes(Fixture("defaults.tvk")));
}

TEST_F(PresetManagerTest, ASaveKeepsTheFilesPermissionsAndALinkStaysALink)
{
    const auto target = mFolder / "target.tvk";
    WriteBytes(target, ReadBytes(Fixture("header-only.tvk")));
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const auto link = mFolder / "link.tvk";
    std::filesystem::create_symlink(target, link);

    // Saving through the link writes the target's contents and keeps link.tvk as a symbolic link.
    ASSERT_EQ(mManager->WritePresetFile(WidePath(link)), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), ReadBytes(Fixture("defaults.tvk")));
    struct stat status
    {
    };
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    // The 07777 mask keeps the permission, set-id and sticky bits and drops the file-type bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

class PresetManagerSettingsTest : public PresetManagerTest
{
protected:
    // Loads the settings library from ORB_TEST_BIN_DIR and opens a settings file inside the
    // temporary folder. The handle is handed to the application, so that the manager's remembered
    // folder lands in that file.
    void SetUp() override
    {
        PresetManagerTest::SetUp();
        const char* binaries = std::getenv("ORB_TEST_BIN_DIR");
        ASSERT_NE(binaries, nullptr);
        mSettings = Orb::LIniFileManager::Create();
        ASSERT_GE(mSettings->Load(Orb::WString(binaries)), 0) << "the settings library beside the tests";
        ASSERT_EQ(mSettings->OpenIniFile(WidePath(mFolder / "UserSettings.ini"), Orb::WString(u"1_0_0"),
                                         Orb::WString(u"Tavik Rededaze Program Editor"), mHandle),
                  0);
        mApplication.SetSettings(mSettings.Get(), mHandle);
    }
    void TearDown() override
    {
        mApplication.SetSettings(nullptr, 0);
        // A handle of 0 means the open did not succeed, so there is nothing to close.
        if (mHandle != 0)
            mSettings->CloseIniFile(mHandle, 0);
        mSettings = nullptr;
        PresetManagerTest::TearDown();
    }

    std::u16string StoredFolder()
    {
        Orb::WString folder;
        mSettings->GetIniValueStr(mHandle, Orb::WString(u"PresetLastFolderPath"), Orb::WString(u"<none>"),
                                  folder);
        return Text(folder);
    }

    Orb::RCPtr<Orb::LIniFileManager> mSettings;
    int32_t mHandle = 0;
};

TEST_F(PresetManagerSettingsTest, TheFolderIsRememberedOnlyAfterASaveThatSucceeded)
{
    const Orb::RCPtr<TestDialog> dialog = TestDialog::Create(Orb::WString(u"/home/user/Programs"));
    // No save has succeeded yet, so storing the dialog's folder must write nothing.
    mManager->SaveLastPresetFolder(dialog);
    EXPECT_EQ(StoredFolder(), u"<none>") << "no save yet";

    ASSERT_EQ(mManager->WritePresetFile(WidePath(mFolder / "a.tvk")), 0);
    mManager->SaveLastPresetFolder(dialog);
    EXPECT_EQ(StoredFolder(), u"/home/user/Programs");
    // On the disk at once, under the editor's key.
    std::ifstream written(mFolder / "UserSettings.ini");
    const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("PresetLastFolderPath"), std::string::npos);
    EXPECT_NE(text.find("/home/user/Programs"), std::string::npos);

    // After a failed save, the folder is not remembered, and the earlier one stays stored.
    ASSERT_EQ(mManager->WritePresetFile(WidePath(mFolder / "missing" / "b.tvk")), Orb::E_FAIL);
    mManager->SaveLastPresetFolder(TestDialog::Create(Orb::WString(u"/elsewhere")));
    EXPECT_EQ(StoredFolder(), u"/home/user/Programs");

    // The dialog reference handed over is let go in every case.
    EXPECT_EQ(dialog->GetReferenceCount(), 1);
}

TEST_F(PresetManagerTest, EachFailedLoadHasItsErrorBox)
{
    // Each message id is given the text "text of <id>", so every box shows which id it used.
    mApplication.SetString(u"SETTINGS_FILE_LOAD_CAPTION", u"Preset File Load");
    const std::vector<std::pair<int32_t, std::u16string>> boxes = {
        {-1, u"SETTINGS_FILE_LOAD_OLDER_MESSAGE"},          {-2, u"SETTINGS_FILE_LOAD_NEWER_MESSAGE"},
        {-3, u"SETTINGS_FILE_LOAD_CORRUPT_MESSAGE"},        {-4, u"SETTINGS_FILE_LOAD_WRONG_DEVICE_MESSAGE"},
        {-5, u"SETTINGS_FILE_TRANSLATION_FAILURE_MESSAGE"},
    };
    for (const auto& [result, id] : boxes)
        mApplication.SetString(id, u"text of " + id);

    // The five direct calls and the five calls for results -1 to -5 show the same boxes in the
    // same order. Results 0 and -7 show no box, which gives 2 × 5 boxes in all.
    mManager->ShowOlderFileMessage();
    mManager->ShowNewerFileMessage();
    mManager->ShowCorruptFileMessage();
    mManager->ShowWrongDeviceMessage();
    mManager->ShowTranslationFailureMessage();
    for (const auto& [result, id] : boxes)
        mManager->ShowLoadResultMessage(result);
    mManager->ShowLoadResultMessage(0);
    mManager->ShowLoadResultMessage(-7);

    const std::vector<TestApplication::MessageBox> shown = mApplication.MessageBoxes();
    ASSERT_EQ(shown.size(), 2 * boxes.size());
    for (size_t i = 0; i < shown.size(); ++i)
    {
        // i % 5 matches the boxes of both rounds against the same list.
        EXPECT_EQ(shown[i].text, u"text of " + boxes[i % boxes.size()].second);
        EXPECT_EQ(shown[i].caption, u"Preset File Load");
        EXPECT_EQ(shown[i].style, 0x10u);
    }

    // A load the device did not take although the editor's program changed tells the user as -5 does.
    mManager->ShowLoadResultMessage(PresetFile::AppliedNotTaken);
    const std::vector<TestApplication::MessageBox> after = mApplication.MessageBoxes();
    ASSERT_EQ(after.size(), shown.size() + 1);
    EXPECT_EQ(after.back().text, u"text of SETTINGS_FILE_TRANSLATION_FAILURE_MESSAGE");
}

TEST_F(PresetManagerTest, TheApplicationCentreCanAskForALoad)
{
    ChangeAllValues();
    const Orb::RCPtr<Orb::LNotificationCenter> center = Orb::GetApplicationNotificationCenter();
    // Distributes a load request on the application centre, with the path to load wrapped as the
    // parameter.
    const auto request = [&](const Orb::ConstRCPtr<Orb::LRefCountedObject>& parameter)
    {
        const Orb::RCPtr<Orb::LNotification> notification =
            Orb::LNotification::Create(NID_GLOBAL_LOAD_CONTROL_PANEL_SETTINGS, parameter);
        center->Distribute(notification);
    };
    request(Orb::LWrapperStringable<Orb::WString>::Create(WidePath(Fixture("defaults.tvk"))));
    // The engine values are checked without pumping, so the load has already happened inside
    // Distribute.
    EXPECT_EQ(EngineValues(), DeviceControlTest::DefaultBytes());
    EXPECT_EQ(mAnnouncements->Named(NID_PRESETFILE_POST_LOAD).size(), 1u);

    // Another parameter, or none, loads nothing.
    request(Orb::LHolder<int>::Create());
    request(nullptr);
    EXPECT_EQ(mAnnouncements->Named(NID_PRESETFILE_POST_LOAD).size(), 1u);

    // A manager that is gone has left the centre.
    const int32_t registrations = center->GetRegistrationCount();
    mAnnouncements = nullptr;
    mManager = nullptr;
    // Releasing the manager removes exactly one registration from the centre.
    EXPECT_EQ(center->GetRegistrationCount(), registrations - 1);
}

} // namespace
