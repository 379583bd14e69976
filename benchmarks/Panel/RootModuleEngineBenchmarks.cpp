// The engine's write and read paths: an edit that changes a value and is posted to the "application"
// centre, one that changes nothing, and reading all 27 values as a save or a program send does. Beside
// each, in the same run, its plain equivalent: 27 byte vectors under a mutex, a change handed to a
// mutex-guarded deque of reports that is emptied as the centre is.
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/Utilities/Storage/Array.h"
#include "Panel/Engine/RootModuleEngine.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace
{

Orb::RCPtr<LRootModuleEngine> StartEngine()
{
    Orb::RCPtr<LRootModuleEngine> engine = LRootModuleEngine::Create(
        [] {
            return LDeviceCommunicationInterface::Create(
                Orb::WString(u"/nonexistent/libDeviceControlClient.so"));
        });
    engine->Initialize(0);
    Orb::GetApplicationNotificationCenter()->Drain();
    return engine;
}

Orb::Variant PadValue(uint8_t note)
{
    const uint8_t bytes[] = {note, 0x01, 0x01, 0x00};
    Orb::Variant value;
    value.SetBytes(bytes, sizeof bytes);
    return value;
}

// Each write changes the value, so each is stored and posted; the centre is emptied every 256 posts,
// as the UI thread's pump keeps it short.
void BM_EngineSetParamValueChanging(benchmark::State& state)
{
    const Orb::RCPtr<LRootModuleEngine> engine = StartEngine();
    const Orb::RCPtr<Orb::LNotificationCenter> center = Orb::GetApplicationNotificationCenter();
    const Orb::Variant values[] = {PadValue(0x30), PadValue(0x31)};
    const Orb::ParamDescriptor pad(3);
    uint32_t turn = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(engine->SetParamValue(pad, values[turn & 1]));
        if ((++turn & 0xFF) == 0)
            center->Drain();
    }
    center->Drain();
}
BENCHMARK(BM_EngineSetParamValueChanging);

void BM_EngineSetParamValueUnchanged(benchmark::State& state)
{
    const Orb::RCPtr<LRootModuleEngine> engine = StartEngine();
    const Orb::Variant value = PadValue(0x30);
    const Orb::ParamDescriptor pad(3);
    engine->SetParamValue(pad, value);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine->SetParamValue(pad, value));
    Orb::GetApplicationNotificationCenter()->Drain();
}
BENCHMARK(BM_EngineSetParamValueUnchanged);

void BM_EngineGetAllParamValues(benchmark::State& state)
{
    const Orb::RCPtr<LRootModuleEngine> engine = StartEngine();
    Orb::Array<Orb::ParamValue> values;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine->GetParamValues(Orb::ParamRange{0, 27}, values, -1));
}
BENCHMARK(BM_EngineGetAllParamValues);

// The plain equivalent of the engine: the values under a lock, a changed value reported to a queue
// that another thread would empty.
struct PlainEngine
{
    PlainEngine()
    {
        for (std::vector<uint8_t>& value : values)
            value.assign(4, 0);
    }
    int32_t Set(int32_t id, const std::vector<uint8_t>& bytes)
    {
        std::lock_guard lock(mutex);
        std::vector<uint8_t>& held = values[size_t(id)];
        if (held == bytes)
            return 0;
        held = bytes;
        std::lock_guard queued(reportsLock);
        reports.emplace_back(id, bytes);
        return 0;
    }
    void Drain()
    {
        std::deque<std::pair<int32_t, std::vector<uint8_t>>> taken;
        {
            std::lock_guard queued(reportsLock);
            taken.swap(reports);
        }
        benchmark::DoNotOptimize(taken.size());
    }

    std::mutex mutex;
    std::array<std::vector<uint8_t>, 27> values;
    std::mutex reportsLock;
    std::deque<std::pair<int32_t, std::vector<uint8_t>>> reports;
};

void BM_EngineSetParamValueChanging_Plain(benchmark::State& state)
{
    PlainEngine engine;
    const std::vector<uint8_t> values[] = {{0x30, 0x01, 0x01, 0x00}, {0x31, 0x01, 0x01, 0x00}};
    uint32_t turn = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(engine.Set(3, values[turn & 1]));
        if ((++turn & 0xFF) == 0)
            engine.Drain();
    }
    engine.Drain();
}
BENCHMARK(BM_EngineSetParamValueChanging_Plain);

void BM_EngineSetParamValueUnchanged_Plain(benchmark::State& state)
{
    PlainEngine engine;
    const std::vector<uint8_t> value = {0x30, 0x01, 0x01, 0x00};
    engine.Set(3, value);
    engine.Drain();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.Set(3, value));
}
BENCHMARK(BM_EngineSetParamValueUnchanged_Plain);

void BM_EngineGetAllParamValues_Plain(benchmark::State& state)
{
    PlainEngine engine;
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> values;
    for (auto _ : state)
    {
        std::lock_guard lock(engine.mutex);
        values.clear();
        for (int32_t id = 0; id < 27; ++id)
            values.emplace_back(id, engine.values[size_t(id)]);
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_EngineGetAllParamValues_Plain);

} // namespace
