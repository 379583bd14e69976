// The desktop file dialogs: the argument lists of zenity and kdialog, where no name or text can act as
// an option, the chosen paths read back, and the system back end run against stand-in programs.
#include "Platform/Window/FileDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using namespace Platform;

FileDialogRequest SaveRequest(const std::string& folder)
{
    FileDialogRequest request;
    request.save = true;
    request.overwritePrompt = true;
    request.title = "-Save \"it\"";
    request.initialFolder = folder;
    request.initialName = "Untitled";
    request.defaultExtension = "syx";
    request.filters = {{"Programs", {"*.syx"}}, {"All", {"*.syx", "*.bin"}}};
    return request;
}

TEST(FileDialogArguments, ZenityGetsEveryValueInsideItsOption)
{
    EXPECT_EQ(
        BuildZenityArguments(SaveRequest("/home/u/My Programs")),
        (std::vector<std::string>{"--file-selection", "--title=-Save \"it\"", "--save", "--confirm-overwrite",
                                  "--filename=/home/u/My Programs/Untitled", "--file-filter=Programs | *.syx",
                                  "--file-filter=All | *.syx *.bin"}));
    // Relative folders start from the working folder ("." is the working folder itself).
    const std::string here = std::filesystem::current_path().string();
    FileDialogRequest open;
    open.allowMultiple = true;
    open.initialFolder = "-folder";
    EXPECT_EQ(BuildZenityArguments(open),
              (std::vector<std::string>{"--file-selection", "--multiple", "--separator=\n",
                                        "--filename=" + here + "/-folder/"}));
    open.initialFolder = ".";
    EXPECT_EQ(BuildZenityArguments(open).back(), "--filename=" + here + "/");
}

TEST(FileDialogArguments, KDialogGetsItsPositionalValuesAfterTheEndOfOptions)
{
    EXPECT_EQ(BuildKDialogArguments(SaveRequest("/-rf")),
              (std::vector<std::string>{"--title=-Save \"it\"", "--getsavefilename", "--", "/-rf/Untitled",
                                        "Programs (*.syx)\nAll (*.syx *.bin)"}));
    FileDialogRequest open;
    open.allowMultiple = true;
    EXPECT_EQ(BuildKDialogArguments(open),
              (std::vector<std::string>{"--getopenfilename", "--multiple", "--separate-output", "--", "."}));
}

TEST(FileDialogArguments, OutputBecomesThePathsAsTheProgramAnsweredThem)
{
    FileDialogRequest multiple;
    multiple.allowMultiple = true;
    EXPECT_EQ(ParseDialogOutput("/a b/c.syx\n/d/-e\r\n\n", multiple),
              (std::vector<std::string>{"/a b/c.syx", "/d/-e"}));
    EXPECT_TRUE(ParseDialogOutput("", multiple).empty());
    // A single choice is the whole answer but its last line feed: a name keeps its own line feeds and
    // carriage returns, and no extension is added here.
    const FileDialogRequest save = SaveRequest("/x");
    const struct
    {
        std::string output;
        std::vector<std::string> paths;
    } single[] = {{"/x/name\n", {"/x/name"}},
                  {"/x/a\nb.syx\n", {"/x/a\nb.syx"}},
                  {"/x/a\r\n", {"/x/a\r"}},
                  {"/x/caf\xE9\n", {"/x/caf\xE9"}},
                  {"/x/no-line-feed", {"/x/no-line-feed"}},
                  {"\n", {}},
                  {"", {}}};
    for (const auto& c : single)
    {
        EXPECT_EQ(ParseDialogOutput(c.output, save), c.paths) << c.output;
        EXPECT_EQ(ParseDialogOutput(c.output, FileDialogRequest{}), c.paths) << c.output;
    }
}

// A folder on PATH with stand-in dialog programs; PATH is put back at the end.
class SystemFileDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("orb-dialogs-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const char* path = std::getenv("PATH");
        savedPath = path != nullptr ? path : "";
        setenv("PATH", folder.c_str(), 1);
    }
    void TearDown() override
    {
        setenv("PATH", savedPath.c_str(), 1);
        std::filesystem::remove_all(folder);
    }

    // A program that writes its arguments (one per line) next to itself, answers with the output and
    // ends with the exit code.
    void AddProgram(const std::string& name, const std::string& output, int exitCode)
    {
        const std::filesystem::path program = folder / name;
        std::ofstream script(program);
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
               << (folder / "arguments").string() << "\"\nprintf '%s' '" << output << "'\nexit " << exitCode
               << "\n";
        script.close();
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }

    std::vector<std::string> RecordedArguments() const
    {
        std::ifstream in(folder / "arguments");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::filesystem::path folder;
    std::string savedPath;
};

TEST_F(SystemFileDialogTest, ZenityIsRunWithItsArgumentListAndItsAnswerRead)
{
    AddProgram("zenity", "/home/u/My Programs/-new \xe2\x99\xab\n", 0);
    AddProgram("kdialog", "/never\n", 0);
    const FileDialogRequest request = SaveRequest("/home/u/My Programs");
    const FileDialogResult result = CreateSystemFileDialog()->Run(request, {});
    EXPECT_EQ(result.status, FileDialogStatus::Chosen);
    EXPECT_EQ(result.paths, std::vector<std::string>{"/home/u/My Programs/-new \xe2\x99\xab"});
    EXPECT_EQ(RecordedArguments(), BuildZenityArguments(request));
}

TEST_F(SystemFileDialogTest, KDialogServesWhenZenityIsMissingAndExitCodesSayWhatHappened)
{
    struct Case
    {
        int exitCode;
        const char* output;
        FileDialogStatus status;
    };
    const Case cases[] = {
        {0, "/a.syx\n", FileDialogStatus::Chosen},
        {1, "", FileDialogStatus::Cancelled},
        {0, "", FileDialogStatus::Cancelled},
        {3, "", FileDialogStatus::Failed},
    };
    for (const Case& c : cases)
    {
        AddProgram("kdialog", c.output, c.exitCode);
        FileDialogRequest request;
        request.initialFolder = "/music";
        const FileDialogResult result = CreateSystemFileDialog()->Run(request, {});
        EXPECT_EQ(result.status, c.status) << c.exitCode;
        EXPECT_EQ(RecordedArguments(), BuildKDialogArguments(request));
    }
}

// The program is ending while the dialog is open (it would stay for half a minute, the bound of the
// test): the dialog's program is ended and the answer is a cancel, not a failure to report.
TEST_F(SystemFileDialogTest, ADialogNoLongerWantedIsEndedAndAnsweredAsCancelled)
{
    const std::filesystem::path program = folder / "zenity";
    std::ofstream(program) << "#!/bin/sh\nexec /bin/sleep 30\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    int calls = 0;
    const FileDialogResult result = CreateSystemFileDialog()->Run(FileDialogRequest{},
                                                                  [&]
                                                                  {
                                                                      ++calls;
                                                                      return false;
                                                                  });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result.status, FileDialogStatus::Cancelled);
    EXPECT_TRUE(result.paths.empty());
    EXPECT_TRUE(ListChildProcesses().empty());
}

TEST_F(SystemFileDialogTest, WithoutEitherProgramTheDialogIsUnavailable)
{
    EXPECT_EQ(CreateSystemFileDialog()->Run(FileDialogRequest{}, {}).status, FileDialogStatus::Unavailable);
}

} // namespace
