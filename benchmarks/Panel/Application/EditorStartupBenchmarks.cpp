// Start-up of the editor executable, from process start to the first presented frame of its main
// window, beside a bare SDL2 + cairo + pango program that opens a window of the same size and draws the
// editor's first frame (recorded from the editor's own drawing calls), the two started in turn; and the idle
// editor's CPU time and resident memory beside a bare SDL loop waking as often. Run under a display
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

// How long a start waits after the previous program ended. The X server and the system tidy up after
// a program that just ended (its windows, its shared-memory picture, its display connection); a start
// right after that waits for it too, some tens of milliseconds on either side that a user starting
// the editor does not wait for.
constexpr auto kSettleTime = std::chrono::milliseconds(250);

// Milliseconds from the start to the first frame; negative when none came. The previous program's
// tidying up is waited for first, outside the time.
double FirstFrameMilliseconds(benchmark::State& state, const std::string& executable)
{
    std::this_thread::sleep_for(kSettleTime);
    EditorTest::EditorProcess process;
    const auto start = std::chrono::steady_clock::now();
    if (!StartUntilFirstFrame(state, process, executable))
        return -1;
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    process.Terminate();
    return milliseconds;
}

// The editor and the bare program in turn, each first in every other round, so that both meet the
// same machine state; one start of each comes first and is not counted (it warms the file cache and
// the X server), and each start comes once the previous program's end has settled. Counters: the mean and the median of each side
// and their ratios (the counters time the starts alone).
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
        // Which side starts first alternates from round to round. The benchmark's own time is the
        // editor's, its wait for the settling included.
        const bool editorFirst = rounds % 2 == 0;
        double bareMs = 0;
        if (!editorFirst)
        {
            state.PauseTiming();
            bareMs = FirstFrameMilliseconds(state, bare);
            state.ResumeTiming();
        }
        const double editorMs = FirstFrameMilliseconds(state, editor);
        if (editorFirst)
        {
            state.PauseTiming();
            bareMs = FirstFrameMilliseconds(state, bare);
            state.ResumeTiming();
        }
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
constexpr double kWakePeriodMilliseconds = 33;

// The scheduler's own count of a thread: nanoseconds on a CPU and times it was woken to run.
struct ThreadTime
{
    double nanoseconds = 0;
    double wakes = 0;
};

ThreadTime MainThreadTime(pid_t pid)
{
    ThreadTime time;
    const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/";
    std::ifstream schedstat(task + "schedstat");
    schedstat >> time.nanoseconds;
    std::ifstream status(task + "status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            time.wakes = std::atof(line.c_str() + 24);
    return time;
}

// One idle program: its main thread's and all its threads' CPU time over the measured span.
struct IdleSide
{
    EditorTest::EditorProcess process;
    ThreadTime mainBefore;
    double cpuBefore = 0;
    double mainMicrosecondsPerWake = 0;
    double wakesPerSecond = 0;
    double cpuPercent = 0;
    double residentMegabytes = 0;

    void Begin()
    {
        mainBefore = MainThreadTime(process.GetPid());
        cpuBefore = ProcessCpuSeconds(process.GetPid());
    }
    void End(double seconds)
    {
        const ThreadTime main = MainThreadTime(process.GetPid());
        const double periods = seconds * 1000 / kWakePeriodMilliseconds;
        mainMicrosecondsPerWake = (main.nanoseconds - mainBefore.nanoseconds) / 1000 / periods;
        wakesPerSecond = (main.wakes - mainBefore.wakes) / seconds;
        cpuPercent = 100.0 * (ProcessCpuSeconds(process.GetPid()) - cpuBefore) / seconds;
        residentMegabytes = ResidentKilobytes(process.GetPid()) / 1024.0;
    }
};

// The idle editor beside the bare SDL loop of bare_idle_loop, which wakes as often (every 33 ms) and
// does at each wake-up what the editor's loop must do; both run at the same time, so that both meet
// the same machine, and are left alone a while first (start-up buffers freed since are not counted).
// Per round: the main thread's CPU time per 33 ms period of each (the scheduler's count), their
// ratio, and each process's CPU share of one core and resident memory; counters are the means over
// the rounds, the ratio also at its highest.
void BM_IdleSideBySide(benchmark::State& state)
{
    PrivateHome home;
    double editorPerWake = 0, barePerWake = 0, worstRatio = 0, editorWakes = 0, bareWakes = 0;
    double editorCpu = 0, bareCpu = 0, editorResident = 0, bareResident = 0;
    int64_t rounds = 0;
    for (auto _ : state)
    {
        IdleSide editor, bare;
        if (!StartUntilFirstFrame(state, editor.process, BinaryBeside("tavik-editor")) ||
            !StartUntilFirstFrame(state, bare.process, BinaryBeside("bare_idle_loop")))
            return;
        std::this_thread::sleep_for(std::chrono::seconds(2));
        editor.Begin();
        bare.Begin();
        std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
        editor.End(kIdleSeconds);
        bare.End(kIdleSeconds);
        editor.process.Terminate();
        bare.process.Terminate();
        editorPerWake += editor.mainMicrosecondsPerWake;
        barePerWake += bare.mainMicrosecondsPerWake;
        worstRatio = std::max(worstRatio, editor.mainMicrosecondsPerWake / bare.mainMicrosecondsPerWake);
        editorWakes += editor.wakesPerSecond;
        bareWakes += bare.wakesPerSecond;
        editorCpu += editor.cpuPercent;
        bareCpu += bare.cpuPercent;
        editorResident += editor.residentMegabytes;
        bareResident += bare.residentMegabytes;
        ++rounds;
    }
    const double n = double(rounds);
    state.counters["editor_main_us_per_wake"] = editorPerWake / n;
    state.counters["bare_main_us_per_wake"] = barePerWake / n;
    state.counters["main_ratio"] = editorPerWake / barePerWake;
    state.counters["main_ratio_worst_round"] = worstRatio;
    state.counters["editor_main_wakes_per_s"] = editorWakes / n;
    state.counters["bare_main_wakes_per_s"] = bareWakes / n;
    state.counters["editor_cpu_percent_of_one_core"] = editorCpu / n;
    state.counters["bare_cpu_percent_of_one_core"] = bareCpu / n;
    state.counters["editor_resident_MB"] = editorResident / n;
    state.counters["bare_resident_MB"] = bareResident / n;
}
BENCHMARK(BM_IdleSideBySide)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
