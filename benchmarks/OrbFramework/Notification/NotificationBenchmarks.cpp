// Notifications beside the minimal standard-library equivalents, in one run so the ratios show:
// synchronous distribution to 1, 10 and 100 clients against a list of std::function observers, and
// post + pump through a notification centre from one and from four threads against a mutex-guarded
// std::deque drained by the consumer.
#include "OrbFramework/Notification/LNotificationCenter.h"
#include "OrbFramework/Notification/LNotificationClient.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

constexpr const char16_t* kId = u"NID_BENCH_VALUE";

class CountingClient : public Orb::LNotificationClient
{
public:
    int32_t ReceiveNotification(const Orb::RCPtr<Orb::LNotificationDistributor>&,
                                const Orb::RCPtr<Orb::LNotification>& notification) override
    {
        benchmark::DoNotOptimize(notification->GetId());
        ++count;
        return 0;
    }
    int64_t count = 0;
};

// Pooling on, as in the running application.
class PoolingScope
{
public:
    PoolingScope() { Orb::LNotification::SetPoolingEnabled(true); }
    ~PoolingScope() { Orb::LNotification::SetPoolingEnabled(false); }
};

struct DistributorWithClients
{
    explicit DistributorWithClients(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            clients.emplace_back(new CountingClient());
            clients.back()->Subscribe(distributor, kId);
        }
    }
    ~DistributorWithClients()
    {
        for (auto& client : clients)
            client->UnsubscribeAll();
    }
    Orb::RCPtr<Orb::LNotificationDistributor> distributor{new Orb::LNotificationDistributor()};
    std::vector<Orb::RCPtr<CountingClient>> clients;
};

void OrbDistribute(benchmark::State& state)
{
    DistributorWithClients setup(int(state.range(0)));
    const auto notification = Orb::LNotification::Create(kId);
    for (auto _ : state)
        setup.distributor->Distribute(notification);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(OrbDistribute)->Arg(1)->Arg(10)->Arg(100);

void OrbCreateAndDistribute(benchmark::State& state)
{
    PoolingScope pooling;
    DistributorWithClients setup(int(state.range(0)));
    for (auto _ : state)
        setup.distributor->Distribute(Orb::LNotification::Create(kId));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(OrbCreateAndDistribute)->Arg(1)->Arg(10)->Arg(100);

// The baseline: observers in a vector, called last added first, under no lock.
void StdFunctionObserverList(benchmark::State& state)
{
    int64_t count = 0;
    std::vector<std::function<void(int, const void*)>> observers;
    for (int i = 0; i < state.range(0); ++i)
        observers.emplace_back(
            [&count](int id, const void* parameter)
            {
                benchmark::DoNotOptimize(id);
                benchmark::DoNotOptimize(parameter);
                ++count;
            });
    for (auto _ : state)
    {
        for (size_t i = observers.size(); i-- > 0;)
            observers[i](1, nullptr);
    }
    benchmark::DoNotOptimize(count);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(StdFunctionObserverList)->Arg(1)->Arg(10)->Arg(100);

constexpr int kBatch = 20000;

// Each iteration: range(0) producer threads post kBatch notifications between them into a centre; this
// thread pumps until every one has been delivered.
void OrbPostAndPump(benchmark::State& state)
{
    PoolingScope pooling;
    const int producers = int(state.range(0));
    Orb::RCPtr<Orb::LNotificationCenter> center(new Orb::LNotificationCenter(Orb::WString(u"bench")));
    Orb::RCPtr<CountingClient> client(new CountingClient());
    client->Subscribe(center, kId);
    for (auto _ : state)
    {
        const int64_t target = client->count + kBatch;
        std::vector<std::thread> threads;
        for (int p = 0; p < producers; ++p)
            threads.emplace_back(
                [&center, producers]
                {
                    for (int i = 0; i < kBatch / producers; ++i)
                        center->Post(kId, nullptr);
                });
        while (client->count < target)
            center->Process(false);
        for (auto& thread : threads)
            thread.join();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    client->UnsubscribeAll();
}
BENCHMARK(OrbPostAndPump)->Arg(1)->Arg(4)->UseRealTime();

// The baseline: events pushed into a std::deque under a std::mutex; the consumer takes the whole deque
// under the lock and calls its one observer for each.
struct PlainEvent
{
    int id;
    const void* parameter;
};

// The baseline's queue and its one observer, which counts what it is called for.
struct PlainQueue
{
    std::mutex lock;
    std::deque<PlainEvent> queue;
    int64_t count = 0;
    const std::function<void(const PlainEvent&)> observer = [this](const PlainEvent& event)
    {
        benchmark::DoNotOptimize(event.id);
        ++count;
    };
};

void MutexDequePostAndPump(benchmark::State& state)
{
    const int producers = int(state.range(0));
    PlainQueue plain;
    auto& [lock, queue, count, observer] = plain;
    for (auto _ : state)
    {
        const int64_t target = count + kBatch;
        std::vector<std::thread> threads;
        for (int p = 0; p < producers; ++p)
            threads.emplace_back(
                [&, producers]
                {
                    for (int i = 0; i < kBatch / producers; ++i)
                    {
                        std::lock_guard guard(lock);
                        queue.push_back({1, nullptr});
                    }
                });
        std::deque<PlainEvent> taken;
        while (count < target)
        {
            {
                std::lock_guard guard(lock);
                taken.swap(queue);
            }
            for (const PlainEvent& event : taken)
                observer(event);
            taken.clear();
        }
        for (auto& thread : threads)
            thread.join();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(MutexDequePostAndPump)->Arg(1)->Arg(4)->UseRealTime();

// One thread posts a batch and then pumps it: the cost per notification without any waiting on other
// threads, beside the same with the mutex-guarded deque.
void OrbPostThenPumpOnOneThread(benchmark::State& state)
{
    PoolingScope pooling;
    Orb::RCPtr<Orb::LNotificationCenter> center(new Orb::LNotificationCenter(Orb::WString(u"bench")));
    Orb::RCPtr<CountingClient> client(new CountingClient());
    client->Subscribe(center, kId);
    for (auto _ : state)
    {
        for (int i = 0; i < 256; ++i)
            center->Post(kId, nullptr);
        center->Process(false);
    }
    benchmark::DoNotOptimize(client->count);
    state.SetItemsProcessed(state.iterations() * 256);
    client->UnsubscribeAll();
}
BENCHMARK(OrbPostThenPumpOnOneThread);

void MutexDequePostThenPumpOnOneThread(benchmark::State& state)
{
    PlainQueue plain;
    auto& [lock, queue, count, observer] = plain;
    for (auto _ : state)
    {
        for (int i = 0; i < 256; ++i)
        {
            std::lock_guard guard(lock);
            queue.push_back({1, nullptr});
        }
        std::deque<PlainEvent> taken;
        {
            std::lock_guard guard(lock);
            taken.swap(queue);
        }
        for (const PlainEvent& event : taken)
            observer(event);
    }
    benchmark::DoNotOptimize(count);
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(MutexDequePostThenPumpOnOneThread);

} // namespace
