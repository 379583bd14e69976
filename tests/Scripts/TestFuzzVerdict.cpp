// scripts/fuzz's verdict on one target's run: a finding is never reported as "no finding", whatever
// status libFuzzer left with.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace
{

struct Verdict
{
    // Stays -1 when the pipe cannot be opened or the script does not end with an exit of its own.
    int exitCode = -1;
    std::string line;
};

// Writes the log to a temporary file and runs the fuzz-verdict script with the status, the log's
// path and the inputs. The inputs are not quoted, so each word of them becomes its own argument,
// and an empty string adds none. Everything the script prints is gathered into line. pclose
// returns a wait status, which is unpacked into the script's exit code.
Verdict Judge(int status, const std::string& log, const std::string& inputs)
{
    const std::filesystem::path logPath =
        std::filesystem::temp_directory_path() / ("orb-fuzz-verdict-" + std::to_string(getpid()) + ".log");
    std::ofstream(logPath) << log;
    const std::string command = "bash '" ORB_TEST_DATA_DIR "/../scripts/fuzz-verdict' " +
                                std::to_string(status) + " '" + logPath.string() + "' " + inputs;
    Verdict verdict;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return verdict;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        verdict.line += buffer;
    const int wait = pclose(pipe);
    verdict.exitCode = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    std::filesystem::remove(logPath);
    return verdict;
}

} // namespace

TEST(FuzzVerdict, AFindingIsReportedWhateverTheStatus)
{
    // A run with no error line and no input written, used as the base of several cases.
    const std::string clean = "INFO: Seed: 1\n#7900000\tDONE   cov: 812 ft: 3100\n"
                              "stat::number_of_executed_units: 7900000\n";
    const struct
    {
        const char* what;
        int status;
        std::string log;
        const char* inputs;
        const char* expected;
    } cases[] = {
        {"a clean run", 0, clean, "", "no finding\n"},
        {"out of memory, status 0", 0,
         clean + "==41== ERROR: libFuzzer: out-of-memory (used: 2215Mb; exceeds: 2048Mb)\n", "",
         "FINDING (exit 0: ERROR: libFuzzer: out-of-memory (used: 2215Mb; exceeds: 2048Mb))\n"},
        {"an input written, status 0, no error line", 0, clean, "fuzz/findings/fuzz_png_load/oom-da39a3ee",
         "FINDING (exit 0; input written)\n"},
        {"a sanitizer's report", 1, "==7==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x1\n",
         "fuzz/findings/t/crash-1",
         "FINDING (exit 1: ERROR: AddressSanitizer: heap-buffer-overflow on address 0x1; "
         "input written)\n"},
        {"undefined behaviour", 1, "a.cpp:3:5: runtime error: signed integer overflow\n", "",
         "FINDING (exit 1: runtime error: signed integer overflow)\n"},
        {"a failed status alone", 77, clean, "", "FINDING (exit 77)\n"},
    };
    for (const auto& c : cases)
    {
        const Verdict verdict = Judge(c.status, c.log, c.inputs);
        EXPECT_EQ(verdict.line, c.expected) << c.what;
        // Only "no finding" goes with exit 0; every finding must make the script exit with 1, even
        // when libFuzzer's own status was 0.
        EXPECT_EQ(verdict.exitCode, std::string(c.expected) == "no finding\n" ? 0 : 1) << c.what;
    }
}
