// Start-up of the editor executable, from process start to the first presented frame of its main
// window, beside a bare SDL2 + cairo program that opens a window of the same size and draws one bitmap;
// and the resident memory of the editor after it has idled. Run under a display (scripts/bench uses a
// virtual X server when there is none); each run has a private home of its own.
#include "Panel/Application/Support/EditorProcess.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace
{

// The editor's settings, lock and documents go to a folder of the benchmark's own.
class PrivateHome
{
public:
    PrivateHome()
    {
        std::string pattern = "/tmp/editor-bench-XXXXXX";
        mkdtemp(pattern.data());
        mRoot = pattern;
        std::filesystem::create_directories(mRoot / "runtime");
        chmod((mRoot / "runtime").c_str(), 0700);
        setenv("XDG_CONFIG_HOME", (mRoot / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (mRoot / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (mRoot / "runtime").c_str(), 1);
    }
    ~PrivateHome() { std::filesystem::remove_all(mRoot); }

private:
    std::filesystem::path mRoot;
};

std::string BinaryBeside(const char* name)
{
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

// Starts the program on the display and waits for its first frame; false (and the benchmark skipped)
// when none comes.
bool StartUntilFirstFrame(benchmark::State& state, EditorTest::EditorProcess& process,
                          const std::string& executable)
{
    process.executable = executable;
    process.videoDriver.clear();
    if (process.Start({}) && process.WaitForFirstFrame(60000))
        return true;
    state.SkipWithError("no first frame (is there a display?)");
    return false;
}

void MeasureFirstFrame(benchmark::State& state, const std::string& executable)
{
    PrivateHome home;
    for (auto _ : state)
    {
        EditorTest::EditorProcess process;
        if (!StartUntilFirstFrame(state, process, executable))
            break;
        state.PauseTiming();
        process.Terminate();
        state.ResumeTiming();
    }
}

void BM_EditorFirstFrame(benchmark::State& state)
{
    MeasureFirstFrame(state, BinaryBeside("tavik-editor"));
}
BENCHMARK(BM_EditorFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_BareSdlCairoFirstFrame(benchmark::State& state)
{
    MeasureFirstFrame(state, BinaryBeside("bare_first_frame"));
}
BENCHMARK(BM_BareSdlCairoFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// VmRSS of the process in kilobytes, 0 when unknown.
double ResidentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6);
    return 0;
}

void IdleResidentMemory(benchmark::State& state, const std::string& executable)
{
    PrivateHome home;
    for (auto _ : state)
    {
        EditorTest::EditorProcess process;
        if (!StartUntilFirstFrame(state, process, executable))
            break;
        // Idle a while, so that start-up buffers freed since are not counted.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        state.counters["resident_MB"] = ResidentKilobytes(process.GetPid()) / 1024.0;
        process.Terminate();
    }
}

void BM_EditorIdleResidentMemory(benchmark::State& state)
{
    IdleResidentMemory(state, BinaryBeside("tavik-editor"));
}
BENCHMARK(BM_EditorIdleResidentMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_BareSdlCairoIdleResidentMemory(benchmark::State& state)
{
    IdleResidentMemory(state, BinaryBeside("bare_first_frame"));
}
BENCHMARK(BM_BareSdlCairoIdleResidentMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
