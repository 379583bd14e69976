// Program transfer speed: a whole get against the simulated controller answering at once (request out,
// dump captured, joined, announced on the MIDI pool and applied), and the pieces of the dump path alone,
// each beside its plain equivalent on standard containers in the same run.
#include "Panel/Engine/PresetEditorCommon/MidiManager.h"
#include "Panel/Engine/PresetEditorCommon/MidiSysExAssembler.h"
#include "Panel/Engine/PresetEditorCommon/ProgramSysEx.h"
#include "Panel/Engine/Support/SimulatedTavikController.h"

#include "OrbFramework/Utilities/Storage/Array.h"
#include "Platform/Kernel/ThreadCache.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>
#include <mutex>

namespace
{

using MidiTransferTest::SimulatedTavikController;

// Keeps the 27 values, as the engine's cache does, without posting reports.
class LBenchProgramEngine : public Orb::IProgramEngine
{
public:
    int32_t GetRootFirstParamID() override { return 0; }
    int32_t GetParamValues(const Orb::ParamRange& range, Orb::IArray<Orb::ParamValue>& values,
                           int32_t startIndex) override
    {
        std::lock_guard lock(mMutex);
        values.SetCount(uint32_t(range.count));
        for (int32_t i = 0; i < range.count; ++i)
            values.GetAt(uint32_t(i)) = Orb::ParamValue(Orb::ParamDescriptor(i), mValues[size_t(i)]);
        return 0;
    }
    int32_t SetParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value) override
    {
        std::lock_guard lock(mMutex);
        mValues.at(size_t(descriptor.id)) = value;
        if (size_t(descriptor.id) + 1 == mValues.size())
            mLastApplied = std::chrono::steady_clock::now();
        return 0;
    }
    // When the last value of the latest program was applied.
    std::chrono::steady_clock::time_point LastApplied()
    {
        std::lock_guard lock(mMutex);
        return mLastApplied;
    }
    bool IsAcceptingValues() override { return true; }

private:
    std::mutex mMutex;
    std::array<Orb::Variant, 27> mValues;
    std::chrono::steady_clock::time_point mLastApplied;
};

std::vector<uint8_t> Dump()
{
    return SimulatedTavikController::MakeDump(2, SimulatedTavikController::PatternProgram(7));
}

// Each get timed on its own and cut in three at the request's arrival at the controller and at the
// program's last value applied: opening (transport replaced, ports opened, request sent), the answer
// (dump captured, handed to the MIDI pool, applied) and the end (confirmation, unsubscription, ports
// closed). For the whole get and each part: the median, the 99th percentile and the slowest; also the
// first get after the set-up, and the system threads made by the gets after the first.
void ReportPercentiles(benchmark::State& state, const std::string& name, std::vector<double> milliseconds)
{
    if (milliseconds.empty())
        return;
    std::sort(milliseconds.begin(), milliseconds.end());
    const auto at = [&](double share)
    { return milliseconds[std::min(milliseconds.size() - 1, size_t(share * double(milliseconds.size())))]; };
    state.counters[name + "_p50_ms"] = at(0.50);
    state.counters[name + "_p99_ms"] = at(0.99);
    state.counters[name + "_max_ms"] = milliseconds.back();
}

void BM_GetProgramFromController(benchmark::State& state)
{
    const auto backEnd = std::make_shared<Platform::Midi::VirtualBackEnd>();
    Platform::Midi::ScopedCurrentBackEnd current(backEnd);
    SimulatedTavikController controller(*backEnd);
    const Orb::RCPtr<LBenchProgramEngine> engine(new LBenchProgramEngine());
    const auto manager = Orb::LMidiManager::Create(Orb::RCPtr<Orb::IProgramEngine>(engine.Get()));
    std::chrono::steady_clock::time_point requested;
    controller.SetRequestHook([&] { requested = std::chrono::steady_clock::now(); });
    std::vector<double> whole, opening, answer, end;
    const auto milliseconds = [](auto from, auto to)
    { return std::chrono::duration<double, std::milli>(to - from).count(); };
    const Platform::ThreadCache& threads = Platform::ThreadCache::Process();
    uint64_t madeAfterFirst = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        if (manager->GetPresetFromMidiDevice(1) != 0)
        {
            state.SkipWithError("the get failed");
            break;
        }
        const auto finished = std::chrono::steady_clock::now();
        const auto applied = engine->LastApplied();
        whole.push_back(milliseconds(start, finished));
        opening.push_back(milliseconds(start, requested));
        answer.push_back(milliseconds(requested, applied));
        end.push_back(milliseconds(applied, finished));
        if (whole.size() == 1)
            madeAfterFirst = threads.GetCreatedCount();
    }
    controller.SetRequestHook(nullptr);
    if (whole.empty())
        return;
    state.counters["first_ms"] = whole.front();
    state.counters["threads_made_after_first"] = double(threads.GetCreatedCount() - madeAfterFirst);
    ReportPercentiles(state, "get", whole);
    ReportPercentiles(state, "open", opening);
    ReportPercentiles(state, "answer", answer);
    ReportPercentiles(state, "end", end);
}
BENCHMARK(BM_GetProgramFromController)->Unit(benchmark::kMicrosecond);

