// Beside the variant benchmarks, in the same program: the same work on plain standard-library
// containers (a program as 27 byte vectors, a value list as a vector of entries), so every variant
// figure can be read as a ratio from one run; and the value list read in one walk with its cursor.
#include "OrbFramework/Utilities/Storage/ParamValues.h"
#include "OrbFramework/Utilities/Storage/ParamValuesCursor.h"
#include "OrbFramework/Utilities/Storage/Variant.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

constexpr uint32_t kValueSizes[27] = {2, 2, 6, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                      4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3};

std::vector<std::vector<uint8_t>> PlainProgram()
{
    std::vector<std::vector<uint8_t>> values(27);
    for (uint32_t i = 0; i < 27; ++i)
        for (uint32_t k = 0; k < kValueSizes[i]; ++k)
            values[i].push_back(uint8_t(i * 7 + k));
    return values;
}

// The plain form of one value-list entry: value bytes, id, qualifier bytes.
struct PlainEntry
{
    std::vector<uint8_t> value;
    int32_t id = -1;
    std::vector<uint8_t> qualifier;
};

void PutWord(std::vector<uint8_t>& out, size_t at, uint32_t word)
{
    std::memcpy(out.data() + at, &word, 4);
}

// SerializeProgram's work: a size, version and type word and the bytes of each value.
void SerializeProgram_Plain(benchmark::State& state)
{
    const std::vector<std::vector<uint8_t>> values = PlainProgram();
    std::vector<uint8_t> buffer(1024);
    for (auto _ : state)
    {
        size_t offset = 0;
        for (const std::vector<uint8_t>& v : values)
        {
            PutWord(buffer, offset, uint32_t(12 + v.size()));
            PutWord(buffer, offset + 4, 1);
            PutWord(buffer, offset + 8, 14);
            std::memcpy(buffer.data() + offset + 12, v.data(), v.size());
            offset += 12 + v.size();
        }
        benchmark::DoNotOptimize(offset);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 27);
}
BENCHMARK(SerializeProgram_Plain);

// DeserializeProgram's work: each record's words checked and its bytes copied into its own vector.
void DeserializeProgram_Plain(benchmark::State& state)
{
    const std::vector<std::vector<uint8_t>> values = PlainProgram();
    std::vector<uint8_t> buffer;
    for (const std::vector<uint8_t>& v : values)
    {
        const size_t at = buffer.size();
        buffer.resize(at + 12 + v.size());
        PutWord(buffer, at, uint32_t(12 + v.size()));
        PutWord(buffer, at + 4, 1);
        PutWord(buffer, at + 8, 14);
        std::memcpy(buffer.data() + at + 12, v.data(), v.size());
    }
    std::vector<std::vector<uint8_t>> read(27);
    for (auto _ : state)
    {
        size_t offset = 0;
        for (std::vector<uint8_t>& v : read)
        {
            uint32_t size = 0;
            uint32_t version = 0;
            std::memcpy(&size, buffer.data() + offset, 4);
            std::memcpy(&version, buffer.data() + offset + 4, 4);
            if (size < 12 || version != 1 || size > buffer.size() - offset)
                break;
            v.assign(buffer.begin() + long(offset + 12), buffer.begin() + long(offset + size));
            offset += size;
        }
        benchmark::DoNotOptimize(read.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 27);
}
BENCHMARK(DeserializeProgram_Plain);

// BuildProgramCompound's work: the 27 entries copied into a new list.
void BuildProgramCompound_Plain(benchmark::State& state)
{
    const std::vector<std::vector<uint8_t>> values = PlainProgram();
    for (auto _ : state)
    {
        std::vector<PlainEntry> list;
        list.reserve(27);
        for (int32_t i = 0; i < 27; ++i)
            list.push_back(PlainEntry{values[size_t(i)], i, {}});
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BuildProgramCompound_Plain);

// CompoundWalkByIndex's work: every entry of the list copied out, one after another.
void CompoundWalk_Plain(benchmark::State& state)
{
    std::vector<PlainEntry> list;
    const std::vector<std::vector<uint8_t>> values = PlainProgram();
    for (int32_t i = 0; i < 27; ++i)
        list.push_back(PlainEntry{values[size_t(i)], i, {}});
    PlainEntry entry;
    for (auto _ : state)
    {
        for (const PlainEntry& item : list)
        {
            entry.value = item.value;
            entry.id = item.id;
            entry.qualifier = item.qualifier;
        }
        benchmark::DoNotOptimize(entry.id);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 27);
}
BENCHMARK(CompoundWalk_Plain);

// CompoundWalkByIndex's work through the value-list cursor: one walk over the compound.
void CompoundWalkWithCursor(benchmark::State& state)
{
    std::vector<Orb::ParamValue> items;
    const std::vector<std::vector<uint8_t>> values = PlainProgram();
    for (int32_t i = 0; i < 27; ++i)
    {
        Orb::Variant value;
        value.SetBytes(values[size_t(i)].data(), uint32_t(values[size_t(i)].size()));
        items.emplace_back(Orb::ParamDescriptor(i), value);
    }
    Orb::ParamValues compound;
    compound.Set(items.data(), uint32_t(items.size()));
    Orb::ParamValue entry;
    for (auto _ : state)
    {
        Orb::ParamValuesCursor cursor(compound);
        while (!cursor.AtEnd())
            cursor.Next(entry);
        benchmark::DoNotOptimize(entry.descriptor.id);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 27);
}
BENCHMARK(CompoundWalkWithCursor);

} // namespace
