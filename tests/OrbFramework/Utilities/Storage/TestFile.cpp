/*
 * Exercises Orb::File on a POSIX file system, each fixture test inside a fresh temporary folder
 * whose files are written and read back through standard streams. It covers opening by folder and
 * name or by whole path, the open flags, reads and writes at the current or an explicit position,
 * seeking, delete-on-close, and copies that share one descriptor. Errors on access throw
 * Orb::Exception<std::runtime_error>, whose text ExpectFileError checks piece by piece, while a
 * failed open or seek only returns a result. The static helpers for paths, folders, existence,
 * listing and file names come last.
 */
#include "OrbFramework/Utilities/Storage/File.h"

#include "OrbFramework/Utilities/Storage/Support/TemporaryFolder.h"
#include "OrbFramework/objectbase/OrbResult.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using Orb::File;
using Orb::WString;

// Converts from UTF-8 to WString; Text converts back to std::u16string so gtest can compare and
// print the result.
WString Wide(const std::string& utf8)
{
    return WString(utf8.c_str());
}

std::u16string Text(const WString& text)
{
    return std::u16string(text.GetData(), text.GetLength());
}

bool IsFolderOnDisk(const std::string& path)
{
    struct stat status
    {
    };
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsOnDisk(const std::string& path)
{
    struct stat status
    {
    };
    return lstat(path.c_str(), &status) == 0;
}

class FileTest : public testing::Test
{
protected:
    // Stops each test early if the temporary folder could not be made, since every path below is
    // built from it.
    void SetUp() override { ASSERT_FALSE(mFolder.GetPath().empty()); }

    std::string PathOf(const std::string& name) const { return mFolder.GetPath() + "/" + name; }

    void WriteFile(const std::string& name, const std::string& content) const
    {
        // The temporary stream is destroyed at the end of the statement, so the content is flushed
        // and closed before the test opens the file.
        std::ofstream(PathOf(name), std::ios::binary) << content;
    }

    std::string ReadFile(const std::string& name) const
    {
        std::ifstream in(PathOf(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    OrbTest::TemporaryFolder mFolder;
};

// The reason, the function and the source of a thrown file error, with " : " between the pieces.
void ExpectFileError(const std::function<void()>& action, const std::string& reason,
                     const std::string& function)
{
    try
    {
        action();
        ADD_FAILURE() << "no exception for " << reason;
    }
    catch (const Orb::Exception<std::runtime_error>& error)
    {
        const std::string text = error.what();
        const std::string expectedStart = "Runtime Error : " + reason + " : " + function + " : ";
        EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart) << text;
        EXPECT_NE(text.find(" : OrbFramework/Utilities/Storage/File : Line "), std::string::npos) << text;
    }
}

TEST_F(FileTest, OpensFolderAndNameOrAWholePath)
{
    WriteFile("a.bin", "hello");
    File joined(Wide(mFolder.GetPath()), Wide("a.bin"), File::FileRead);
    ASSERT_TRUE(joined.IsOpen());
    // The folder and the name are joined with one slash, and GetName returns just the name that
    // was passed.
    EXPECT_EQ(Text(joined.GetPath()), Text(Wide(PathOf("a.bin"))));
    EXPECT_EQ(Text(joined.GetName()), u"a.bin");
    EXPECT_EQ(joined.GetLength(), 5);

    File whole(Wide(PathOf("a.bin")), WString(), File::FileRead);
    ASSERT_TRUE(whole.IsOpen());
    EXPECT_EQ(Text(whole.GetName()), u"");
    EXPECT_EQ(Text(whole.GetPath()), Text(Wide(PathOf("a.bin"))));

    File trailing(Wide(mFolder.GetPath() + "/"), Wide("a.bin"), File::FileRead);
    EXPECT_TRUE(trailing.IsOpen());
    EXPECT_EQ(Text(trailing.GetPath()), Text(Wide(PathOf("a.bin"))));
}

TEST_F(FileTest, EmptyFolderWithANameJoinsTheNameToTheRoot)
{
    // A name that exists under the root but not under the working folder.
    if (IsOnDisk("dev/null"))
    {
        // If dev/null also resolves from the working folder, the test could not tell a join to the
        // root from a relative open.
        GTEST_SKIP() << "the working folder is the root";
    }
    File file(WString(), Wide("dev/null"), File::FileRead);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(Text(file.GetPath()), u"/dev/null");
    EXPECT_EQ(Text(file.GetName()), u"dev/null");
}

TEST_F(FileTest, BackslashesAreSeparators)
{
    std::string windowsStyle = mFolder.GetPath() + "\\b.bin";
    WriteFile("b.bin", "x");
    // The backslash before the name is taken as a separator, so this opens b.bin inside the
    // folder.
    File file(Wide(windowsStyle), WString(), File::FileRead);
    EXPECT_TRUE(file.IsOpen());
}

TEST_F(FileTest, EmptyPathAndNameThrowInvalidPathname)
{
    File file;
    // An empty folder and name make Open throw; the constructor throws as well.
    ExpectFileError([&] { file.Open(WString(), WString(), File::FileRead); }, "invalid pathname",
                    "Orb::File::Open");
    EXPECT_THROW(File(WString(), WString(), File::FileRead), Orb::ExceptionBase);
}

TEST_F(FileTest, RefusedOpenLeavesTheFileClosedAndReopenable)
{
    // Opening a missing file without the create flag fails quietly: the object stays closed and
    // Open can open it later.
    File file(Wide(mFolder.GetPath()), Wide("later.bin"), File::FileRead);
    EXPECT_FALSE(file.IsOpen());
    WriteFile("later.bin", "now");
    EXPECT_EQ(file.Open(Wide(mFolder.GetPath()), Wide("later.bin"), File::FileRead), Orb::S_OK);
    EXPECT_TRUE(file.IsOpen());
}

TEST_F(FileTest, SecondOpenKeepsTheFirstFile)
{
    WriteFile("first.bin", "1");
    WriteFile("second.bin", "22");
    File file(Wide(mFolder.GetPath()), Wide("first.bin"), File::FileRead);
    // S_FALSE means the object was already open; the second file is not opened, and the first
    // keeps its name and length.
    EXPECT_EQ(file.Open(Wide(mFolder.GetPath()), Wide("second.bin"), File::FileRead), Orb::S_FALSE);
    EXPECT_EQ(Text(file.GetName()), u"first.bin");
    EXPECT_EQ(file.GetLength(), 1);
}

TEST_F(FileTest, FolderIsNoFileToOpen)
{
    File file(Wide(mFolder.GetPath()), WString(), File::FileRead);
    EXPECT_FALSE(file.IsOpen());
}

// One parameterized case: whether f.bin exists first, the flags passed, the expected result and
// the contents left on disk after Close.
struct OpenCase
{
    const char* name;
    bool exists;
    uint32_t flags;
    int32_t result;
    const char* contentAfter; // null: the file does not exist afterwards
};

void PrintTo(const OpenCase& c, std::ostream* os)
{
    *os << c.name;
}

class FileOpenFlags : public FileTest, public testing::WithParamInterface<OpenCase>
{
};

TEST_P(FileOpenFlags, CreateAndExclusiveDecideOverMissingAndExistingFiles)
{
    const OpenCase& c = GetParam();
    if (c.exists)
    {
        WriteFile("f.bin", "kept");
    }
    File file;
    EXPECT_EQ(file.Open(Wide(mFolder.GetPath()), Wide("f.bin"), c.flags), c.result);
    // The object is open exactly when Open returned S_OK; Close is then called whether it opened
    // or not, before the disk is checked.
    EXPECT_EQ(file.IsOpen(), c.result == Orb::S_OK);
    file.Close();
    if (c.contentAfter == nullptr)
    {
        EXPECT_FALSE(IsOnDisk(PathOf("f.bin")));
    }
    else
    {
        EXPECT_EQ(ReadFile("f.bin"), c.contentAfter);
    }
}

// Create makes a missing file empty and leaves an existing one alone; Exclusive with Create fails
// on an existing file without touching it; Exclusive alone opens as usual; bits outside the named
// flags change nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileOpenFlags,
    testing::Values(
        OpenCase{"ReadExisting", true, File::FileRead, Orb::S_OK, "kept"},
        OpenCase{"ReadMissing", false, File::FileRead, Orb::E_FAIL, nullptr},
        OpenCase{"CreateMissing", false, File::FileRead | File::FileReadWrite | File::FileCreate, Orb::S_OK,
                 ""},
        OpenCase{"CreateKeepsExisting", true, File::FileReadWrite | File::FileCreate, Orb::S_OK, "kept"},
        OpenCase{"ExclusiveCreateFailsOnExisting", true,
                 File::FileReadWrite | File::FileCreate | File::FileExclusive, Orb::E_FAIL, "kept"},
        OpenCase{"ExclusiveCreateMakesMissing", false,
                 File::FileReadWrite | File::FileCreate | File::FileExclusive, Orb::S_OK, ""},
        OpenCase{"ExclusiveWithoutCreateOpensExisting", true, File::FileRead | File::FileExclusive, Orb::S_OK,
                 "kept"},
        OpenCase{"OtherBitsAreIgnored", true, File::FileRead | 0x1u | 0x80000000u, Orb::S_OK, "kept"}),
    [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST_F(FileTest, ReadsAtTheCurrentOrAnExplicitPosition)
{
    WriteFile("r.bin", "0123456789");
    File file(Wide(PathOf("r.bin")), WString(), File::FileRead);
    ASSERT_TRUE(file.IsOpen());
    char buffer[16] = {};
    // A position of -1 reads at the current position and advances it: 0123, then 456.
    EXPECT_EQ(file.Read(buffer, 4, -1), 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(file.Read(buffer, 3, -1), 3);
    EXPECT_EQ(std::string(buffer, 3), "456");
    // An explicit position also moves the current position: after 2 bytes at 8 it sits at the end,
    // 10, so the next -1 read returns 0, as does a read past the end.
    EXPECT_EQ(file.Read(buffer, 2, 1), 2);
    EXPECT_EQ(std::string(buffer, 2), "12");
    EXPECT_EQ(file.Read(buffer, 16, 8), 2);
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_EQ(file.Read(buffer, 16, -1), 0);
    EXPECT_EQ(file.Read(buffer, 16, 100), 0);
}

TEST_F(FileTest, WritesAtTheCurrentOrAnExplicitPosition)
{
    File file(Wide(mFolder.GetPath()), Wide("w.bin"), File::FileReadWrite | File::FileCreate);
    ASSERT_TRUE(file.IsOpen());
    // The explicit write at 2 leaves the position at 4, so the -1 write of ! lands there and the
    // length stays 6.
    EXPECT_EQ(file.Write("abcdef", 6, -1), 6);
    EXPECT_EQ(file.Write("XY", 2, 2), 2);
    EXPECT_EQ(file.Write("!", 1, -1), 1);
    EXPECT_EQ(file.GetLength(), 6);
    EXPECT_EQ(ReadFile("w.bin"), "abXY!f");
}

TEST_F(FileTest, WriteToAReadOnlyFileThrowsBeforeTouchingIt)
{
    WriteFile("ro.bin", "same");
    File file(Wide(PathOf("ro.bin")), WString(), File::FileRead);
    ASSERT_TRUE(file.IsOpen());
    ExpectFileError([&] { file.Write("zz", 2, 0); }, "file is read only", "Orb::File::Write");
    EXPECT_EQ(ReadFile("ro.bin"), "same");
}

TEST_F(FileTest, FailedPositioningThrowsLseek)
{
    WriteFile("s.bin", "abc");
    File file(Wide(PathOf("s.bin")), WString(), File::FileReadWrite);
    ASSERT_TRUE(file.IsOpen());
    char buffer[4];
    // A negative position other than -1 cannot be sought to, so both calls throw with lseek as the
    // reason and leave the file unchanged.
    ExpectFileError([&] { file.Read(buffer, 1, -5); }, "lseek", "Orb::File::Read");
    ExpectFileError([&] { file.Write("q", 1, -5); }, "lseek", "Orb::File::Write");
    EXPECT_EQ(ReadFile("s.bin"), "abc");
}

TEST_F(FileTest, FailedWriteThrowsWrite)
{
    // On Linux every write to /dev/full fails, which is how a failed write is produced here.
    File full(Wide("/dev/full"), WString(), File::FileReadWrite);
    if (!full.IsOpen())
    {
        GTEST_SKIP() << "no /dev/full here";
    }
    ExpectFileError([&] { full.Write("x", 1, -1); }, "write", "Orb::File::Write");
}

TEST_F(FileTest, FailedReadThrowsRead)
{
    // The process's own memory at address 0 is never mapped: reading it fails.
    File memory(Wide("/proc/self/mem"), WString(), File::FileRead);
    if (!memory.IsOpen())
    {
        GTEST_SKIP() << "no /proc/self/mem here";
    }
    char buffer[8];
    ExpectFileError([&] { memory.Read(buffer, sizeof(buffer), 0); }, "read", "Orb::File::Read");
}

TEST_F(FileTest, ClosedFileThrowsOnAccessAndCannotSeek)
{
    File file;
    char buffer[4];
    ExpectFileError([&] { file.Read(buffer, 4, -1); }, "file not open", "Orb::File::Read");
    // GetLength needs fstat on the descriptor, so a closed file throws with fstat as the reason,
    // while Seek and Close only return -1 and 0.
    ExpectFileError([&] { file.GetLength(); }, "fstat", "Orb::File::GetLength");
    EXPECT_EQ(file.Seek(0, 0), -1);
    EXPECT_EQ(file.Close(), 0);
    File writable;
    // The open fails because the file is missing and the create flag is absent; Write then reports
    // the file as not open, not as read only.
    writable.Open(Wide(mFolder.GetPath()), Wide("never.bin"), File::FileReadWrite);
    ExpectFileError([&] { writable.Write("x", 1, -1); }, "file not open", "Orb::File::Write");
}

TEST_F(FileTest, SeekMovesFromStartCurrentOrEnd)
{
    WriteFile("k.bin", "0123456789");
    File file(Wide(PathOf("k.bin")), WString(), File::FileRead);
    // The second argument picks the origin: 0 is the start (4), 1 the current position (4 + 2 =
    // 6), 2 the end (10 - 3 = 7).
    EXPECT_EQ(file.Seek(4, 0), 4);
    EXPECT_EQ(file.Seek(2, 1), 6);
    EXPECT_EQ(file.Seek(-3, 2), 7);
    char c = 0;
    EXPECT_EQ(file.Read(&c, 1, -1), 1);
    EXPECT_EQ(c, '7');
    // A negative target or an unknown origin gives -1 and leaves the position where the read left
    // it, at 8.
    EXPECT_EQ(file.Seek(-20, 0), -1);
    EXPECT_EQ(file.Seek(0, 3), -1);
    EXPECT_EQ(file.Seek(0, 1), 8);
}

TEST_F(FileTest, DeleteOnCloseDeletesAtCloseOrDestruction)
{
    {
        File file(Wide(mFolder.GetPath()), Wide("t1.tmp"),
                  File::FileReadWrite | File::FileCreate | File::FileDeleteOnClose);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_TRUE(IsOnDisk(PathOf("t1.tmp")));
        file.Close();
        EXPECT_FALSE(file.IsOpen());
        EXPECT_FALSE(IsOnDisk(PathOf("t1.tmp")));
    }
    {
        File file(Wide(mFolder.GetPath()), Wide("t2.tmp"),
                  File::FileReadWrite | File::FileCreate | File::FileDeleteOnClose);
        ASSERT_TRUE(file.IsOpen());
    }
    EXPECT_FALSE(IsOnDisk(PathOf("t2.tmp")));
}

TEST_F(FileTest, CopiesShareOneDescriptorClosedByTheLast)
{
    WriteFile("shared.bin", "abcdef");
    File first(Wide(PathOf("shared.bin")), WString(), File::FileRead | File::FileDeleteOnClose);
    ASSERT_TRUE(first.IsOpen());
    File second(first);
    char buffer[3];
    EXPECT_EQ(first.Read(buffer, 2, -1), 2);
    // One position for both.
    EXPECT_EQ(second.Read(buffer, 2, -1), 2);
    EXPECT_EQ(std::string(buffer, 2), "cd");

    // Close on one of several holders does not close anything: first stays open and the
    // delete-on-close file stays on disk.
    first.Close();
    EXPECT_TRUE(first.IsOpen());
    EXPECT_TRUE(IsOnDisk(PathOf("shared.bin")));
    {
        File third;
        // Assignment joins the same descriptor and reads on from ef; destroying third at the end
        // of the block releases only its share.
        third = second;
        EXPECT_EQ(third.Read(buffer, 2, -1), 2);
        EXPECT_EQ(std::string(buffer, 2), "ef");
    }
    first = File();
    EXPECT_FALSE(first.IsOpen());
    EXPECT_TRUE(IsOnDisk(PathOf("shared.bin")));
    // second is now the last holder, so Close closes the descriptor and deletes the file, though
    // it was opened for reading only.
    second.Close();
    EXPECT_FALSE(second.IsOpen());
    EXPECT_FALSE(IsOnDisk(PathOf("shared.bin")));
}

struct ParentCase
{
    const char* path;
    const char* parent;
};

void PrintTo(const ParentCase& c, std::ostream* os)
{
    *os << "\"" << c.path << "\"";
}

class FileParentFolder : public testing::TestWithParam<ParentCase>
{
};

TEST_P(FileParentFolder, DropsTheLastComponent)
{
    EXPECT_EQ(Text(File::GetParentFolder(Wide(GetParam().path))), Text(Wide(GetParam().parent)));
}

// GetParentFolder drops everything from the last slash or backslash on; a root stays a root, a
// bare name or an empty path gives an empty string, and a trailing separator drops only the empty
// last part.
INSTANTIATE_TEST_SUITE_P(Cases, FileParentFolder,
                         testing::Values(ParentCase{"/home/ana/b.txt", "/home/ana"}, ParentCase{"/a", "/"},
                                         ParentCase{"/", "/"}, ParentCase{"a", ""}, ParentCase{"", ""},
                                         ParentCase{"a/b", "a"}, ParentCase{"/a/b/", "/a/b"},
                                         ParentCase{"C:\\a\\b.txt", "C:\\a"}, ParentCase{"x\\y/z", "x\\y"},
                                         ParentCase{"/m\xC3\xBCsik/\xC3\xA9.tvk", "/m\xC3\xBCsik"}));

TEST(FileLongPath, IsThePathItself)
{
    EXPECT_EQ(Text(File::GetLongPath(Wide("/usr/share/x.png"))), u"/usr/share/x.png");
    EXPECT_EQ(Text(File::GetLongPath(Wide("relative/x.png"))), u"relative/x.png");
}

TEST_F(FileTest, CreateFolderMakesEveryMissingLevel)
{
    const std::string deep = PathOf("x/y/z");
    // Every missing level is made and S_OK returned; for a folder that already exists, with or
    // without a trailing slash, the result is S_FALSE.
    EXPECT_EQ(File::CreateFolder(Wide(deep)), Orb::S_OK);
    EXPECT_TRUE(IsFolderOnDisk(PathOf("x")));
    EXPECT_TRUE(IsFolderOnDisk(PathOf("x/y")));
    EXPECT_TRUE(IsFolderOnDisk(deep));
    EXPECT_EQ(File::CreateFolder(Wide(deep)), Orb::S_FALSE);
    EXPECT_EQ(File::CreateFolder(Wide(deep + "/")), Orb::S_FALSE);

    WriteFile("plain", "");
    EXPECT_EQ(File::CreateFolder(Wide(PathOf("plain"))), Orb::E_FAIL);
    // A level that is a file cannot be passed.
    EXPECT_EQ(File::CreateFolder(Wide(PathOf("plain/inner"))), Orb::E_FAIL);

    EXPECT_EQ(File::CreateFolder(Wide(mFolder.GetPath() + "\\p\\q")), Orb::S_OK);
    EXPECT_TRUE(IsFolderOnDisk(PathOf("p/q")));
}

TEST_F(FileTest, CreateFolderTreeForAFileMakesItsFolders)
{
    // With true, the last component is taken as a file name: its folders are made but the file is
    // not, and a bare file name still returns true.
    EXPECT_TRUE(File::CreateFolderTree(Wide(PathOf("m/n/file.txt")), true));
    EXPECT_TRUE(IsFolderOnDisk(PathOf("m/n")));
    EXPECT_FALSE(IsOnDisk(PathOf("m/n/file.txt")));
    EXPECT_TRUE(File::CreateFolderTree(Wide("file-without-folder.txt"), true));
    EXPECT_FALSE(IsOnDisk("file-without-folder.txt"));
}

TEST_F(FileTest, ExistsOnlyForEntriesThatAreNotFolders)
{
    WriteFile("e.txt", "");
    EXPECT_TRUE(File::Exists(Wide(PathOf("e.txt"))));
    EXPECT_FALSE(File::Exists(Wide(mFolder.GetPath())));
    EXPECT_FALSE(File::Exists(Wide(PathOf("missing.txt"))));
    EXPECT_FALSE(File::Exists(WString()));
}

TEST_F(FileTest, ListFolderGivesFullPathsOfMatchingFilesOnly)
{
    WriteFile("b.ttf", "");
    WriteFile("A.TTF", "");
    WriteFile("c.ttc", "");
    WriteFile("d.ttfx", "");
    ASSERT_EQ(mkdir(PathOf("sub.ttf").c_str(), 0777), 0);

    Orb::Array<WString> files;
    // Matching ignores case and must cover the whole name, so *.ttf takes A.TTF and b.ttf but not
    // d.ttfx or the folder sub.ttf; results are full paths, A.TTF first.
    EXPECT_EQ(File::ListFolder(Wide(mFolder.GetPath()), Wide("*.ttf"), files), 2);
    ASSERT_EQ(files.GetCount(), 2u);
    EXPECT_EQ(Text(files.GetAt(0)), Text(Wide(PathOf("A.TTF"))));
    EXPECT_EQ(Text(files.GetAt(1)), Text(Wide(PathOf("b.ttf"))));

    // Each call replaces the array's contents: ? matches one character, giving b.ttf, A.TTF and
    // c.ttc; * and *.* list all four files but no folder; *.otf empties the array.
    EXPECT_EQ(File::ListFolder(Wide(mFolder.GetPath()), Wide("?.tt?"), files), 3);
    EXPECT_EQ(File::ListFolder(Wide(mFolder.GetPath()), Wide("*"), files), 4);
    EXPECT_EQ(File::ListFolder(Wide(mFolder.GetPath()), Wide("*.*"), files), 4);
    EXPECT_EQ(File::ListFolder(Wide(mFolder.GetPath()), Wide("*.otf"), files), 0);
    EXPECT_EQ(files.GetCount(), 0u);
}

TEST_F(FileTest, ListFolderOfAMissingFolderClearsTheArray)
{
    WriteFile("f.ttf", "");
    Orb::Array<WString> files;
    files.Append(Wide("left over"));
    // A missing folder, or a file in its place, gives E_NOTIMPL and still clears the left-over
    // entry.
    EXPECT_EQ(File::ListFolder(Wide(PathOf("missing")), Wide("*"), files), Orb::E_NOTIMPL);
    EXPECT_EQ(files.GetCount(), 0u);
    files.Append(Wide("left over"));
    EXPECT_EQ(File::ListFolder(Wide(PathOf("f.ttf")), Wide("*"), files), Orb::E_NOTIMPL);
    EXPECT_EQ(files.GetCount(), 0u);
}

TEST(FileValidName, ReplacesTheFifteenReservedCharacters)
{
    EXPECT_EQ(Text(File::MakeValidFileName(Wide("a/b:c?(d)"))), u"a_b_c__d_");
    EXPECT_EQ(Text(File::MakeValidFileName(Wide("\\/:*?\"<>|&;,^()"))), std::u16string(15, u'_'));
    EXPECT_EQ(Text(File::MakeValidFileName(WString(u"Corvane 1.0 \u00E9[x]{y}-_'!"))),
              u"Corvane 1.0 \u00E9[x]{y}-_'!");
    EXPECT_EQ(Text(File::MakeValidFileName(WString())), u"");
}

} // namespace
