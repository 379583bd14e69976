// A thread's first writes to 8 MiB of fresh memory (one byte a page): as they come, after the system
// brought the pages in ahead (one call, on the writing thread), and after a PageWarmer brought them in
// on a thread of its own. Only the writes are timed. On a virtual machine whose host maps the guest's
// pages itself, the second still leaves part of the cost with the writer; the third leaves it almost none.
#include "Platform/Kernel/MemoryPrefault.h"
#include "Platform/Kernel/PageWarmer.h"

#include <benchmark/benchmark.h>

#include <sys/mman.h>
#include <unistd.h>

namespace
{

constexpr size_t kBytes = size_t(8) << 20;

enum class Ahead
{
    Nothing,
    SystemCall,
    Warmer
};

void BM_FirstWritesToFreshPages(benchmark::State& state)
{
    const auto ahead = static_cast<Ahead>(state.range(0));
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    for (auto _ : state)
    {
        state.PauseTiming();
        void* mapped = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
        {
            state.SkipWithError("no memory");
            break;
        }
        auto* bytes = static_cast<unsigned char*>(mapped);
        if (ahead == Ahead::SystemCall)
            Platform::PrefaultForWriting(bytes, kBytes);
        else if (ahead == Ahead::Warmer)
            Platform::PageWarmer(bytes, kBytes).Wait();
        state.ResumeTiming();
        for (size_t offset = 0; offset < kBytes; offset += page)
            bytes[offset] = 1;
        benchmark::ClobberMemory();
        state.PauseTiming();
        munmap(mapped, kBytes);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstWritesToFreshPages)
    ->ArgName("ahead")
    ->Arg(int(Ahead::Nothing))
    ->Arg(int(Ahead::SystemCall))
    ->Arg(int(Ahead::Warmer))
    ->Unit(benchmark::kMillisecond);

} // namespace
