// The library called from several threads at once: one lock keeps every change whole, and a reader
// of the file on disk only ever sees whole settings.
#include "Support/IniLibrary.h"

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

namespace IniFileTest
{
namespace
{

using ConcurrencyTest = IniFileFixture;

constexpr int kThreads = 4;
constexpr int kChangesPerThread = 30;

TEST_F(ConcurrencyTest, ThreadsChangingOneFileLoseNoChange)
{
    const std::string path = folder.File("settings.ini");
    const int32_t handle = Open(path);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                const std::string node = "Thread" + std::to_string(t);
                for (int i = 0; i < kChangesPerThread; ++i)
                {
                    int32_t value = -1;
                    if (ini->SetIniValueInt(handle, (node + "/Counter").c_str(), i) != INI_OK ||
                        ini->SetArrayItemAt(handle, (node + "/Items").c_str(), i,
                                            std::to_string(i).c_str()) != INI_OK ||
                        ini->GetIniValueInt(handle, (node + "/Counter").c_str(), -1, &value) != INI_OK ||
                        value != i)
                        ++failures;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);

    const std::string copy = folder.File("copy.ini");
    std::filesystem::copy_file(path, copy);
    const int32_t fromDisk = Open(copy);
    for (int t = 0; t < kThreads; ++t)
    {
        const std::string node = "Thread" + std::to_string(t);
        int32_t value = -1;
        EXPECT_EQ(ini->GetIniValueInt(fromDisk, (node + "/Counter").c_str(), -1, &value), INI_OK);
        EXPECT_EQ(value, kChangesPerThread - 1);
        int32_t count = 0;
        EXPECT_EQ(ini->GetArrayCount(fromDisk, (node + "/Items").c_str(), &count), INI_OK);
        ASSERT_EQ(count, kChangesPerThread);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(ReadText(*ini, TextRead::ArrayItem, fromDisk, (node + "/Items").c_str(), i).text,
                      std::to_string(i));
    }
}

TEST_F(ConcurrencyTest, ThreadsOpeningAndClosingTheSameFileShareOneSettings)
{
    const std::string path = folder.File("settings.ini");
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                const std::string key = "Key" + std::to_string(t);
                for (int i = 0; i < kChangesPerThread; ++i)
                {
                    int32_t handle = 0;
                    if (ini->OpenIniFile(path.c_str(), "1_0_0", "Product", &handle) != INI_OK ||
                        ini->SetIniValueInt(handle, key.c_str(), i) != INI_OK ||
                        ini->CloseIniFile(handle, 0) != INI_OK)
                        ++failures;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);

    const int32_t handle = Open(path);
    for (int t = 0; t < kThreads; ++t)
    {
        int32_t value = -1;
        EXPECT_EQ(ini->GetIniValueInt(handle, ("Key" + std::to_string(t)).c_str(), -1, &value), INI_OK);
        EXPECT_EQ(value, kChangesPerThread - 1) << "thread " << t;
    }
}

TEST_F(ConcurrencyTest, ReaderOfTheFileSeesOnlyWholeGenerations)
{
    const std::string path = folder.File("settings.ini");
    const int32_t handle = Open(path);
    ASSERT_EQ(ini->SetIniValueStr(handle, "Payload", GenerationPayload(0).c_str()), INI_OK);

    constexpr int kGenerations = 120;
    std::atomic<bool> writing{true};
    std::atomic<int> writeFailures{0};
    std::thread writer(
        [&]
        {
            for (int generation = 1; generation <= kGenerations; ++generation)
            {
                if (ini->SetIniValueStr(handle, "Payload", GenerationPayload(generation).c_str()) != INI_OK)
                    ++writeFailures;
            }
            writing = false;
        });

    // Every snapshot is one generation, whole, and generations never go back. The reading stops at the
    // first fault, but the writer is always joined.
    const std::string prefix = "Payload=";
    int last = 0;
    std::string fault;
    bool keepReading = true;
    while (keepReading && fault.empty())
    {
        keepReading = writing.load();
        const std::optional<std::string> file = ReadFileBytes(path);
        if (!file)
        {
            fault = "the settings file was missing while it was replaced";
            break;
        }
        const std::size_t start = file->find(prefix);
        const std::size_t end = start == std::string::npos ? start : file->find('\n', start);
        if (end == std::string::npos || end + 1 != file->size())
        {
            fault = "torn file of " + std::to_string(file->size()) + " bytes";
            break;
        }
        const std::optional<int> generation =
            GenerationOfPayload(file->substr(start + prefix.size(), end - start - prefix.size()));
        if (!generation || *generation < last)
            fault = generation ? "generation went back" : "torn payload";
        else
            last = *generation;
    }
    writer.join();
    EXPECT_EQ(fault, "");
    EXPECT_EQ(writeFailures.load(), 0);
    EXPECT_EQ(last, kGenerations);
}

} // namespace
} // namespace IniFileTest
