// Saving: every change reaches the disk before its call returns, through a replacement that leaves
// the file either old or new, whatever fails or stops on the way.
#include "Support/IniLibrary.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace IniFileTest
{
namespace
{

// Adds helpers that read back what is saved on disk rather than what open handles share in memory.
class SavingTest : public IniFileFixture
{
protected:
    // Reads the file as it is on disk now: a copy is opened, since a second handle on the file itself
    // would share the settings in memory.
    int32_t OpenDiskCopy(const std::string& path)
    {
        // Each copy gets a fresh name (copy-0.ini, copy-1.ini, and so on), since copy_file with
        // default options fails when the target exists.
        const std::string copy = folder.File("copy-" + std::to_string(copies++) + ".ini");
        std::filesystem::copy_file(path, copy);
        return Open(copy);
    }

    // Array items of key as they stand on disk at the moment of the call.
    std::vector<std::string> DiskItems(const std::string& path, const char* key)
    {
        return ArrayItems(OpenDiskCopy(path), key);
    }

    // Per-test counter for copy names.
    int copies = 0;
};

// A changed inode number shows that the file was replaced by a new one rather than rewritten in
// place.
ino_t InodeOf(const std::string& path)
{
    struct stat status
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_ino;
}

// Each check opens a fresh disk copy right after the change, with no write or close in between, so
// only the change call itself can have saved.
TEST_F(SavingTest, EveryChangeIsOnDiskWhenItsCallReturns)
{
    const std::string path = folder.File("settings.ini");
    const int32_t handle = Open(path);
    using Items = std::vector<std::string>;

    ASSERT_EQ(ini->SetIniValueInt(handle, "CurrentSkinIndex", 3), INI_OK);
    int32_t value = 0;
    EXPECT_EQ(ini->GetIniValueInt(OpenDiskCopy(path), "CurrentSkinIndex", 0, &value), INI_OK);
    EXPECT_EQ(value, 3);

    ASSERT_EQ(ini->SetIniValueStr(handle, "PresetLastFolderPath", "/home/ana"), INI_OK);
    EXPECT_EQ(Value(OpenDiskCopy(path), "PresetLastFolderPath"), "/home/ana");

    ASSERT_EQ(ini->SetArrayCount(handle, "Recent/Files", 2), INI_OK);
    // Setting the count to 2 on a new key gives two empty items.
    EXPECT_EQ(DiskItems(path, "Recent/Files"), (Items{"", ""}));
    ASSERT_EQ(ini->SetArrayItemAt(handle, "Recent/Files", 1, "b.tvk"), INI_OK);
    EXPECT_EQ(DiskItems(path, "Recent/Files"), (Items{"", "b.tvk"}));
    ASSERT_EQ(ini->RemoveArrayItemAt(handle, "Recent/Files", 0), INI_OK);
    // Removing item 0 shifts "b.tvk" down to index 0.
    EXPECT_EQ(DiskItems(path, "Recent/Files"), (Items{"b.tvk"}));
}

TEST_F(SavingTest, NewFileAppearsWithItsFirstChangeHeadedByProductAndVersion)
{
    const std::string path = folder.File("UserSettings.ini");
    const int32_t handle = Open(path);
    int32_t value = 0;
    EXPECT_EQ(ini->GetIniValueInt(handle, "CurrentSkinIndex", 0, &value), INI_OK);
    EXPECT_FALSE(ini->DoesNodeExist(handle, "Any"));
    // Reading a value and asking for a node on a new path do not create the file.
    EXPECT_FALSE(std::filesystem::exists(path));

    // An explicit write makes the file even without a change.
    EXPECT_EQ(ini->WriteIniFile(handle), INI_OK);
    // With no keys the file holds only its header line.
    EXPECT_EQ(ReadFileBytes(path), "; Tavik Rededaze Program Editor settings, format version 1_0_0\n");

    // The first change adds its key line after the header.
    ASSERT_EQ(ini->SetIniValueInt(handle, "CurrentSkinIndex", 1), INI_OK);
    EXPECT_EQ(ReadFileBytes(path), "; Tavik Rededaze Program Editor settings, format version 1_0_0\n"
                                   "CurrentSkinIndex=1\n");
}

TEST_F(SavingTest, ChangeThatChangesNothingLeavesTheFileAlone)
{
    const std::string path = folder.File("settings.ini");
    const int32_t handle = Open(path);
    ASSERT_EQ(ini->SetIniValueInt(handle, "Key", 1), INI_OK);
    ASSERT_EQ(ini->SetArrayCount(handle, "List", 2), INI_OK);
    const ino_t saved = InodeOf(path);

    // The same int, the same text "1" given as a string, the same count, and an empty item where
    // one is already empty: none is a change, so the file is not replaced.
    EXPECT_EQ(ini->SetIniValueInt(handle, "Key", 1), INI_OK);
    EXPECT_EQ(ini->SetIniValueStr(handle, "Key", "1"), INI_OK);
    EXPECT_EQ(ini->SetArrayCount(handle, "List", 2), INI_OK);
    EXPECT_EQ(ini->SetArrayItemAt(handle, "List", 0, ""), INI_OK);
    EXPECT_EQ(InodeOf(path), saved);

    // Each save replaces the file by a new one.
    EXPECT_EQ(ini->SetIniValueInt(handle, "Key", 2), INI_OK);
    // A new value gives a new inode.
    EXPECT_NE(InodeOf(path), saved);
}

TEST_F(SavingTest, SavesKeepPermissionsAndLeaveNoTemporaryFiles)
{
    const std::string path = folder.File("settings.ini");
    // The umask can only be read by setting it, so the old mask is put back on the next line.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const int32_t handle = Open(path);
    ASSERT_EQ(ini->SetIniValueInt(handle, "Key", 0), INI_OK);
    // A new file gets 0600 less any umask bits; with umask 022, for example, that is still 0600.
    EXPECT_EQ(std::filesystem::status(path).permissions(), static_cast<std::filesystem::perms>(0600 & ~mask))
        << "a new settings file is private";

    // Set to exactly 0600 so the check after the saves does not depend on the umask.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    for (int i = 1; i <= 40; ++i)
        ASSERT_EQ(ini->SetIniValueInt(handle, ("Key" + std::to_string(i % 7)).c_str(), i), INI_OK);
    EXPECT_EQ(std::filesystem::status(path).permissions(), static_cast<std::filesystem::perms>(0600));
    // None of the 40 replacements may leave a temporary file behind.
    EXPECT_EQ(FolderEntries(folder.Path()), std::set<std::string>{"settings.ini"});
}

TEST_F(SavingTest, SettingsReachedThroughALinkAreSavedIntoItsTarget)
{
    std::filesystem::create_directory(folder.Path() / "real");
    const std::string target = folder.File("real/settings.ini");
    WriteFileBytes(target, "Old=1\n");
    const std::string link = folder.File("settings.ini");
    std::filesystem::create_symlink(target, link);

    const int32_t handle = Open(link);
    ASSERT_EQ(ini->SetIniValueInt(handle, "New", 2), INI_OK);
    // The link must stay a link, so the replacement went to its target rather than over the link.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // The new key is appended after the key already in the target.
    EXPECT_EQ(ReadFileBytes(target), "Old=1\nNew=2\n");
    EXPECT_EQ(FolderEntries(folder.Path() / "real"), std::set<std::string>{"settings.ini"});
}

TEST_F(SavingTest, FailedSaveLeavesFileAndSettingsAsTheyWere)
{
    const std::filesystem::path original = folder.Path() / "settings";
    const std::filesystem::path moved = folder.Path() / "moved";
    std::filesystem::create_directory(original);
    // The file sits in a subfolder so that the whole folder can be moved away.
    const int32_t handle = Open((original / "settings.ini").string());
    ASSERT_EQ(ini->SetIniValueStr(handle, "Key", "old"), INI_OK);
    ASSERT_EQ(ini->SetArrayItemAt(handle, "List", 0, "item"), INI_OK);
    const std::optional<std::string> before = ReadFileBytes((original / "settings.ini").string());

    // The folder moves away behind the library's back: the temporary file cannot be made.
    std::filesystem::rename(original, moved);
    // Each of these saves, WriteIniFile included, and each must fail with INI_ERROR_IO.
    const std::vector<std::function<int32_t()>> changes{
        [&] { return ini->SetIniValueStr(handle, "Key", "new"); },
        [&] { return ini->SetIniValueInt(handle, "Other", 1); },
        [&] { return ini->SetArrayCount(handle, "List", 5); },
        [&] { return ini->SetArrayItemAt(handle, "List", 1, "x"); },
        [&] { return ini->RemoveArrayItemAt(handle, "List", 0); },
        [&] { return ini->WriteIniFile(handle); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i)
        EXPECT_EQ(changes[i](), INI_ERROR_IO) << "change " << i;

    // The failed changes are undone in memory as well: Key stays old, List keeps one item and
    // Other is absent.
    EXPECT_EQ(Value(handle, "Key"), "old");
    int32_t count = 0;
    EXPECT_EQ(ini->GetArrayCount(handle, "List", &count), INI_OK);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(ini->DoesNodeExist(handle, "Other"));
    EXPECT_EQ(ReadFileBytes((moved / "settings.ini").string()), before);
    // No temporary file is left in the moved folder.
    EXPECT_EQ(FolderEntries(moved), std::set<std::string>{"settings.ini"});

    // Once the folder is back, saving works again.
    std::filesystem::rename(moved, original);
    // Once the folder is back, the same handle saves again.
    EXPECT_EQ(ini->SetIniValueStr(handle, "Key", "new"), INI_OK);
    EXPECT_EQ(Value(OpenDiskCopy((original / "settings.ini").string()), "Key"), "new");
}

// Holds the process's file-size limit low, as a full disk would stop a write half-way.
class FileSizeLimit
{
public:
    // Lowers only the soft limit, keeping the hard limit; SIGXFSZ is ignored so that going past
    // the limit makes a write fail instead of ending the process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &mPrevious);
        mPreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = mPrevious;
        limit.rlim_cur = bytes;
        // False if setrlimit failed; the test asserts this before relying on the limit.
        mActive = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Restores the previous limit and the previous signal handler when the scope ends.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &mPrevious);
        std::signal(SIGXFSZ, mPreviousHandler);
    }
    bool Active() const { return mActive; }

private:
    rlimit mPrevious{};
    void (*mPreviousHandler)(int) = nullptr;
    bool mActive = false;
};

TEST_F(SavingTest, WriteCutShortLeavesTheOldFile)
{
    const std::string path = folder.File("settings.ini");
    const int32_t handle = Open(path);
    ASSERT_EQ(ini->SetIniValueStr(handle, "Key", "old"), INI_OK);
    const std::optional<std::string> before = ReadFileBytes(path);
    ASSERT_TRUE(before);

    // 64 KiB, far above the limit of the old size plus 512, so writing the new file stops part
    // way.
    const std::string large(64 * 1024, 'n');
    {
        // The limit holds only inside this block, so the later save runs without it.
        FileSizeLimit limit(before->size() + 512);
        ASSERT_TRUE(limit.Active());
        EXPECT_EQ(ini->SetIniValueStr(handle, "Key", large.c_str()), INI_ERROR_IO);
    }
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(Value(handle, "Key"), "old");
    EXPECT_EQ(FolderEntries(folder.Path()), std::set<std::string>{"settings.ini"});

    // Without the limit the same save succeeds.
    EXPECT_EQ(ini->SetIniValueStr(handle, "Key", large.c_str()), INI_OK);
    EXPECT_EQ(Value(OpenDiskCopy(path), "Key"), large);
}

TEST_F(SavingTest, OpeningRemovesWhatSavesOfEndedProcessesLeftBehind)
{
    // Forks a child that exits at once, to get the pid of a process that has ended.
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const std::string path = folder.File("settings.ini");
    WriteFileBytes(path, "Key=1\n");
    // Temporary names follow the pattern .settings.ini.<pid>.<n>.tmp; leftover carries the ended
    // pid and running carries this process's pid.
    const std::string leftover = ".settings.ini." + std::to_string(ended) + ".0.tmp";
    const std::string running = ".settings.ini." + std::to_string(::getpid()) + ".77.tmp";
    WriteFileBytes(folder.File(leftover), "Key=");
    WriteFileBytes(folder.File(running), "Key=");
    // Opening alone removes leftover and keeps running.
    Open(path);
    EXPECT_EQ(FolderEntries(folder.Path()), (std::set<std::string>{"settings.ini", running}))
        << "a save of a running process may still be under way";
}

// A child process saves one generation after another and reports each finished save through a pipe;
// it is killed at some point of a later save. The file must then hold a whole generation, at least the
// last one reported.
TEST_F(SavingTest, ProcessKilledWhileSavingLeavesWholeSettings)
{
    const std::string path = folder.File("settings.ini");
    for (int round = 0; round < 5; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        // The child writes one byte to this pipe for each finished generation.
        int reports[2];
        ASSERT_EQ(::pipe(reports), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::close(reports[0]);
            int32_t handle = 0;
            if (ini->OpenIniFile(path.c_str(), "1_0_0", "Product", &handle) != INI_OK)
                ::_exit(2);
            int32_t start = 0;
            // Continues from the generation saved in earlier rounds, so generations keep rising
            // across rounds.
            ini->GetIniValueInt(handle, "Generation", 0, &start);
            for (int generation = start + 1; generation < start + 100000; ++generation)
            {
                // Payload is saved before Generation in every step.
                if (ini->SetIniValueStr(handle, "Payload", GenerationPayload(generation).c_str()) != INI_OK ||
                    ini->SetIniValueInt(handle, "Generation", generation) != INI_OK)
                    ::_exit(3);
                const char done = 1;
                // Reports only after both saves have returned INI_OK.
                if (::write(reports[1], &done, 1) != 1)
                    ::_exit(4);
            }
            ::_exit(0);
        }
        ::close(reports[1]);
        // Waits for 5, 8, 11, 14 and then 17 reports, so the kill lands at a different point in
        // each round.
        const int reportsWanted = 5 + round * 3;
        int reported = 0;
        char done = 0;
        // read returns 0 once the child has exited and the write end is closed, which ends the
        // loop early.
        while (reported < reportsWanted && ::read(reports[0], &done, 1) == 1)
            ++reported;
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(reports[0]);
        // Fewer reports than wanted means the child exited on its own; its status shows which exit
        // code it used.
        ASSERT_EQ(reported, reportsWanted) << "child ended early with status " << status;

        // The payload is saved before the generation that counts it, so it is that one or one ahead.
        const int32_t handle = Open(path);
        int32_t generation = 0;
        EXPECT_EQ(ini->GetIniValueInt(handle, "Generation", 0, &generation), INI_OK);
        const std::optional<int> payload = GenerationOfPayload(Value(handle, "Payload"));
        ASSERT_TRUE(payload) << "torn payload";
        EXPECT_TRUE(*payload == generation || *payload == generation + 1) << *payload << " vs " << generation;
        // Every reported generation was saved before the kill, so the saved one is at least the
        // number reported.
        EXPECT_GE(generation, reported);
        EXPECT_EQ(FolderEntries(folder.Path()), std::set<std::string>{"settings.ini"})
            << "what the killed save left behind is gone once the file is opened again";
        // Closed without writing so the checked file stays as the kill left it; openHandles is
        // cleared because this handle is now closed.
        EXPECT_EQ(ini->CloseIniFile(handle, 0), INI_OK);
        openHandles.clear();
    }
}

} // namespace
} // namespace IniFileTest
