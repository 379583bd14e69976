// Byte-array values beside a plain std::vector<uint8_t> doing the same, in one run so the ratios show:
// storing a program's 27 values again (same sizes, as every dump parse and program load does) and
// reading the 27 value records of a program file.
#include "OrbFramework/Utilities/Storage/Variant.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

constexpr uint32_t kSizes[27] = {2, 2, 6, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3};

void SetSameSizeBytes_OrbVariant(benchmark::State& state)
{
    std::vector<Orb::Variant> values(27);
    uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < 27; ++i)
        {
            bytes[0] = uint8_t(i);
            values[i].SetBytes(bytes, kSizes[i]);
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 27);
}
BENCHMARK(SetSameSizeBytes_OrbVariant);

void SetSameSizeBytes_StdVector(benchmark::State& state)
{
    std::vector<std::vector<uint8_t>> values(27);
    uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < 27; ++i)
        {
            bytes[0] = uint8_t(i);
            values[i].assign(bytes, bytes + kSizes[i]);
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 27);
}
BENCHMARK(SetSameSizeBytes_StdVector);

// The 27 records of a program: each a 12-byte header (record size, 1, type 14) and its payload.
std::vector<uint8_t> ProgramRecords()
{
    std::vector<uint8_t> records(1024);
    uint32_t used = 0;
    for (uint32_t i = 0; i < 27; ++i)
    {
        Orb::Variant v;
        uint8_t bytes[6] = {uint8_t(i), 1, 2, 3, 4, 5};
        v.SetBytes(bytes, kSizes[i]);
        used += uint32_t(Orb::SerializeVariant(v, records.data() + used, uint32_t(records.size()) - used));
    }
    records.resize(used);
    return records;
}

void ReadProgramRecords_OrbVariant(benchmark::State& state)
{
    const std::vector<uint8_t> records = ProgramRecords();
    std::vector<Orb::Variant> read(27);
    for (auto _ : state)
    {
        uint32_t offset = 0;
        for (Orb::Variant& v : read)
        {
            Orb::DeserializeVariant(v, records.data() + offset, uint32_t(records.size()) - offset);
            offset += v.GetLength() + Orb::Variant::RecordHeaderSize;
        }
        benchmark::DoNotOptimize(read.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 27);
}
BENCHMARK(ReadProgramRecords_OrbVariant);

// The hand-written reader: header checks, then the payload into a vector.
void ReadProgramRecords_StdVector(benchmark::State& state)
{
    const std::vector<uint8_t> records = ProgramRecords();
    std::vector<std::vector<uint8_t>> read(27);
    for (auto _ : state)
    {
        size_t offset = 0;
        for (std::vector<uint8_t>& v : read)
        {
            uint32_t header[3];
            if (records.size() - offset < sizeof(header))
                break;
            std::memcpy(header, records.data() + offset, sizeof(header));
            if (header[0] < sizeof(header) || header[0] > records.size() - offset || header[1] != 1 ||
                header[2] != 14)
                break;
            const uint8_t* payload = records.data() + offset + sizeof(header);
            v.assign(payload, payload + (header[0] - sizeof(header)));
            offset += header[0];
        }
        benchmark::DoNotOptimize(read.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 27);
}
BENCHMARK(ReadProgramRecords_StdVector);

} // namespace
