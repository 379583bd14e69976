// The INI format as the library reads and writes it: values that come back byte for byte, nodes, key
// lists, arrays, hand-written files, and files it must refuse.
#include "Support/IniLibrary.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <vector>

#include <unistd.h>

namespace IniFileTest
{
namespace
{

class FormatTest : public IniFileFixture
{
protected:
    // Closes every handle and opens the file again, so that what follows reads the disk.
    int32_t Reopen(const std::string& path)
    {
        for (const int32_t handle : openHandles)
            EXPECT_EQ(ini->CloseIniFile(handle, 0), INI_OK);
        openHandles.clear();
        return Open(path);
    }
};

struct ValueCase
{
    const char* name;
    std::string value;
    friend void PrintTo(const ValueCase& value, std::ostream* out) { *out << value.name; }
};

class ValueRoundTripTest : public FormatTest, public ::testing::WithParamInterface<ValueCase>
{
};

TEST_P(ValueRoundTripTest, ValueAndArrayItemComeBackByteForByteFromOneLine)
{
    const std::string path = folder.File("settings.ini");
    int32_t handle = Open(path);
    const std::string& value = GetParam().value;
    ASSERT_EQ(ini->SetIniValueStr(handle, "Node/Value", value.c_str()), INI_OK);
    ASSERT_EQ(ini->SetArrayItemAt(handle, "Node/List", 0, value.c_str()), INI_OK);
    EXPECT_EQ(Value(handle, "Node/Value"), value);

    handle = Reopen(path);
    EXPECT_EQ(Value(handle, "Node/Value"), value);
    EXPECT_EQ(ArrayItems(handle, "Node/List"), std::vector<std::string>{value});

    // Heading comment, blank line, header, value, item: each value stays on its line, and no byte
    // that UTF-8 never holds reaches the file.
    const std::string file = ReadFileBytes(path).value_or("");
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 5) << file;
    EXPECT_EQ(file.find_first_of("\xFF\xFE\xC0\xC1"), std::string::npos) << file;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ValueRoundTripTest,
    ::testing::Values(
        ValueCase{"Plain", "C:/Users/ana/Programs"}, ValueCase{"Empty", ""},
        ValueCase{"NonAscii", "\xC3\x84\xC3\x96\xC3\x9C \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xB9"},
        ValueCase{"EqualsSigns", "a=b=c"}, ValueCase{"CommentMarks", "; not a comment # nor this"},
        ValueCase{"LooksLikeHeader", "[Node]"}, ValueCase{"LooksLikeItem", "x[0]=y"},
        ValueCase{"EdgeBlanks", "  padded  "}, ValueCase{"OnlyBlank", " "},
        ValueCase{"Tabs", "\tcolumn\tcolumn\t"}, ValueCase{"LineBreaks", "line 1\nline 2\r\nline 3\r"},
        ValueCase{"Backslashes", "C:\\dir\\new\\x41 \\"}, ValueCase{"ControlCharacters", "\x01\x1B[0m\x7F"},
        ValueCase{"NotUtf8", "\xFF\xFE latin1 \xE9t\xE9 \xC3"}, ValueCase{"EncodedSurrogate", "\xED\xA0\x80"},
        ValueCase{"Overlong", "\xC0\xAF"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormatTest, IntegersRoundTripAndOtherTextsAreNotNumbers)
{
    const std::string path = folder.File("settings.ini");
    int32_t handle = Open(path);
    const std::vector<int32_t> numbers{INT32_MIN, -1, 0, 42, INT32_MAX};
    for (std::size_t i = 0; i < numbers.size(); ++i)
        ASSERT_EQ(ini->SetIniValueInt(handle, ("Numbers/N" + std::to_string(i)).c_str(), numbers[i]), INI_OK);
    handle = Reopen(path);
    for (std::size_t i = 0; i < numbers.size(); ++i)
    {
        int32_t value = 99;
        EXPECT_EQ(ini->GetIniValueInt(handle, ("Numbers/N" + std::to_string(i)).c_str(), 7, &value), INI_OK);
        EXPECT_EQ(value, numbers[i]);
    }

    for (const auto& [text, expected] : std::vector<std::pair<const char*, int32_t>>{{"+7", 7}, {"-0", 0}})
    {
        ASSERT_EQ(ini->SetIniValueStr(handle, "Text", text), INI_OK);
        int32_t value = 99;
        EXPECT_EQ(ini->GetIniValueInt(handle, "Text", 5, &value), INI_OK) << text;
        EXPECT_EQ(value, expected) << text;
    }
    for (const char* text :
         {"", " ", "12abc", "1.5", "0x10", "2147483648", "-2147483649", "+-1", "--1", "1 2"})
    {
        ASSERT_EQ(ini->SetIniValueStr(handle, "Text", text), INI_OK);
        int32_t value = 99;
        EXPECT_EQ(ini->GetIniValueInt(handle, "Text", 5, &value), INI_ERROR_NOT_A_NUMBER) << text;
        EXPECT_EQ(value, 5) << text;
    }
}

TEST_F(FormatTest, KeyPathsMakeNodesAndListTheirKeysInOrder)
{
    const std::string path = folder.File("settings.ini");
    int32_t handle = Open(path);
    ASSERT_EQ(ini->SetIniValueInt(handle, "CurrentSkinIndex", 2), INI_OK);
    ASSERT_EQ(ini->SetIniValueStr(handle, "Window/Main/Title", "Editor"), INI_OK);
    ASSERT_EQ(ini->SetIniValueInt(handle, "Window/Main/Width", 1280), INI_OK);
    ASSERT_EQ(ini->SetArrayCount(handle, "Window/Main/Splits", 2), INI_OK);
    ASSERT_EQ(ini->SetIniValueStr(handle, "PresetLastFolderPath", "/home/ana"), INI_OK);

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round == 0 ? "as set" : "after reopening");
        EXPECT_TRUE(ini->DoesNodeExist(handle, ""));
        EXPECT_TRUE(ini->DoesNodeExist(handle, "Window"));
        EXPECT_TRUE(ini->DoesNodeExist(handle, "Window/Main"));
        EXPECT_FALSE(ini->DoesNodeExist(handle, "Window/Main/Title"));
        EXPECT_FALSE(ini->DoesNodeExist(handle, "Win"));
        EXPECT_FALSE(ini->DoesNodeExist(handle, "Missing"));

        EXPECT_EQ(KeyNames(handle, ""),
                  (std::vector<std::string>{"CurrentSkinIndex", "PresetLastFolderPath"}));
        EXPECT_EQ(KeyNames(handle, "Window/Main"), (std::vector<std::string>{"Title", "Width", "Splits"}));
        EXPECT_EQ(KeyNames(handle, "Window"), std::vector<std::string>{});
        EXPECT_EQ(KeyNames(handle, "Missing"), std::vector<std::string>{});

        char buffer[32];
        int32_t needed = 0;
        EXPECT_EQ(ini->GetKeyNameAt(handle, "Window/Main", 3, buffer, sizeof buffer, &needed),
                  INI_ERROR_NOT_FOUND);
        EXPECT_EQ(ini->GetKeyNameAt(handle, "Window/Main", -1, buffer, sizeof buffer, &needed),
                  INI_ERROR_NOT_FOUND);
        EXPECT_EQ(ini->GetKeyNameAt(handle, "Missing", 0, buffer, sizeof buffer, &needed),
                  INI_ERROR_NOT_FOUND);
        handle = Reopen(path);
    }
}

TEST_F(FormatTest, MalformedKeyAndNodePathsAreRefused)
{
    const std::string path = folder.File("settings.ini");
    const int32_t handle = Open(path);
    for (const char* bad : {"", "/Key", "Node/", "A//B", "A\\B", "K=V", "K[0]", "K]", " Key", "Key ", ";Key",
                            "#Key", "Tab\tKey", "Line\nKey", "Bad\xFFUtf8", "\xEF\xBB\xBFKey"})
    {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ini->SetIniValueStr(handle, bad, "v"), INI_ERROR_INVALID_ARGUMENT);
        EXPECT_EQ(ini->SetIniValueInt(handle, bad, 1), INI_ERROR_INVALID_ARGUMENT);
        EXPECT_EQ(ini->SetArrayCount(handle, bad, 1), INI_ERROR_INVALID_ARGUMENT);
        EXPECT_EQ(ini->SetArrayItemAt(handle, bad, 0, "v"), INI_ERROR_INVALID_ARGUMENT);
        int32_t value = 0;
        EXPECT_EQ(ini->GetIniValueInt(handle, bad, 3, &value), INI_ERROR_INVALID_ARGUMENT);
        EXPECT_EQ(value, 3);
    }
    for (const char* bad : {"/Node", "Node/", "A//B", "A\\B", "[A]", " A", "Bad\xFFUtf8"})
    {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ini->DoesNodeExist(handle, bad));
        int32_t count = 5;
        EXPECT_EQ(ini->GetKeyCount(handle, bad, &count), INI_ERROR_INVALID_ARGUMENT);
        EXPECT_EQ(count, 0);
    }
    // Names may hold blanks inside, dots and any other UTF-8.
    EXPECT_EQ(ini->SetIniValueStr(handle, "Last folder.path/\xC3\xA9t\xC3\xA9 key", "v"), INI_OK);
    EXPECT_FALSE(std::filesystem::exists(folder.File("never.ini")));
}

