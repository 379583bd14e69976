// Program files: a save and a load through the manager (engine, checks, synced replacement, values
// handed to the engine) beside a plain write and read of the same 758 bytes in the same run, so the
// price of checking and of durability shows; and the bytes alone, encoded and decoded in memory.
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/Utilities/Storage/Array.h"
#include "Panel/AppServices/Support/TestApplication.h"
#include "Panel/UI/DriverCommon/PresetManager.h"
#include "Panel/UI/DriverCommon/PresetManagerFileFormat.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

namespace PresetFile = Orb::PresetFile;

// A folder, an engine without a client library, the application services and a manager.
class ProgramFileBench
{
public:
    ProgramFileBench()
    {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/program-file-bench-XXXXXX";
        mFolder = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string("/tmp");
        mEngine = LRootModuleEngine::Create(
            [] {
                return LDeviceCommunicationInterface::Create(
                    Orb::WString(u"/nonexistent/libDeviceControlClient.so"));
            });
        mEngine->Initialize(0);
        mApplication.SetEngine(mEngine);
        mManager = Orb::LPresetManager::Create();
        Orb::GetApplicationNotificationCenter()->Drain();
    }
    ~ProgramFileBench()
    {
        mManager = nullptr;
        mApplication.SetEngine(nullptr);
        mEngine = nullptr;
        Orb::GetApplicationNotificationCenter()->Drain();
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    std::string Path(const char* name) const { return mFolder + "/" + name; }
    Orb::LPresetManager& Manager() { return *mManager; }
    LRootModuleEngine& Engine() { return *mEngine; }

    // The engine's program as a file's bytes.
    std::vector<uint8_t> ProgramBytes()
    {
        Orb::Array<Orb::ParamValue> values;
        mEngine->GetParamValues(Orb::ParamRange{0, 27}, values, -1);
        std::vector<uint8_t> bytes;
        PresetFile::EncodeFile(values, bytes);
        return bytes;
    }

private:
    std::string mFolder;
    AppServicesTest::TestApplication mApplication;
    Orb::RCPtr<LRootModuleEngine> mEngine;
    Orb::RCPtr<Orb::LPresetManager> mManager;
};

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void BM_PresetFileSave(benchmark::State& state)
{
    ProgramFileBench bench;
    const Orb::WString path(bench.Path("saved.tvk").c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.Manager().WritePresetFile(path));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PresetFile::GetCompleteFileSize());
}
BENCHMARK(BM_PresetFileSave);

// The same bytes written as a plain stream would: no checks, no sync, no rename.
void BM_PlainWriteOfTheSameBytes(benchmark::State& state)
{
    ProgramFileBench bench;
    const std::vector<uint8_t> bytes = bench.ProgramBytes();
    const std::string path = bench.Path("plain.tvk");
    for (auto _ : state)
        WriteFile(path, bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_PlainWriteOfTheSameBytes);

// A plain write made as durable as the save: synced temporary file renamed over the old one.
void BM_PlainSyncedReplaceOfTheSameBytes(benchmark::State& state)
{
    ProgramFileBench bench;
    const std::vector<uint8_t> bytes = bench.ProgramBytes();
    const std::string path = bench.Path("synced.tvk");
    const std::string temporary = bench.Path(".synced.tmp");
    for (auto _ : state)
    {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        ::fsync(fd);
        ::close(fd);
        std::rename(temporary.c_str(), path.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_PlainSyncedReplaceOfTheSameBytes);

// A load whose values the engine holds already: read, check, 27 writes that change nothing.
void BM_PresetFileLoadUnchanged(benchmark::State& state)
{
    ProgramFileBench bench;
    const std::string path = bench.Path("same.tvk");
    WriteFile(path, bench.ProgramBytes());
    const Orb::WString widePath(path.c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.Manager().LoadPresetFile(widePath));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PresetFile::GetCompleteFileSize());
}
BENCHMARK(BM_PresetFileLoadUnchanged);

// Two programs loaded in turn: every load changes and reports all 27 values (the reports are dropped
// from the centre after each load, as the UI thread's pump would take them).
void BM_PresetFileLoadChangingEveryValue(benchmark::State& state)
{
    ProgramFileBench bench;
    const std::string first = bench.Path("first.tvk");
    WriteFile(first, bench.ProgramBytes());
    std::vector<uint8_t> other = bench.ProgramBytes();
    for (size_t offset = PresetFile::HeaderSize; offset < other.size();)
    {
        const uint32_t recordSize = other[offset] | other[offset + 1] << 8;
        other[offset + recordSize - 1] ^= 0x01; // the last value byte of each record
        offset += recordSize;
    }
    const std::string second = bench.Path("second.tvk");
    WriteFile(second, other);
    const Orb::WString paths[] = {Orb::WString(first.c_str()), Orb::WString(second.c_str())};
    const Orb::RCPtr<Orb::LNotificationCenter> center = Orb::GetApplicationNotificationCenter();
    size_t turn = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(bench.Manager().LoadPresetFile(paths[turn++ % 2]));
        center->Drain();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PresetFile::GetCompleteFileSize());
}
BENCHMARK(BM_PresetFileLoadChangingEveryValue);

// The same bytes read as a plain stream would.
void BM_PlainReadOfTheSameBytes(benchmark::State& state)
{
    ProgramFileBench bench;
    const std::string path = bench.Path("plain.tvk");
    WriteFile(path, bench.ProgramBytes());
    std::vector<char> buffer(1024);
    for (auto _ : state)
    {
        std::ifstream file(path, std::ios::binary);
        file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        benchmark::DoNotOptimize(file.gcount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PresetFile::GetCompleteFileSize());
}
BENCHMARK(BM_PlainReadOfTheSameBytes);

void BM_PresetFileDecodeInMemory(benchmark::State& state)
{
    ProgramFileBench bench;
    const std::vector<uint8_t> bytes = bench.ProgramBytes();
    std::vector<PresetFile::Record> records;
    for (auto _ : state)
        benchmark::DoNotOptimize(PresetFile::DecodeFile(bytes.data(), bytes.size(), records));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_PresetFileDecodeInMemory);

void BM_PresetFileEncodeInMemory(benchmark::State& state)
{
    ProgramFileBench bench;
    Orb::Array<Orb::ParamValue> values;
    bench.Engine().GetParamValues(Orb::ParamRange{0, 27}, values, -1);
    std::vector<uint8_t> bytes;
    for (auto _ : state)
        benchmark::DoNotOptimize(PresetFile::EncodeFile(values, bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PresetFile::GetCompleteFileSize());
}
BENCHMARK(BM_PresetFileEncodeInMemory);

} // namespace
