// Applying a whole program of 27 values through the root module into the parameter cache: as a set
// received from the device, and as 27 single edits (the path of a program dump or a file load). Beside
// them, in the same run, the plain equivalent: the values compared with and copied into 27 byte
// vectors under a mutex, each change counted.
#include "DeviceControl/Cache/LParamCache.h"
#include "DeviceControl/Communication/LDeviceCommunicationInterface.h"
#include "DeviceControl/GeneratedCode/Engine/Src/RootModule.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace
{

const std::array<uint32_t, 27> kSizes = {2, 2, 6, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                         4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3};

// The 27 values with every byte set to the given one.
std::vector<Orb::ParamValue> Program(uint8_t fill)
{
    std::vector<Orb::ParamValue> values;
    for (int32_t id = 0; id < 27; ++id)
    {
        std::vector<uint8_t> bytes(kSizes[static_cast<size_t>(id)], fill);
        Orb::Variant value;
        value.SetBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
        values.emplace_back(Orb::ParamDescriptor(id), value);
    }
    return values;
}

void CountChanges(void* userData, const Orb::IArray<Orb::ParamValue>& values)
{
    *static_cast<int64_t*>(userData) += values.GetCount();
}

struct Engine
{
    Engine() { root->Initialize(&CountChanges, &changes, cache, link, 0); }

    int64_t changes = 0;
    Orb::RCPtr<LParamCache> cache = LParamCache::Create(27);
    Orb::RCPtr<LDeviceCommunicationInterface> link = LDeviceCommunicationInterface::Create();
    // Offline, as without the device service: values are stored and reported, nothing is sent.
    Orb::RCPtr<LRootModule> root = LRootModule::Create(true);
};

// Two different programs in turn, so every application changes all 27 values.
void ApplyReceivedSet(benchmark::State& state)
{
    Engine engine;
    std::array<Orb::ParamValues, 2> sets;
    for (size_t i = 0; i < sets.size(); ++i)
    {
        const std::vector<Orb::ParamValue> program = Program(static_cast<uint8_t>(0x10 + i));
        sets[i].Set(program.data(), static_cast<uint32_t>(program.size()));
    }
    size_t turn = 0;
    for (auto _ : state)
    {
        engine.root->OnParamValues(sets[turn]);
        turn ^= 1;
    }
    state.SetItemsProcessed(engine.changes);
}
BENCHMARK(ApplyReceivedSet);

void ApplySingleEdits(benchmark::State& state)
{
    Engine engine;
    const std::array<std::vector<Orb::ParamValue>, 2> programs = {Program(0x20), Program(0x21)};
    size_t turn = 0;
    for (auto _ : state)
    {
        for (const Orb::ParamValue& value : programs[turn])
            engine.root->SetParamValueViaInterface(value.descriptor, value.value);
        turn ^= 1;
    }
    state.SetItemsProcessed(engine.changes);
}
BENCHMARK(ApplySingleEdits);

// Applying the same program again: every value is compared and nothing changes.
void ApplyUnchangedSet(benchmark::State& state)
{
    Engine engine;
    const std::vector<Orb::ParamValue> program = Program(0x30);
    Orb::ParamValues set;
    set.Set(program.data(), static_cast<uint32_t>(program.size()));
    engine.root->OnParamValues(set);
    for (auto _ : state)
        engine.root->OnParamValues(set);
    state.SetItemsProcessed(int64_t(state.iterations()) * 27);
}
BENCHMARK(ApplyUnchangedSet);

// The plain equivalent of a set application: under one lock, each received value compared with the
// one held and copied over it when it differs, and the change counted.
struct PlainProgram
{
    int64_t Apply(const std::vector<std::pair<int32_t, std::vector<uint8_t>>>& set)
    {
        std::lock_guard lock(mutex);
        int64_t changed = 0;
        for (const auto& [id, bytes] : set)
        {
            std::vector<uint8_t>& held = values[size_t(id)];
            if (held != bytes)
            {
                held = bytes;
                ++changed;
            }
        }
        return changed;
    }

    std::mutex mutex;
    std::array<std::vector<uint8_t>, 27> values;
};

std::vector<std::pair<int32_t, std::vector<uint8_t>>> PlainSet(uint8_t fill)
{
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> set;
    for (int32_t id = 0; id < 27; ++id)
        set.emplace_back(id, std::vector<uint8_t>(kSizes[static_cast<size_t>(id)], fill));
    return set;
}

void ApplyReceivedSet_Plain(benchmark::State& state)
{
    PlainProgram program;
    const std::array<std::vector<std::pair<int32_t, std::vector<uint8_t>>>, 2> sets = {PlainSet(0x10),
                                                                                       PlainSet(0x11)};
    int64_t changes = 0;
    size_t turn = 0;
    for (auto _ : state)
    {
        changes += program.Apply(sets[turn]);
        turn ^= 1;
    }
    state.SetItemsProcessed(changes);
}
BENCHMARK(ApplyReceivedSet_Plain);

void ApplyUnchangedSet_Plain(benchmark::State& state)
{
    PlainProgram program;
    const auto set = PlainSet(0x30);
    program.Apply(set);
    for (auto _ : state)
        benchmark::DoNotOptimize(program.Apply(set));
    state.SetItemsProcessed(int64_t(state.iterations()) * 27);
}
BENCHMARK(ApplyUnchangedSet_Plain);

} // namespace