// The part of a get before its request reaches the controller: the transport replaced and the ports
// opened, timed from the call to the request's arrival.
void BM_GetProgramUntilTheRequestLeaves(benchmark::State& state)
{
    const auto backEnd = std::make_shared<Platform::Midi::VirtualBackEnd>();
    Platform::Midi::ScopedCurrentBackEnd current(backEnd);
    SimulatedTavikController controller(*backEnd);
    const auto manager =
        Orb::LMidiManager::Create(Orb::RCPtr<Orb::IProgramEngine>(new LBenchProgramEngine()));
    std::chrono::steady_clock::time_point left;
    controller.SetRequestHook([&] { left = std::chrono::steady_clock::now(); });
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        if (manager->GetPresetFromMidiDevice(1) != 0)
        {
            state.SkipWithError("the get failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(left - start).count());
    }
    controller.SetRequestHook(nullptr);
}
BENCHMARK(BM_GetProgramUntilTheRequestLeaves)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SendProgramToController(benchmark::State& state)
{
    const auto backEnd = std::make_shared<Platform::Midi::VirtualBackEnd>();
    Platform::Midi::ScopedCurrentBackEnd current(backEnd);
    SimulatedTavikController controller(*backEnd);
    const auto engine = Orb::RCPtr<Orb::IProgramEngine>(new LBenchProgramEngine());
    const auto manager = Orb::LMidiManager::Create(engine);
    if (manager->GetPresetFromMidiDevice(1) != 0)
        state.SkipWithError("the get failed");
    for (auto _ : state)
    {
        if (manager->SendPresetToMidiDevice(1) != 107)
        {
            state.SkipWithError("the send failed");
            break;
        }
    }
}
BENCHMARK(BM_SendProgramToController)->Unit(benchmark::kMicrosecond);

void BM_ParseProgramDump(benchmark::State& state)
{
    const std::vector<uint8_t> dump = Dump();
    std::array<Orb::Variant, Orb::ProgramSysEx::ParameterCount> values;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Orb::ProgramSysEx::ParseProgramDump(dump, values));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ParseProgramDump);

// ParseProgramDump's work on plain containers: the same checks, the 27 values cut into byte vectors.
void BM_ParseProgramDump_Plain(benchmark::State& state)
{
    const std::vector<uint8_t> dump = Dump();
    std::array<std::vector<uint8_t>, Orb::ProgramSysEx::ParameterCount> values;
    for (auto _ : state)
    {
        bool valid = dump.size() == Orb::ProgramSysEx::ProgramMessageLength &&
                     std::equal(Orb::ProgramSysEx::DumpHeader.begin(), Orb::ProgramSysEx::DumpHeader.end(),
                                dump.begin()) &&
                     dump.back() == 0xF7 &&
                     std::all_of(dump.begin() + 1, dump.end() - 1, [](uint8_t byte) { return byte < 0x80; });
        if (valid)
        {
            size_t offset = Orb::ProgramSysEx::ValueOffset;
            for (size_t i = 0; i < values.size(); ++i)
            {
                const size_t size = Orb::ProgramSysEx::ValueSizes[i];
                values[i].assign(dump.begin() + long(offset), dump.begin() + long(offset + size));
                offset += size;
            }
        }
        benchmark::DoNotOptimize(valid);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ParseProgramDump_Plain);

void BM_JoinDumpChunk(benchmark::State& state)
{
    const std::vector<uint8_t> dump = Dump();
    Orb::MidiSysExAssembler assembler(Orb::WString(u"Corvane Tavik Rededaze"));
    for (auto _ : state)
        benchmark::DoNotOptimize(assembler.AddChunk(dump.data(), uint32_t(dump.size()), true));
}
BENCHMARK(BM_JoinDumpChunk);

// AddChunk's work on plain containers: a complete chunk copied into a new message of its own.
void BM_JoinDumpChunk_Plain(benchmark::State& state)
{
    const std::vector<uint8_t> dump = Dump();
    for (auto _ : state)
    {
        auto message = std::make_shared<std::vector<uint8_t>>(dump.begin(), dump.end());
        benchmark::DoNotOptimize(message->data());
    }
}
BENCHMARK(BM_JoinDumpChunk_Plain);

} // namespace