TEST_F(FormatTest, ArraysGrowShrinkAndKeepTheirItemsInOrder)
{
    const std::string path = folder.File("settings.ini");
    int32_t handle = Open(path);
    const char* key = "Recent/Files";

    int32_t count = 9;
    EXPECT_EQ(ini->GetArrayCount(handle, key, &count), INI_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ini->SetArrayItemAt(handle, key, 1, "gap"), INI_ERROR_NOT_FOUND);
    EXPECT_FALSE(ini->DoesNodeExist(handle, "Recent"));

    EXPECT_EQ(ini->SetArrayCount(handle, key, 3), INI_OK);
    EXPECT_EQ(ArrayItems(handle, key), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(ini->SetArrayItemAt(handle, key, 0, "a"), INI_OK);
    EXPECT_EQ(ini->SetArrayItemAt(handle, key, 2, "c"), INI_OK);
    EXPECT_EQ(ini->SetArrayItemAt(handle, key, 3, "d"), INI_OK); // at the count: appended
    EXPECT_EQ(ini->SetArrayItemAt(handle, key, 5, "f"), INI_ERROR_NOT_FOUND);
    EXPECT_EQ(ini->SetArrayItemAt(handle, key, -1, "f"), INI_ERROR_NOT_FOUND);
    EXPECT_EQ(ArrayItems(handle, key), (std::vector<std::string>{"a", "", "c", "d"}));

    EXPECT_EQ(ini->RemoveArrayItemAt(handle, key, 1), INI_OK);
    EXPECT_EQ(ini->RemoveArrayItemAt(handle, key, 3), INI_ERROR_NOT_FOUND);
    EXPECT_EQ(ini->RemoveArrayItemAt(handle, key, -1), INI_ERROR_NOT_FOUND);
    EXPECT_EQ(ini->RemoveArrayItemAt(handle, "Recent/Other", 0), INI_ERROR_NOT_FOUND);
    handle = Reopen(path);
    EXPECT_EQ(ArrayItems(handle, key), (std::vector<std::string>{"a", "c", "d"}));

    char buffer[8];
    int32_t needed = 0;
    EXPECT_EQ(ini->GetArrayItemAt(handle, key, 3, buffer, sizeof buffer, &needed), INI_ERROR_NOT_FOUND);
    EXPECT_EQ(ini->GetArrayItemAt(handle, key, -1, buffer, sizeof buffer, &needed), INI_ERROR_NOT_FOUND);
    EXPECT_EQ(ini->GetArrayItemAt(handle, "Recent/Other", 0, buffer, sizeof buffer, &needed),
              INI_ERROR_NOT_FOUND);

    EXPECT_EQ(ini->SetArrayCount(handle, key, 1), INI_OK);
    EXPECT_EQ(ini->SetArrayCount(handle, "Recent/Empty", 0), INI_OK);
    handle = Reopen(path);
    EXPECT_EQ(ArrayItems(handle, key), std::vector<std::string>{"a"});
    // An array without items is still a key of its node.
    EXPECT_EQ(ArrayItems(handle, "Recent/Empty"), std::vector<std::string>{});
    EXPECT_EQ(KeyNames(handle, "Recent"), (std::vector<std::string>{"Files", "Empty"}));

    EXPECT_EQ(ini->SetArrayCount(handle, key, INI_FILE_MAX_ARRAY_COUNT + 1), INI_ERROR_TOO_LARGE);
    EXPECT_EQ(ArrayItems(handle, key), std::vector<std::string>{"a"});
}

TEST_F(FormatTest, ValuesAndArraysKeepTheirKind)
{
    const std::string path = folder.File("settings.ini");
    const int32_t handle = Open(path);
    ASSERT_EQ(ini->SetIniValueStr(handle, "Value", "12"), INI_OK);
    ASSERT_EQ(ini->SetArrayItemAt(handle, "List", 0, "item"), INI_OK);
    const std::optional<std::string> before = ReadFileBytes(path);

    int32_t count = 0;
    char buffer[16];
    int32_t needed = 0;
    EXPECT_EQ(ini->GetArrayCount(handle, "Value", &count), INI_ERROR_WRONG_KIND);
    EXPECT_EQ(ini->SetArrayCount(handle, "Value", 2), INI_ERROR_WRONG_KIND);
    EXPECT_EQ(ini->GetArrayItemAt(handle, "Value", 0, buffer, sizeof buffer, &needed), INI_ERROR_WRONG_KIND);
    EXPECT_EQ(ini->SetArrayItemAt(handle, "Value", 0, "x"), INI_ERROR_WRONG_KIND);
    EXPECT_EQ(ini->RemoveArrayItemAt(handle, "Value", 0), INI_ERROR_WRONG_KIND);
    int32_t value = 0;
    EXPECT_EQ(ini->GetIniValueInt(handle, "List", 4, &value), INI_ERROR_WRONG_KIND);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(ini->GetIniValueStr(handle, "List", "d", buffer, sizeof buffer, &needed), INI_ERROR_WRONG_KIND);
    EXPECT_EQ(ini->SetIniValueStr(handle, "List", "x"), INI_ERROR_WRONG_KIND);
    EXPECT_EQ(ini->SetIniValueInt(handle, "List", 1), INI_ERROR_WRONG_KIND);

    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(Value(handle, "Value"), "12");
    EXPECT_EQ(ArrayItems(handle, "List"), std::vector<std::string>{"item"});
}

TEST_F(FormatTest, HandWrittenFileIsReadAndItsCommentsSurviveARewrite)
{
    const std::string path = folder.File("settings.ini");
    WriteFileBytes(path, "\xEF\xBB\xBF; written by hand\r\n"
                         "Top = 1 \r\n"
                         "\r\n"
                         "# about the window\r\n"
                         "[ Window / Main ]\r\n"
                         "  Title =  Edit\\tor  \r\n"
                         "Files[0]=one\r\n"
                         "; between items\r\n"
                         "Width=800\r\n"
                         "Files[1]=two\r\n"
                         "Tags []\r\n"
                         "[Other]\r\n"
                         "X=1\r\n"
                         "[Window/Main]\r\n"
                         "Height=600\r\n"
                         "; the end");
    const int32_t handle = Open(path);
    EXPECT_EQ(Value(handle, "Top"), "1");
    EXPECT_EQ(Value(handle, "Window/Main/Title"), "Edit\tor");
    EXPECT_EQ(ArrayItems(handle, "Window/Main/Files"), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(ArrayItems(handle, "Window/Main/Tags"), std::vector<std::string>{});
    EXPECT_EQ(KeyNames(handle, "Window/Main"),
              (std::vector<std::string>{"Title", "Files", "Width", "Tags", "Height"}));

    ASSERT_EQ(ini->SetIniValueInt(handle, "Window/Main/Width", 1024), INI_OK);
    ASSERT_EQ(ini->SetIniValueStr(handle, "New/Key", " spaced "), INI_OK);
    EXPECT_EQ(ReadFileBytes(path), "; written by hand\n"
                                   "Top=1\n"
                                   "\n"
                                   "# about the window\n"
                                   "[Window/Main]\n"
                                   "Title=Edit\\tor\n"
                                   "Files[0]=one\n"
                                   "Files[1]=two\n"
                                   "; between items\n"
                                   "Width=1024\n"
                                   "Tags[]\n"
                                   "Height=600\n"
                                   "[Other]\n"
                                   "X=1\n"
                                   "; the end\n"
                                   "\n"
                                   "[New]\n"
                                   "Key=\\x20spaced\\x20\n");
}

struct CorruptCase
{
    const char* name;
    std::string contents;
    friend void PrintTo(const CorruptCase& value, std::ostream* out) { *out << value.name; }
};

class CorruptFileTest : public FormatTest, public ::testing::WithParamInterface<CorruptCase>
{
};

TEST_P(CorruptFileTest, IsRefusedAndLeftAsItWas)
{
    const std::string path = folder.File("settings.ini");
    const std::string contents = "; kept\nGood=1\n[Node]\n" + GetParam().contents;
    WriteFileBytes(path, contents);

    int32_t handle = 77;
    EXPECT_EQ(ini->OpenIniFile(path.c_str(), "1_0_0", "Product", &handle), INI_ERROR_CORRUPT_FILE);
    EXPECT_EQ(handle, 0);
    // A second attempt reads the file again and fails the same way; nothing was written meanwhile.
    EXPECT_EQ(ini->OpenIniFile(path.c_str(), "1_0_0", "Product", &handle), INI_ERROR_CORRUPT_FILE);
    EXPECT_EQ(ReadFileBytes(path), contents);
    EXPECT_EQ(FolderEntries(folder.Path()), std::set<std::string>{"settings.ini"});
}

INSTANTIATE_TEST_SUITE_P(
    Contents, CorruptFileTest,
    ::testing::Values(
        CorruptCase{"UnclosedHeader", "[Unclosed\n"}, CorruptCase{"EmptyHeader", "[]\n"},
        CorruptCase{"EmptyNodeName", "[A//B]\n"}, CorruptCase{"HeaderWithTrailingText", "[A] x\n"},
        CorruptCase{"LineWithoutEquals", "no equals here\n"}, CorruptCase{"EmptyName", "=value\n"},
        CorruptCase{"DuplicateKey", "a=1\na=2\n"}, CorruptCase{"ArrayGap", "a[1]=x\n"},
        CorruptCase{"ArrayRepeatedIndex", "a[0]=x\na[0]=y\n"}, CorruptCase{"ValueThenArray", "a=1\na[0]=x\n"},
        CorruptCase{"ArrayThenValue", "a[0]=1\na=x\n"}, CorruptCase{"EmptyArrayTwice", "a[]\na[]\n"},
        CorruptCase{"LeadingZeroIndex", "a[01]=x\n"}, CorruptCase{"NegativeIndex", "a[-1]=x\n"},
        CorruptCase{"IndexPastLimit", "a[65536]=x\n"}, CorruptCase{"TextIndex", "a[x]=1\n"},
        CorruptCase{"UnknownEscape", "v=bad \\q\n"}, CorruptCase{"TrailingBackslash", "v=end\\\n"},
        CorruptCase{"ShortHexEscape", "v=\\x4\n"}, CorruptCase{"ZeroByteEscape", "v=\\x00\n"},
        CorruptCase{"BadHexEscape", "v=\\xZZ\n"}, CorruptCase{"InvalidUtf8", "v=\xFF\n"},
        CorruptCase{"OverlongUtf8", "v=\xC0\x80\n"}, CorruptCase{"TruncatedUtf8", "v=\xE6\x97"},
        CorruptCase{"ControlCharacter", "v=a\x01"
                                        "b\n"},
        CorruptCase{"BareCarriageReturn", "v=a\rb\n"}, CorruptCase{"ZeroByte", std::string("v=a\0b\n", 6)},
        CorruptCase{"SlashInName", "k/x=1\n"}, CorruptCase{"NameAfterByteOrderMark", "\xEF\xBB\xBFk=1\n"},
        CorruptCase{"BackslashInName", "k\\x=1\n"},
        CorruptCase{"ValueOverLimit", "v=" + std::string(INI_FILE_MAX_TEXT_SIZE, 'x') + "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormatTest, EmptyFileAndCommentOnlyFileAreValid)
{
    for (const std::string contents : {"", "\n\n", "; only a comment", "\xEF\xBB\xBF"})
    {
        const std::string path = folder.File("settings.ini");
        WriteFileBytes(path, contents);
        int32_t count = -1;
        const int32_t handle = Open(path);
        EXPECT_EQ(ini->GetKeyCount(handle, "", &count), INI_OK);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(ini->CloseIniFile(handle, 0), INI_OK);
        openHandles.clear();
    }
}

TEST_F(FormatTest, TextsAndFilesOverTheLimitsAreRefused)
{
    const std::string path = folder.File("settings.ini");
    const int32_t handle = Open(path);
    const std::string largest(INI_FILE_MAX_TEXT_SIZE - 1, 'v');
    const std::string tooLarge(INI_FILE_MAX_TEXT_SIZE, 'v');
    EXPECT_EQ(ini->SetIniValueStr(handle, "Large", largest.c_str()), INI_OK);
    EXPECT_EQ(ini->SetIniValueStr(handle, "Large", tooLarge.c_str()), INI_ERROR_TOO_LARGE);
    EXPECT_EQ(ini->SetArrayItemAt(handle, "List", 0, tooLarge.c_str()), INI_ERROR_TOO_LARGE);
    EXPECT_EQ(Value(handle, "Large"), largest);
    EXPECT_EQ(ini->CloseIniFile(handle, 0), INI_OK);
    openHandles.clear();
    EXPECT_EQ(Value(Open(path), "Large"), largest);

    // A file over the size limit is refused before it is read.
    const std::string huge = folder.File("huge.ini");
    WriteFileBytes(huge, "a=1\n");
    ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(INI_FILE_MAX_FILE_SIZE) + 1), 0);
    int32_t hugeHandle = 5;
    EXPECT_EQ(ini->OpenIniFile(huge.c_str(), "1_0_0", "Product", &hugeHandle), INI_ERROR_TOO_LARGE);
    EXPECT_EQ(hugeHandle, 0);
    EXPECT_EQ(std::filesystem::file_size(huge), static_cast<std::uintmax_t>(INI_FILE_MAX_FILE_SIZE) + 1);
}

} // namespace
} // namespace IniFileTest
