// Variant records at the size of one program: 27 byte-array values (2, 2, 6, sixteen of 4 and eight of
// 3 bytes), as program files and the device-control library carry them, and walks over the
// compound of 27 value entries.
#include "OrbFramework/Utilities/Storage/ParamValues.h"
#include "OrbFramework/Utilities/Storage/Variant.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{

// Payload sizes of the 27 values, in order: 2 + 2 + 6 + 16 × 4 + 8 × 3 = 98 bytes in all, before
// any record headers.
constexpr uint32_t kValueSizes[27] = {2, 2, 6, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                      4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3};

std::vector<Orb::Variant> ProgramValues()
{
    std::vector<Orb::Variant> values(27);
    for (uint32_t i = 0; i < 27; ++i)
    {
        // Six bytes, enough for the largest size. SetBytes keeps only the first kValueSizes[i] of
        // them. For example, value 2 keeps all six bytes (14 to 19), while value 0 keeps bytes 0
        // and 1.
        uint8_t bytes[6];
        for (uint32_t k = 0; k < 6; ++k)
            bytes[k] = uint8_t(i * 7 + k);
        values[i].SetBytes(bytes, kValueSizes[i]);
    }
    return values;
}

Orb::ParamValues ProgramCompound()
{
    const std::vector<Orb::Variant> values = ProgramValues();
    std::vector<Orb::ParamValue> items;
    for (int32_t i = 0; i < 27; ++i)
        items.emplace_back(Orb::ParamDescriptor(i), values[size_t(i)]);
    Orb::ParamValues compound;
    compound.Set(items.data(), uint32_t(items.size()));
    return compound;
}

void SerializeProgram(benchmark::State& state)
{
    const std::vector<Orb::Variant> values = ProgramValues();
    // 1024 bytes must hold all 27 records. The loop passes the space left after each record so
    // every record is written behind the previous one.
    std::vector<uint8_t> buffer(1024);
    for (auto _ : state)
    {
        // Reset on every pass, so each pass rewrites the same region of the buffer from its start.
        uint32_t offset = 0;
        for (const Orb::Variant& v : values)
            offset +=
                uint32_t(Orb::SerializeVariant(v, buffer.data() + offset, uint32_t(buffer.size()) - offset));
        benchmark::DoNotOptimize(offset);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 27);
}
BENCHMARK(SerializeProgram);

void DeserializeProgram(benchmark::State& state)
{
    const std::vector<Orb::Variant> values = ProgramValues();
    std::vector<uint8_t> buffer(1024);
    // The records are written once, outside the timed loop. used ends as their total length and
    // bounds every read.
    uint32_t used = 0;
    for (const Orb::Variant& v : values)
        used += uint32_t(Orb::SerializeVariant(v, buffer.data() + used, uint32_t(buffer.size()) - used));
    // Reused across passes, so each DeserializeVariant overwrites a variant that already holds a
    // value.
    std::vector<Orb::Variant> read(27);
    for (auto _ : state)
    {
        uint32_t offset = 0;
        for (Orb::Variant& v : read)
        {
            Orb::DeserializeVariant(v, buffer.data() + offset, used - offset);
            // The next record starts after this one's header and payload, so the offset depends on
            // the length just read.
            offset += v.GetLength() + Orb::Variant::RecordHeaderSize;
        }
        benchmark::DoNotOptimize(read.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 27);
}
BENCHMARK(DeserializeProgram);

void BuildProgramCompound(benchmark::State& state)
{
    const std::vector<Orb::Variant> values = ProgramValues();
    std::vector<Orb::ParamValue> items;
    for (int32_t i = 0; i < 27; ++i)
        items.emplace_back(Orb::ParamDescriptor(i), values[size_t(i)]);
    for (auto _ : state)
    {
        // Declared inside the loop, so each pass times construction, Set and destruction.
        Orb::ParamValues compound;
        compound.Set(items.data(), uint32_t(items.size()));
        benchmark::DoNotOptimize(compound.GetLength());
    }
}
BENCHMARK(BuildProgramCompound);

void CompoundRecordRoundTrip(benchmark::State& state)
{
    const Orb::ParamValues compound = ProgramCompound();
    // Exactly one record's room: the compound's length plus one header.
    std::vector<uint8_t> buffer(compound.GetLength() + Orb::Variant::RecordHeaderSize);
    Orb::ParamValues read;
    for (auto _ : state)
    {
        const int32_t size = Orb::SerializeVariant(compound, buffer.data(), uint32_t(buffer.size()));
        // Reads back only the bytes that SerializeVariant reported writing.
        Orb::DeserializeVariant(read, buffer.data(), uint32_t(size));
        benchmark::DoNotOptimize(read.GetLength());
    }
}
BENCHMARK(CompoundRecordRoundTrip);

void CompoundCount(benchmark::State& state)
{
    const Orb::ParamValues compound = ProgramCompound();
    // Only the count query is timed. The compound is built once, above.
    for (auto _ : state)
        benchmark::DoNotOptimize(compound.GetCompoundCount());
}
BENCHMARK(CompoundCount);

// Reading every entry by index: each read walks from the start, as the engine's readers do.
void CompoundWalkByIndex(benchmark::State& state)
{
    const Orb::ParamValues compound = ProgramCompound();
    Orb::ParamValue entry;
    for (auto _ : state)
    {
        // The bound comes from the compound itself, while the item count below assumes 27.
        const uint32_t count = compound.GetCount();
        for (uint32_t i = 0; i < count; ++i)
            compound.GetAt(i, entry);
        // Only the last entry's id is kept live, which is enough to keep the reads from being
        // removed.
        benchmark::DoNotOptimize(entry.descriptor.id);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 27);
}
BENCHMARK(CompoundWalkByIndex);

void CompoundItemsByIndex(benchmark::State& state)
{
    const Orb::ParamValues compound = ProgramCompound();
    Orb::Variant item;
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < 27; ++i)
            compound.GetCompoundItem(i, item);
        benchmark::DoNotOptimize(item.GetLength());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 27);
}
BENCHMARK(CompoundItemsByIndex);

} // namespace
