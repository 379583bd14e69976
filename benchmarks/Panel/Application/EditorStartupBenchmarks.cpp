// Start-up of the editor executable, from process start to the first presented frame of its main
// window, beside a bare SDL2 + cairo + pango program that opens a window of the same size and draws the
// editor's first frame (recorded from the editor's own drawing calls), the two started in turn; and the idle
// editor's CPU time and resident memory beside the bare program's waking as often. Run under a display
// (scripts/bench uses a virtual X server when there is none); each run has a private home of its own.
#include "Panel/Application/Support/EditorProcess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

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
    const std::filesystem::path& Root() const { return mRoot; }

private:
    std::filesystem::path mRoot;
};

std::string BinaryBeside(const char* name)
{
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

// The editor's first frame written down from its own drawing calls (by record_first_frame, on the
// display) and named to the bare program through BARE_FRAME_RECORDING; false (and the benchmark
// skipped) when it cannot be recorded.
bool RecordFirstFrame(benchmark::State& state, const PrivateHome& home)
{
    const std::string file = (home.Root() / "first-frame.recording").string();
    EditorTest::EditorProcess recorder;
    recorder.executable = BinaryBeside("record_first_frame");
    recorder.videoDriver.clear();
    if (!recorder.Start({file}, false) || recorder.Wait() != 0)
    {
        state.SkipWithError("the editor's first frame could not be recorded (is there a display?)");
        return false;
    }
    setenv("BARE_FRAME_RECORDING", file.c_str(), 1);
    return true;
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

// Milliseconds from the start to the first frame; negative when none came.
double FirstFrameMilliseconds(benchmark::State& state, const std::string& executable)
{
    EditorTest::EditorProcess process;
    const auto start = std::chrono::steady_clock::now();
    if (!StartUntilFirstFrame(state, process, executable))
        return -1;
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    process.Terminate();
    return milliseconds;
}

// The editor and the bare program in turn, so that both meet the same machine state; one start of
// each comes first and is not counted (it warms the file cache and the X server). Counters: the mean
// of each side and their ratio; the benchmark's own time is the editor's.
void BM_FirstFrameSideBySide(benchmark::State& state)
{
    PrivateHome home;
    const std::string editor = BinaryBeside("tavik-editor");
    const std::string bare = BinaryBeside("bare_first_frame");
    if (!RecordFirstFrame(state, home))
        return;
    if (FirstFrameMilliseconds(state, editor) < 0 || FirstFrameMilliseconds(state, bare) < 0)
        return;
    double editorTotal = 0;
    double bareTotal = 0;
    int64_t rounds = 0;
    std::vector<double> editorTimes;
    std::vector<double> bareTimes;
    for (auto _ : state)
    {
        const double editorMs = FirstFrameMilliseconds(state, editor);
        state.PauseTiming();
        const double bareMs = FirstFrameMilliseconds(state, bare);
        state.ResumeTiming();
        if (editorMs < 0 || bareMs < 0)
            return;
        editorTotal += editorMs;
        bareTotal += bareMs;
        editorTimes.push_back(editorMs);
        bareTimes.push_back(bareMs);
        ++rounds;
    }
    const auto median = [](std::vector<double> times)
    {
        std::sort(times.begin(), times.end());
        return times.empty() ? 0.0 : times[times.size() / 2];
    };
    state.counters["editor_ms"] = editorTotal / double(rounds);
    state.counters["bare_ms"] = bareTotal / double(rounds);
    state.counters["ratio"] = editorTotal / bareTotal;
    state.counters["editor_median_ms"] = median(editorTimes);
    state.counters["bare_median_ms"] = median(bareTimes);
    state.counters["median_ratio"] = median(editorTimes) / median(bareTimes);
}
BENCHMARK(BM_FirstFrameSideBySide)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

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

// CPU time of every thread of the process so far, in seconds (the scheduler's own nanosecond count).
double ProcessCpuSeconds(pid_t pid)
{
    double seconds = 0;
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error))
    {
        std::ifstream schedstat(task.path() / "schedstat");
        double nanoseconds = 0;
        if (schedstat >> nanoseconds)
            seconds += nanoseconds / 1e9;
    }
    return seconds;
}

constexpr int kIdleSeconds = 10;

// The program started, left alone a while (start-up buffers freed since are not counted), then idle
// for kIdleSeconds: its CPU time as a share of one core and its resident memory at the end.
void MeasureIdle(benchmark::State& state, const std::string& executable, const char* side)
{
    EditorTest::EditorProcess process;
    if (!StartUntilFirstFrame(state, process, executable))
        return;
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double cpuBefore = ProcessCpuSeconds(process.GetPid());
    std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
    const double cpu = ProcessCpuSeconds(process.GetPid()) - cpuBefore;
    state.counters[std::string(side) + "_cpu_percent_of_one_core"] = 100.0 * cpu / kIdleSeconds;
    state.counters[std::string(side) + "_resident_MB"] = ResidentKilobytes(process.GetPid()) / 1024.0;
    process.Terminate();
}

// The idle editor beside the bare program waking as often as the editor's loop does (every 33 ms)
// and otherwise doing nothing.
void BM_IdleSideBySide(benchmark::State& state)
{
    PrivateHome home;
    if (!RecordFirstFrame(state, home))
        return;
    setenv("BARE_WAKE_MILLISECONDS", "33", 1);
    for (auto _ : state)
    {
        MeasureIdle(state, BinaryBeside("tavik-editor"), "editor");
        MeasureIdle(state, BinaryBeside("bare_first_frame"), "bare");
    }
    unsetenv("BARE_WAKE_MILLISECONDS");
}
BENCHMARK(BM_IdleSideBySide)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
